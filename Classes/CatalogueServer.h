#pragma once

#include <string>

namespace vesu {
class HttpClient;
}

// Where the catalogue of other books comes from: the catalogue server's base
// address (scheme, host and port, no trailing slash) and the HTTP client that
// fetches from it. The address defaults to the build setting
// VESU_CATALOGUE_URL; a host (the desktop program's --catalogue-url) or a
// test sets both before the scene manager is made. An empty address means
// no server: nothing is requested and the cached catalogue stays as it is.
// Engine thread.
class CatalogueServer {
public:
    static constexpr const char* kCataloguePath = "/dlc/index.php?device=android";
    static constexpr const char* kCoverPath = "/dlc/res/";

    static const std::string& getBaseUrl();
    // A trailing "/" is dropped.
    static void setBaseUrl(const std::string& url);

    // The engine's shared client (which the director dispatches every frame)
    // unless another was set; the client is not owned.
    static vesu::HttpClient& getClient();
    // nullptr restores the shared client. The caller keeps a client it sets
    // alive, and dispatches it, while the book runs.
    static void setClient(vesu::HttpClient* client);
};
