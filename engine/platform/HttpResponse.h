#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpRequest.h"

namespace vesu {

// The outcome of one request. Succeeded means the whole body arrived with a
// 2xx status. On failure the error text says why ("HTTP status 404",
// "timed out after 30000 ms", "body exceeds the limit of 16777216 bytes" ...);
// the status code is 0 when no status line arrived, and the body holds what
// arrived before the failure (or nothing). The body is raw bytes: nothing is
// decoded or assumed to be text.
class HttpResponse {
public:
    explicit HttpResponse(std::shared_ptr<const HttpRequest> request) : request_(std::move(request)) {}

    const HttpRequest* getRequest() const { return request_.get(); }
    bool isSucceeded() const { return succeeded_; }
    long getStatusCode() const { return statusCode_; }
    const std::vector<char>& getBody() const { return body_; }
    std::string getBodyText() const { return std::string(body_.begin(), body_.end()); }
    const std::string& getErrorText() const { return errorText_; }

    void setSucceeded(bool succeeded) { succeeded_ = succeeded; }
    void setStatusCode(long code) { statusCode_ = code; }
    std::vector<char>& body() { return body_; }
    void setErrorText(std::string text) { errorText_ = std::move(text); }

private:
    std::shared_ptr<const HttpRequest> request_;
    bool succeeded_ = false;
    long statusCode_ = 0;
    std::vector<char> body_;
    std::string errorText_;
};

}  // namespace vesu
