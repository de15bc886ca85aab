/*
 * Times decoding a PNG and a JPEG from disk and saving a PNG, all with painted pictures of the
 * same size. The decoding benchmarks write their file before the timed loop and delete it
 * afterwards, so the loop covers reading and decoding but not painting. Every path comes from one
 * shared temporary folder, so benchmarks are kept apart by their file names.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/gfx/BenchPictures.h"
#include "engine/gfx/Image.h"
#include "tests/support/TempFolder.h"

namespace {

// A file in a temporary folder that lasts as long as the benchmark program.
std::string tempFile(const char* name) {
    // Built on the first call and shared by later ones, so it outlives the files the benchmarks
    // put in it.
    static vesu::testkit::TempFolder folder;
    return folder.file(name);
}

std::string writeTemp(const vesu::Image& image, const char* name) {
    const std::string path = tempFile(name);
    image.saveToFile(path);
    return path;
}

void decodePng1366x768(benchmark::State& state) {
    const std::string path = writeTemp(vesu::bench::paintedPicture(1366, 768, true), "decode.png");
    for (auto _ : state) {
        vesu::Image image = vesu::Image::loadFromFile(path);
        // Handing the pixels to the library keeps the compiler from treating the decoded result as
        // unused.
        benchmark::DoNotOptimize(image.getPixels());
        if (image.isEmpty()) state.SkipWithError("decode failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(decodePng1366x768)->Unit(benchmark::kMillisecond);

void decodeJpeg1366x768(benchmark::State& state) {
    const std::string path = writeTemp(vesu::bench::paintedPicture(1366, 768, false), "decode.jpg");
    for (auto _ : state) {
        vesu::Image image = vesu::Image::loadFromFile(path);
        benchmark::DoNotOptimize(image.getPixels());
        if (image.isEmpty()) state.SkipWithError("decode failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(decodeJpeg1366x768)->Unit(benchmark::kMillisecond);

void savePng1366x768(benchmark::State& state) {
    const vesu::Image image = vesu::bench::paintedPicture(1366, 768, true);
    const std::string path = tempFile("save.png");
    for (auto _ : state) {
        if (!image.saveToFile(path)) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
}
BENCHMARK(savePng1366x768)->Unit(benchmark::kMillisecond);

}  // namespace
