#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpResponse.h"

namespace vesu {

struct HttpClientOptions {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;            // the whole transfer, connect included
    size_t maxBodyBytes = 16 * 1024 * 1024;  // a longer body fails the request
    int maxParallelTransfers = 4;           // further requests wait their turn
};

// Asynchronous HTTP/HTTPS GET on libcurl.
//
// Transfers run on one worker thread that drives several of them at once
// through libcurl's multi interface. Finished responses are queued, and their
// handlers run only inside dispatchCompletions(), which the director calls
// once per frame on the engine thread; a handler never runs on the worker.
// Every accepted request gets exactly one completion (success or failure).
// shutdown() (also run by the destructor) stops the transfers, joins the
// worker and drops whatever is queued: no handler runs after it.
class HttpClient {
public:
    explicit HttpClient(HttpClientOptions options = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The process-wide client with the default options; its worker starts
    // with the first request.
    static HttpClient& getInstance();

    // Starts a GET. Any thread may call it. Returns false when the request is
    // refused: a null request, a client that is shut down (nothing will be
    // delivered), or a URL that is not http:// or https:// (no transfer is
    // made; its handler gets a failed response at the next dispatch).
    bool send(std::shared_ptr<HttpRequest> request);

    // Engine thread: runs the handlers of every response queued so far.
    void dispatchCompletions();
    // Called on the thread that queues a response (the worker, or send's
    // caller for a refused URL), under the client's lock: it must not call the
    // client. A resting host wakes for the dispatch. Any thread; null for none.
    void setCompletionListener(std::function<void()> listener);

    // Engine thread. Safe to call more than once.
    void shutdown();

    // For tests and benchmarks: responses waiting for dispatchCompletions().
    size_t getQueuedCompletionCount() const;
    // Waits until at least count responses are queued; false on time-out.
    bool waitForQueuedCompletions(size_t count, std::chrono::milliseconds timeout) const;

    const HttpClientOptions& getOptions() const { return options_; }

    static bool isSupportedUrl(const std::string& url);
    // An http:// or https:// address that parses whole as a URL with a host
    // (no blanks, control characters or stray text), as an address given by
    // a person is checked before it is used.
    static bool isWellFormedUrl(const std::string& url);

private:
    struct Transfer;
    struct Completion {
        std::shared_ptr<HttpRequest> request;
        std::unique_ptr<HttpResponse> response;
    };

    static size_t appendBody(char* data, size_t size, size_t count, void* transfer);
    void startWorkerLocked();
    void runWorker();
    void startTransfer(std::shared_ptr<HttpRequest> request);
    void finishTransfer(void* easy, int curlCode);
    void queueCompletion(Completion completion);

    HttpClientOptions options_;
    void* multi_ = nullptr;  // CURLM*, touched by the worker except for wake-ups
    std::vector<std::unique_ptr<Transfer>> active_;  // worker only

    mutable std::mutex mutex_;
    std::function<void()> completionListener_;  // guarded by mutex_
    mutable std::condition_variable changed_;
    std::deque<std::shared_ptr<HttpRequest>> waiting_;
    std::deque<Completion> completions_;
    bool stopping_ = false;
    bool shutDown_ = false;
    std::thread worker_;
};

}  // namespace vesu
