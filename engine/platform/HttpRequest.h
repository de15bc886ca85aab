#pragma once

#include <functional>
#include <string>

namespace vesu {

class HttpClient;
class HttpResponse;

// One GET request: where to, a tag the caller recognises it by, and the
// handler that receives its response. The handler runs on the engine thread,
// inside HttpClient::dispatchCompletions(); the response it gets is never null
// and lives only for the duration of the call. Set everything before sending:
// the worker thread reads the request while it is in flight, so it must not
// be changed after HttpClient::send.
class HttpRequest {
public:
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    HttpRequest() = default;
    HttpRequest(std::string url, std::string tag, Callback callback)
        : url_(std::move(url)), tag_(std::move(tag)), callback_(std::move(callback)) {}

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    void setResponseCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& getResponseCallback() const { return callback_; }

private:
    std::string url_;
    std::string tag_;
    Callback callback_;
};

}  // namespace vesu
