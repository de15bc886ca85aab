// The page blur (TGaussianBlur::Filter, 11 taps) beside OpenCV's GaussianBlur
// with the same kernel (11 x 11, sigma 5/3, mirrored borders without the edge
// pixel) on the same RGBA pictures: the browser's backdrop (68 x 38) and a
// whole 1366 x 768 screen, painted or noise. Each iteration runs both; the
// reported time is ours, "opencv_ms" is OpenCV's and "ratio" ours / OpenCV's.
// Channels 0 to 2 must agree within 1 ("max_diff"); alpha is not compared,
// as the page blur leaves it alone. The second argument is OpenCV's thread
// count (1, or 0 for its default).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <random>
#include <vector>

#include "Classes/TGaussianBlur.h"
#include "bench/gfx/BenchPictures.h"
#include "engine/base/Log.h"

namespace {

using Clock = std::chrono::steady_clock;

std::vector<uint8_t> picture(int width, int height, bool noise) {
    if (!noise) {
        vesu::Image painted = vesu::bench::paintedPicture(width, height, false);
        return std::vector<uint8_t>(painted.getPixels(), painted.getPixels() + painted.getByteCount());
    }
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    std::mt19937 random(5);
    for (uint8_t& v : pixels) v = uint8_t(random());
    return pixels;
}

int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    return largest;
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void blurSideBySide(benchmark::State& state, bool noise) {
    const int width = int(state.range(0)), height = width == 68 ? 38 : 768;
    const int opencvThreads = int(state.range(1));
    cv::setNumThreads(opencvThreads == 0 ? -1 : opencvThreads);
    vesu::Log::setSink([](vesu::Log::Level, const std::string&) {});  // the buffer line of every call

    const std::vector<uint8_t> source = picture(width, height, noise);
    std::vector<uint8_t> ours(source), theirs(source);
    const cv::Mat in(height, width, CV_8UC4, const_cast<uint8_t*>(source.data()));
    cv::Mat out(height, width, CV_8UC4, theirs.data());
    const double sigma = 5.0 / 3.0;
    TGaussianBlur<uint8_t> blur;

    double oursTotal = 0, theirsTotal = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const bool done = blur.Filter(const_cast<uint8_t*>(source.data()), ours.data(), unsigned(width),
                                      unsigned(height), 11);
        const Clock::time_point between = Clock::now();
        cv::GaussianBlur(in, out, cv::Size(11, 11), sigma, sigma, cv::BORDER_REFLECT_101);
        const Clock::time_point end = Clock::now();
        if (!done) {
            state.SkipWithError("Filter refused the picture");
            break;
        }
        state.SetIterationTime(seconds(start, between));
        oursTotal += seconds(start, between);
        theirsTotal += seconds(between, end);
    }
    vesu::Log::setSink(nullptr);
    const int difference = largestDifference(ours, theirs);
    if (difference > 1) state.SkipWithError("the two blurs differ by more than 1");
    state.counters["max_diff"] = difference;
    state.counters["opencv_ms"] = benchmark::Counter(theirsTotal * 1e3 / double(state.iterations()));
    state.counters["ratio"] = theirsTotal > 0 ? oursTotal / theirsTotal : 0;
    state.counters["opencv_threads"] = cv::getNumThreads();
}

void BM_BlurPainted(benchmark::State& state) { blurSideBySide(state, false); }
void BM_BlurNoise(benchmark::State& state) { blurSideBySide(state, true); }

// {width (68: the 68 x 38 backdrop; 1366: a 1366 x 768 screen), OpenCV threads}
void sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"width", "cv_threads"});
    for (int width : {68, 1366})
        for (int threads : {1, 0}) b->Args({width, threads});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_BlurPainted)->Apply(sizes);
BENCHMARK(BM_BlurNoise)->Apply(sizes);

}  // namespace
