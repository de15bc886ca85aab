// 100 sequential small GETs against a loopback server: each request is sent,
// its response awaited and dispatched before the next one goes out.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/platform/HttpClient.h"
#include "tests/engine/platform/LocalHttpServer.h"

namespace {

// The server and client are set up once, outside the timed loop. Dispatching after each wait
// empties the queue, so the next wait for one completion is answered by the next request and not
// by an old one.
void HttpSequentialSmallGets(benchmark::State& state) {
    vesu::testkit::LocalHttpServer server;
    vesu::HttpClient client;
    const std::string url = server.url("/hello");
    size_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            auto request = std::make_shared<vesu::HttpRequest>(url, "bench", [&](vesu::HttpClient*, vesu::HttpResponse* r) {
                bytes += r->getBody().size();
            });
            client.send(request);
            if (!client.waitForQueuedCompletions(1, std::chrono::seconds(5))) {
                state.SkipWithError("no response within 5 s");
                return;
            }
            client.dispatchCompletions();
        }
    }
    // kIsRate divides the total by the elapsed time: iterations of 50 ms each would give 2000
    // requests per second.
    state.counters["requests_per_second"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    benchmark::DoNotOptimize(bytes);
}
// Real time is used because this thread mostly waits, which CPU time would leave out.
BENCHMARK(HttpSequentialSmallGets)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
