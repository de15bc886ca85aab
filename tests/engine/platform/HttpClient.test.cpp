/*
 * Exercises the HTTP client against a small local server, covering outcomes, limits, threading,
 * refusals and shutdown. A request passed to send is transferred in the background, and its
 * completion then waits in a queue until dispatchCompletions runs the handler on the calling
 * thread. Most tests therefore send, wait for the queue to fill, dispatch, and then look at the
 * Outcome that the handler filled in. Handlers hold their Outcome by reference, so it must stay in
 * place until no dispatch can reach it.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "tests/engine/platform/LocalHttpServer.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using namespace std::chrono_literals;
using testkit::LocalHttpServer;

// What a handler saw, copied out of the response. The status starts at -1 because a failed
// connection reports 0, and delivered tells a handler that never ran from one that reported a
// failure.
struct Outcome {
    bool delivered = false;
    bool succeeded = false;
    long status = -1;
    std::string body;
    std::string error;
    std::string tag;
    std::thread::id thread;
};

HttpClientOptions shortTimeouts() {
    HttpClientOptions options;
    options.connectTimeoutMs = 1000;
    // Ends the /stall case after 0.4 s, well inside the 5 s that fetch waits.
    options.totalTimeoutMs = 400;
    // 64 * 1024 is 65536, the number the over-limit cases expect in their error text.
    options.maxBodyBytes = 64 * 1024;
    return options;
}

std::shared_ptr<HttpRequest> requestFor(const std::string& url, const std::string& tag, Outcome& into) {
    // The handler keeps a reference to the caller's Outcome, which must therefore outlive the
    // dispatch that runs it.
    return std::make_shared<HttpRequest>(url, tag, [&into](HttpClient*, HttpResponse* response) {
        into.delivered = true;
        into.succeeded = response->isSucceeded();
        into.status = response->getStatusCode();
        into.body = response->getBodyText();
        into.error = response->getErrorText();
        into.tag = response->getRequest()->getTag();
        into.thread = std::this_thread::get_id();
    });
}

class HttpClientTest : public ::testing::Test {
protected:
    // Port 0 would mean that there is no listening server to send to.
    void SetUp() override { ASSERT_NE(server.port(), 0); }

    Outcome fetch(const std::string& url) {
        Outcome outcome;
        client.send(requestFor(url, "tag", outcome));
        // An ASSERT cannot be used in a function that returns a value. After a time-out the
        // Outcome comes back undelivered, and the caller's checks fail on that.
        EXPECT_TRUE(client.waitForQueuedCompletions(1, 5s)) << url;
        client.dispatchCompletions();
        return outcome;
    }

    LocalHttpServer server;
    // Declared after the server and so destroyed first, while the server is still there for any
    // running transfer.
    HttpClient client{shortTimeouts()};
};

TEST_F(HttpClientTest, OutcomesOfOneRequest) {
    struct Case {
        std::string url;
        bool succeeded;
        long status;
        std::string body;
        std::string errorPart;
    };
    const std::string closed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/hello";
    // The body limit is inclusive: 65536 bytes pass and 65537 fail. Over-limit cases still report
    // status 200, as the status arrived before the body was given up. Without any answer, as with
    // a closed port or a stall, the status is 0.
    const std::vector<Case> cases = {
        {server.url("/hello"), true, 200, "hello world", ""},
        {server.url("/status/404"), false, 404, "status 404", "HTTP status 404"},
        {server.url("/status/500"), false, 500, "status 500", "HTTP status 500"},
        {server.url("/status/204"), true, 204, "", ""},
        {closed, false, 0, "", "connect"},
        {server.url("/stall"), false, 0, "", "Timeout was reached"},
        {server.url("/big/65536"), true, 200, std::string(65536, 'x'), ""},
        {server.url("/big/65537"), false, 200, "", "body exceeds the limit of 65536 bytes"},
        {server.url("/stream/70000"), false, 200, "", "body exceeds the limit of 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        Outcome outcome = fetch(c.url);
        ASSERT_TRUE(outcome.delivered);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.status, c.status);
        // The body is compared for successes and for HTTP error statuses, whose text must still
        // reach the handler. For over-limit and failed transfers its content is left open.
        if (c.succeeded || c.status >= 400) {
            EXPECT_EQ(outcome.body, c.body);
        }
        // Searching for an empty string succeeds in any text, so an expected empty error needs an
        // exact comparison.
        if (c.errorPart.empty()) {
            EXPECT_EQ(outcome.error, "");
        } else {
            EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
        }
        EXPECT_EQ(outcome.tag, "tag");
    }
}

TEST_F(HttpClientTest, BinaryBodyIsPassedThroughAsBytes) {
    Outcome outcome = fetch(server.url("/bytes"));
    ASSERT_TRUE(outcome.succeeded);
    ASSERT_EQ(outcome.body.size(), 256u);
    // The cast matters where char is signed: byte 200 would otherwise read as -56.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(static_cast<unsigned char>(outcome.body[size_t(b)]), b);
}

TEST_F(HttpClientTest, HandlersRunOnlyInsideDispatchOnTheCallingThread) {
    // Sized up front, because growing the vector later would move the elements that the handlers
    // refer to.
    std::vector<Outcome> outcomes(3);
    for (size_t i = 0; i < outcomes.size(); ++i) client.send(requestFor(server.url("/hello"), "t", outcomes[i]));
    ASSERT_TRUE(client.waitForQueuedCompletions(3, 5s));
    // All three transfers are complete by now. The pause gives a handler run outside the dispatch
    // time to show itself.
    std::this_thread::sleep_for(20ms);
    for (const auto& outcome : outcomes) EXPECT_FALSE(outcome.delivered);
    client.dispatchCompletions();
    for (const auto& outcome : outcomes) {
        EXPECT_TRUE(outcome.delivered);
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(client.getQueuedCompletionCount(), 0u);
    client.dispatchCompletions();  // nothing is delivered twice
}

TEST_F(HttpClientTest, TwentyConcurrentRequestsEachCompleteOnce) {
    // Needs no lock, since the handlers that change it run inside dispatchCompletions on this
    // thread.
    std::map<std::string, int> deliveries;
    for (int i = 0; i < 20; ++i) {
        auto request = std::make_shared<HttpRequest>(server.url("/slow/50"), "r" + std::to_string(i),
                                                     [&](HttpClient* from, HttpResponse* response) {
                                                         EXPECT_EQ(from, &client);
                                                         EXPECT_TRUE(response->isSucceeded());
                                                         EXPECT_EQ(response->getBodyText(), "slow");
                                                         ++deliveries[response->getRequest()->getTag()];
                                                     });
        ASSERT_TRUE(client.send(request));
    }
    // Dispatches repeatedly like a frame loop, as completions arrive in batches. 500 passes of 5
    // ms give the requests at least 2.5 s.
    for (int frame = 0; frame < 500 && deliveries.size() < 20; ++frame) {
        client.dispatchCompletions();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(deliveries.size(), 20u);
    for (const auto& [tag, count] : deliveries) EXPECT_EQ(count, 1) << tag;
    // Transfers must overlap, yet stay within the client's own parallel limit.
    EXPECT_GT(server.maxConcurrentRequests(), 1);
    EXPECT_LE(server.maxConcurrentRequests(), client.getOptions().maxParallelTransfers);
}

TEST_F(HttpClientTest, AHandlerMaySendTheNextRequest) {
    Outcome second;
    client.send(std::make_shared<HttpRequest>(server.url("/hello"), "first", [&](HttpClient* from, HttpResponse*) {
        // This send happens in the middle of a dispatch, so the dispatch must not hold anything
        // that send needs. The new request gets its own wait and dispatch below.
        from->send(requestFor(server.url("/bytes"), "second", second));
    }));
    ASSERT_TRUE(client.waitForQueuedCompletions(1, 5s));
    client.dispatchCompletions();
    ASSERT_TRUE(client.waitForQueuedCompletions(1, 5s));
    client.dispatchCompletions();
    EXPECT_TRUE(second.succeeded);
    EXPECT_EQ(second.tag, "second");
}

TEST_F(HttpClientTest, UrlsThatAreNotHttpAreRefusedBeforeAnyTransfer) {
    for (std::string url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "", "http://", "127.0.0.1/hello",
                            "gopher://127.0.0.1:70/"}) {
        SCOPED_TRACE(url);
        testkit::LogCapture log;
        Outcome outcome;
        // A refused URL makes send return false, but its handler is still called at the next
        // dispatch, with the reason as error text.
        EXPECT_FALSE(client.send(requestFor(url, "bad", outcome)));
        EXPECT_TRUE(log.contains("HTTP: GET " + url + " refused: only http and https URLs are fetched"));
        EXPECT_FALSE(outcome.delivered);
        client.dispatchCompletions();
        EXPECT_TRUE(outcome.delivered);
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_EQ(outcome.error, "refused: only http and https URLs are fetched");
    }
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(client.send(nullptr));
}

TEST_F(HttpClientTest, HttpsUrlsAreAccepted) {
    // The upper-case scheme must pass the check. A connect error from the closed port, in place of
    // a refusal, shows that a transfer was tried.
    std::string url = "HTTPS://127.0.0.1:" + std::to_string(LocalHttpServer::closedPort()) + "/";
    Outcome outcome = fetch(url);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_NE(outcome.error.find("connect"), std::string::npos) << outcome.error;
}

TEST(HttpClientShutdown, JoinsRunningTransfersAndDeliversNothingAfterwards) {
    LocalHttpServer server;
    HttpClient client;  // default time-outs: the stalls would run for 30 s
    std::vector<Outcome> outcomes(4);
    client.send(requestFor(server.url("/hello"), "done", outcomes[0]));
    // One completion is left queued before three stalls are started, so shutdown meets finished
    // and running requests alike and must deliver neither.
    ASSERT_TRUE(client.waitForQueuedCompletions(1, 5s));
    for (size_t i = 1; i < outcomes.size(); ++i) client.send(requestFor(server.url("/stall"), "stall", outcomes[i]));
    while (server.requestCount() < 4) std::this_thread::sleep_for(1ms);  // the stalls are in flight

    client.shutdown();
    client.dispatchCompletions();
    for (const auto& outcome : outcomes) EXPECT_FALSE(outcome.delivered);
    testkit::LogCapture log;
    Outcome late;
    // Unlike a refused URL, a request sent after shutdown gets no handler call at all.
    EXPECT_FALSE(client.send(requestFor(server.url("/hello"), "late", late)));
    EXPECT_TRUE(log.contains("refused: the client is shut down"));
    client.dispatchCompletions();
    EXPECT_FALSE(late.delivered);
    client.shutdown();  // a second call is harmless
}

TEST(HttpClientShutdown, FromAHandlerStopsTheRestOfTheDispatch) {
    LocalHttpServer server;
    HttpClient client;
    int delivered = 0;
    for (int i = 0; i < 3; ++i) {
        client.send(std::make_shared<HttpRequest>(server.url("/hello"), "t", [&](HttpClient* from, HttpResponse*) {
            ++delivered;
            // Called from within the dispatch that runs this handler, so shutdown must not wait
            // for that dispatch to end.
            from->shutdown();
        }));
    }
    // All three must be queued before the dispatch; the first handler's shutdown then has two
    // completions left to drop.
    ASSERT_TRUE(client.waitForQueuedCompletions(3, 5s));
    client.dispatchCompletions();
    EXPECT_EQ(delivered, 1);
}

TEST(HttpClientDefaults, TimeoutsAndCap) {
    HttpClientOptions options;
    EXPECT_EQ(options.connectTimeoutMs, 10000);
    EXPECT_EQ(options.totalTimeoutMs, 30000);
    EXPECT_EQ(options.maxBodyBytes, 16u * 1024 * 1024);
    EXPECT_EQ(&HttpClient::getInstance(), &HttpClient::getInstance());
}

}  // namespace
}  // namespace vesu
