// Flushing the book's 28 settings keys: every flush writes a temporary file,
// fsyncs it, renames it over the old one and fsyncs the folder. The folder is
// a fresh one under $TMPDIR (or /tmp): point TMPDIR at the disk to measure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace {

void setBookKeys(vesu::SettingsStore& store, int round) {
    store.setString("username", "Ayu Lestari");
    store.setString("birthday", "12 / 05 / 2019");
    for (int page = 1; page <= 17; ++page) store.setBool("page" + std::to_string(page), page <= 1 + round % 17);
    store.setBool("FirstTime", false);
    store.setBool("sound", true);
    store.setBool("image", round % 2 == 0);  // a change, so that every flush writes
    store.setBool("language", true);
    store.setBool("SFXEnabled", true);
    store.setBool("BGMEnabled", true);
    store.setBool("VoiceEnabled", true);
    store.setBool("ManualFlipPage", true);
}

void SettingsFlushOf28Keys(benchmark::State& state) {
    vesu::testkit::TempFolder folder;
    vesu::SettingsStore store(folder.file("settings.json"));
    std::vector<double> millis;
    int round = 0;
    for (auto _ : state) {
        setBookKeys(store, ++round);
        auto start = std::chrono::steady_clock::now();
        bool ok = store.flush();
        millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (!ok) state.SkipWithError("flush failed");
    }
    std::nth_element(millis.begin(), millis.begin() + long(millis.size() / 2), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
}
BENCHMARK(SettingsFlushOf28Keys)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
