/*
 * Fetches URLs on a worker thread through libcurl's multi interface and hands the results to the
 * thread that dispatches them. send puts a request in waiting_; the worker moves it into active_
 * as a Transfer, drives it to its end and puts the response in completions_, from which
 * dispatchCompletions takes it to run the handler. The two queues and the stop flags are shared
 * under mutex_, while active_ belongs to the worker and needs no lock. An idle worker sleeps on
 * changed_ and a busy one inside libcurl, so send and shutdown signal both.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/TextPrefix.h"

namespace vesu {

// libcurl holds raw pointers to the Transfer and its errorBuffer, so each one lives on the heap,
// where growth of active_ does not move it, and must outlast its easy handle.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    std::unique_ptr<HttpResponse> response;
    CURL* easy = nullptr;
    size_t maxBodyBytes = 0;
    bool overflowed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

size_t HttpClient::appendBody(char* data, size_t size, size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    size_t bytes = size * count;
    auto& body = transfer->response->body();
    // With a limit of 10 and 8 bytes held, 2 more are taken but 4 more abort the transfer.
    // overflowed records the reason, since libcurl itself reports only a write error.
    if (body.size() + bytes > transfer->maxBodyBytes) {
        transfer->overflowed = true;
        return 0;  // makes libcurl abort the transfer with a write error
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

HttpClient::HttpClient(HttpClientOptions options) : options_(options) {
    initCurlOnce();
    if (options_.maxParallelTransfers < 1) options_.maxParallelTransfers = 1;
    multi_ = curl_multi_init();
    if (!multi_) Log::error("HTTP: cannot create a transfer handle; every request will fail");
}

HttpClient::~HttpClient() {
    // The worker uses the multi handle, so it must be joined before the handle is freed.
    shutdown();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::getInstance() {
    static HttpClient instance;
    return instance;
}

bool HttpClient::isSupportedUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"})
        if (url.size() > std::strlen(scheme) && TextPrefix::startsWithNoCase(url, scheme)) return true;
    return false;
}

bool HttpClient::isWellFormedUrl(const std::string& url) {
    if (!isSupportedUrl(url)) return false;
    // unsigned char keeps bytes from 0x80 up from turning negative and being taken for control
    // characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    char* host = nullptr;
    bool ok = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
              curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host && host[0] != '\0';
    curl_free(host);
    curl_url_cleanup(parsed);
    return ok;
}

bool HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        Log::error("HTTP: send called with no request");
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutDown_) {
        Log::error("HTTP: GET %s refused: the client is shut down", request->getUrl().c_str());
        return false;
    }
    if (!isSupportedUrl(request->getUrl()) || !multi_) {
        const char* why = multi_ ? "only http and https URLs are fetched" : "no transfer handle";
        Log::error("HTTP: GET %s refused: %s", request->getUrl().c_str(), why);
        auto response = std::make_unique<HttpResponse>(request);
        response->setErrorText(std::string("refused: ") + why);
        completions_.push_back({std::move(request), std::move(response)});
        changed_.notify_all();
        if (completionListener_) completionListener_();
        return false;
    }
    waiting_.push_back(std::move(request));
    startWorkerLocked();
    changed_.notify_all();
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return true;
}

void HttpClient::startWorkerLocked() {
    // Runs with mutex_ held, so two senders cannot both start a worker.
    if (!worker_.joinable()) worker_ = std::thread([this] { runWorker(); });
}

void HttpClient::runWorker() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::shared_ptr<HttpRequest>> starting;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // With transfers under way the worker does not wait here, because libcurl must keep
            // being driven.
            if (active_.empty()) changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            if (stopping_) break;
            // Requests in starting are not in active_ yet, so both are counted. With a limit of 4,
            // 3 active and 2 waiting, one starts and the other stays queued.
            while (!waiting_.empty() && active_.size() + starting.size() < size_t(options_.maxParallelTransfers)) {
                starting.push_back(std::move(waiting_.front()));
                waiting_.pop_front();
            }
        }
        // Done outside the lock, because a failed start calls queueCompletion, which locks mutex_
        // itself.
        for (auto& request : starting) startTransfer(std::move(request));
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            // Both values are copied into the call before it removes the handle, after which
            // message is no longer valid.
            if (message->msg == CURLMSG_DONE) finishTransfer(message->easy_handle, message->data.result);
        }
        // Sleeps until there is socket activity, a wake-up or a second has passed. A wake-up sent
        // before the poll begins is kept and ends it at once, so a request queued in between is
        // noticed.
        if (!active_.empty()) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by shutdown get no completion. Their handles are freed before the Transfer
    // objects they point into.
    for (auto& transfer : active_) {
        curl_multi_remove_handle(multi, transfer->easy);
        curl_easy_cleanup(transfer->easy);
    }
    active_.clear();
}

void HttpClient::startTransfer(std::shared_ptr<HttpRequest> request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->response = std::make_unique<HttpResponse>(request);
    transfer->request = std::move(request);
    transfer->maxBodyBytes = options_.maxBodyBytes;
    CURL* easy = curl_easy_init();
    if (!easy) {
        transfer->response->setErrorText("cannot create a transfer");
        queueCompletion({std::move(transfer->request), std::move(transfer->response)});
        return;
    }
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->request->getUrl().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
    // Refuses a body by its announced length; appendBody covers one whose length is not known up
    // front.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "vesutarvok");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    active_.push_back(std::move(transfer));
}

void HttpClient::finishTransfer(void* handle, int curlCode) {
    auto* easy = static_cast<CURL*>(handle);
    auto found = std::find_if(active_.begin(), active_.end(),
                              [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
    if (found == active_.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(*found);
    active_.erase(found);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);

    HttpResponse& response = *transfer->response;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    response.setStatusCode(status);
    auto code = static_cast<CURLcode>(curlCode);
    std::string error;
    // Tested first, since an overflow also ends with a write error, whose text would hide the real
    // cause.
    if (transfer->overflowed || code == CURLE_FILESIZE_EXCEEDED) {
        error = "body exceeds the limit of " + std::to_string(options_.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        error = curl_easy_strerror(code);
        if (transfer->errorBuffer[0]) error += std::string(": ") + transfer->errorBuffer;
    } else if (status < 200 || status > 299) {
        // Redirects have been followed by now, so this is the last answer's status: 204 succeeds,
        // while 304 and 404 fail.
        error = "HTTP status " + std::to_string(status);
    }
    response.setSucceeded(error.empty());
    if (!error.empty()) {
        Log::error("HTTP: GET %s failed: %s", transfer->request->getUrl().c_str(), error.c_str());
        response.setErrorText(std::move(error));
    }
    curl_easy_cleanup(easy);
    queueCompletion({std::move(transfer->request), std::move(transfer->response)});
}

void HttpClient::queueCompletion(Completion completion) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker may still finish a transfer after shutdown has cleared the queue; dropping the
    // result keeps it empty.
    if (stopping_) return;
    completions_.push_back(std::move(completion));
    changed_.notify_all();
    if (completionListener_) completionListener_();
}

void HttpClient::setCompletionListener(std::function<void()> listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    completionListener_ = std::move(listener);
}

void HttpClient::dispatchCompletions() {
    std::deque<Completion> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shutDown_) return;
        // Taken out in one go so that handlers run unlocked and may call send; what is queued
        // meanwhile waits for the next dispatch.
        ready.swap(completions_);
    }
    for (auto& completion : ready) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (shutDown_) return;  // a handler shut the client down
        }
        const auto& callback = completion.request->getResponseCallback();
        if (callback) callback(this, completion.response.get());
    }
}

void HttpClient::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (shutDown_) return;
        shutDown_ = true;
        stopping_ = true;
        waiting_.clear();
        completions_.clear();
        changed_.notify_all();
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // Joined without the lock, which the worker needs in order to see stopping_ and leave.
    if (worker_.joinable()) worker_.join();
}

size_t HttpClient::getQueuedCompletionCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return completions_.size();
}

bool HttpClient::waitForQueuedCompletions(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Dispatching empties the queue, so responses already handed to their handlers do not count.
    return changed_.wait_for(lock, timeout, [&] { return completions_.size() >= count; });
}

}  // namespace vesu
