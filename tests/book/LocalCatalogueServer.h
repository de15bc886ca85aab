#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace book::testkit {

// The project's own catalogue server (tools/catalogue-server) run as a child
// process on 127.0.0.1 for one test: a folder with index.json and res/, and
// one of its fault modes. Stopped when the object goes.
class LocalCatalogueServer {
public:
    explicit LocalCatalogueServer(const std::string& root, const std::string& fault = "none");
    ~LocalCatalogueServer();
    LocalCatalogueServer(const LocalCatalogueServer&) = delete;
    LocalCatalogueServer& operator=(const LocalCatalogueServer&) = delete;

    // "" when the server did not come up.
    [[nodiscard]] const std::string& url() const { return url_; }
    // Every request path received so far, in order.
    [[nodiscard]] std::vector<std::string> requests() const;
    [[nodiscard]] std::vector<std::string> coverRequests() const;

private:
    std::string scratch_;
    std::string url_;
    pid_t pid_ = -1;
};

}  // namespace book::testkit
