// The web build's HTTP client: the browser fetches (emscripten's fetch API),
// so no worker thread is needed. The browser runs the transfers; their ends
// arrive as events on the page's one thread, between frames, and are queued
// for dispatchCompletions() like the native client's.
#ifdef __EMSCRIPTEN__
#include "engine/platform/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/TextPrefix.h"

namespace vesu {

// One fetch under way. The browser's callbacks carry the transfer's number,
// not a pointer, so a callback that comes after shutdown finds nothing.
struct HttpClient::Transfer {
    uint32_t id = 0;
    std::shared_ptr<HttpRequest> request;
    emscripten_fetch_t* fetch = nullptr;
};

namespace {

struct Origin {
    HttpClient* client;
    uint32_t id;
};

uint32_t nextTransferId() {
    static uint32_t next = 0;
    return ++next;
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(options) {
    if (options_.maxParallelTransfers < 1) options_.maxParallelTransfers = 1;
}

HttpClient::~HttpClient() { shutdown(); }

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

bool HttpClient::isSupportedUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"})
        if (url.size() > std::strlen(scheme) && TextPrefix::startsWithNoCase(url, scheme)) return true;
    return false;
}

bool HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        Log::error("HTTP: send called with no request");
        return false;
    }
    if (shutDown_) {
        Log::error("HTTP: GET %s refused: the client is shut down", request->getUrl().c_str());
        return false;
    }
    if (!isSupportedUrl(request->getUrl())) {
        Log::error("HTTP: GET %s refused: only http and https URLs are fetched", request->getUrl().c_str());
        auto response = std::make_unique<HttpResponse>(request);
        response->setErrorText("refused: only http and https URLs are fetched");
        completions_.push_back({std::move(request), std::move(response)});
        if (completionListener_) completionListener_();
        return false;
    }
    waiting_.push_back(std::move(request));
    startWorkerLocked();
    return true;
}

// Starts waiting requests while fewer than the limit are under way.
void HttpClient::startWorkerLocked() {
    while (!waiting_.empty() && active_.size() < size_t(options_.maxParallelTransfers)) {
        std::shared_ptr<HttpRequest> request = std::move(waiting_.front());
        waiting_.pop_front();
        startTransfer(std::move(request));
    }
}

void HttpClient::startTransfer(std::shared_ptr<HttpRequest> request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextTransferId();
    transfer->request = std::move(request);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(0L, options_.totalTimeoutMs));
    attr.userData = new Origin{this, transfer->id};
    auto ended = [](emscripten_fetch_t* fetch) {
        auto* origin = static_cast<Origin*>(fetch->userData);
        origin->client->finishTransfer(fetch, int(origin->id));
        delete origin;
    };
    attr.onsuccess = ended;
    attr.onerror = ended;
    Transfer* started = transfer.get();
    active_.push_back(std::move(transfer));
    started->fetch = emscripten_fetch(&attr, started->request->getUrl().c_str());
}

void HttpClient::finishTransfer(void* handle, int id) {
    auto* fetch = static_cast<emscripten_fetch_t*>(handle);
    auto found = std::find_if(active_.begin(), active_.end(),
                              [id](const std::unique_ptr<Transfer>& t) { return t->id == uint32_t(id); });
    if (found == active_.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    std::unique_ptr<Transfer> transfer = std::move(*found);
    active_.erase(found);

    auto response = std::make_unique<HttpResponse>(transfer->request);
    const long status = fetch->status;
    response->setStatusCode(status);
    std::string error;
    if (fetch->numBytes > options_.maxBodyBytes) {
        error = "body exceeds the limit of " + std::to_string(options_.maxBodyBytes) + " bytes";
    } else {
        if (fetch->data && fetch->numBytes > 0)
            response->body().assign(fetch->data, fetch->data + fetch->numBytes);
        if (status == 0) error = std::string("no answer (") + fetch->statusText + ")";
        else if (status < 200 || status > 299) error = "HTTP status " + std::to_string(status);
    }
    emscripten_fetch_close(fetch);
    response->setSucceeded(error.empty());
    if (!error.empty()) {
        Log::error("HTTP: GET %s failed: %s", transfer->request->getUrl().c_str(), error.c_str());
        response->setErrorText(std::move(error));
    }
    queueCompletion({std::move(transfer->request), std::move(response)});
    startWorkerLocked();
}

void HttpClient::queueCompletion(Completion completion) {
    if (stopping_) return;
    completions_.push_back(std::move(completion));
    if (completionListener_) completionListener_();
}

void HttpClient::setCompletionListener(std::function<void()> listener) { completionListener_ = std::move(listener); }

void HttpClient::dispatchCompletions() {
    if (shutDown_) return;
    std::deque<Completion> ready;
    ready.swap(completions_);
    for (auto& completion : ready) {
        if (shutDown_) return;  // a handler shut the client down
        const auto& callback = completion.request->getResponseCallback();
        if (callback) callback(this, completion.response.get());
    }
}

void HttpClient::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    stopping_ = true;
    waiting_.clear();
    completions_.clear();
    // The fetches go on in the browser; their ends find no transfer and only close them.
    active_.clear();
}

size_t HttpClient::getQueuedCompletionCount() const { return completions_.size(); }

bool HttpClient::waitForQueuedCompletions(size_t count, std::chrono::milliseconds) const {
    // Nothing arrives while the page's one thread waits: answers what is queued now.
    return completions_.size() >= count;
}

// Unused here: the browser runs the transfers.
size_t HttpClient::appendBody(char*, size_t, size_t, void*) { return 0; }
void HttpClient::runWorker() {}

}  // namespace vesu
#endif  // __EMSCRIPTEN__
