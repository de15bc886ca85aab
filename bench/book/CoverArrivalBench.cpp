// Six covers of 8192 x 8192 pixels (the largest side a picture may have),
// three PNG and three JPEG, arriving from the project's catalogue server on this machine while the
// book draws its cover off-screen at 1366 x 768: each iteration removes the
// stored covers and asks for the catalogue's covers again (initDLC), then
// steps frames until all six are stored. "longest_frame_ms" is the longest
// engine-thread frame meanwhile, "peak_mb" the process's resident peak
// during it (the kernel's high-water mark, reset at its start), "stored"
// the covers on disk afterwards. The time is the whole arrival.
#include <benchmark/benchmark.h>
#include <png.h>
#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/CatalogueServer.h"
#include "Classes/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/platform/ProcessMemory.h"
#include "tests/book/BookHarness.h"
#include "tests/book/LocalCatalogueServer.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kSide = 8192;
constexpr int kCovers = 6;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A painted-looking 8192 x 8192 PNG written row by row (no whole picture in
// memory): soft gradients with stripes, small enough to download (a few MB).
bool writeHugeCover(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(std::size_t(kSide) * 4);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            png_byte* p = row.data() + std::size_t(x) * 4;
            p[0] = png_byte(x * 255 / kSide);
            p[1] = png_byte(y * 255 / kSide);
            p[2] = png_byte(((x / 256 + y / 256) % 2) ? 200 : 90);
            p[3] = 255;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// The same picture as JPEG, written row by row too.
bool writeHugeJpeg(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(std::size_t(kSide) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < kSide; ++x) {
            row[std::size_t(x) * 3] = JSAMPLE(x * 255 / kSide);
            row[std::size_t(x) * 3 + 1] = JSAMPLE(y * 255 / kSide);
            row[std::size_t(x) * 3 + 2] = JSAMPLE(((x / 256 + y / 256) % 2) ? 200 : 90);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

// Three PNG covers and three JPEG ones.
std::string coverName(int i) { return "huge" + std::to_string(i + 1) + (i < kCovers / 2 ? ".png" : ".jpg"); }

struct HugeCatalogue {
    book::testkit::DataFolder folder;
    bool ready = false;
    HugeCatalogue() {
        fs::create_directories(folder.path() + "/res");
        std::string index = "[";
        for (int i = 0; i < kCovers; ++i)
            index += std::string(i ? "," : "") + "{\"ID\": \"" + std::to_string(i + 1) + "\", \"TITLE\": \"Huge " +
                     std::to_string(i + 1) + "\", \"IMG_URL\": \"" + coverName(i) +
                     "\", \"LINK_URL\": \"http://books.example/\", \"PACKAGE_NAME\": \"com.example.huge\"}";
        std::ofstream(folder.path() + "/index.json") << index << "]";
        ready = writeHugeCover(folder.path() + "/res/" + coverName(0)) &&
                writeHugeJpeg(folder.path() + "/res/" + coverName(kCovers - 1));
        for (int i = 1; ready && i < kCovers - 1; ++i)
            fs::copy_file(folder.path() + "/res/" + coverName(i < kCovers / 2 ? 0 : kCovers - 1),
                          folder.path() + "/res/" + coverName(i));
    }
};

int storedCovers(const std::string& data) {
    int stored = 0;
    for (int i = 0; i < kCovers; ++i) stored += fs::exists(data + "/" + coverName(i)) ? 1 : 0;
    return stored;
}

void BM_SixHugeCoversArrive(benchmark::State& state) {
    static HugeCatalogue catalogue;
    static book::testkit::LocalCatalogueServer server(catalogue.folder.path());
    static book::testkit::DataFolder data;
    static book::testkit::BookHarness book(data.path(), 1366, 768, /*draw=*/true);
    if (!catalogue.ready || server.url().empty()) {
        state.SkipWithError("the huge catalogue could not be served");
        return;
    }
    static bool launched = [] {
        vesu::Log::setSink([](vesu::Log::Level, const std::string&) {});
        CatalogueServer::setBaseUrl(server.url());
        book.launch();
        book.advance(4.1f);  // the splash, then the fade to the cover
        return true;
    }();
    (void)launched;
    double longest = 0, peak = 0;
    int stored = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCovers; ++i) fs::remove(data.path() + "/" + coverName(i));
        bool peakReset = vesu::ProcessMemory::resetPeak();
        const Clock::time_point start = Clock::now();
        SceneManager::getInstance()->initDLC();
        double frameLongest = 0;
        while ((storedCovers(data.path()) < kCovers || SceneManager::getInstance()->isStoringCovers()) &&
               millisecondsSince(start) < 120000) {
            const Clock::time_point before = Clock::now();
            book.step();
            frameLongest = std::max(frameLongest, millisecondsSince(before));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        book.step();
        state.SetIterationTime(millisecondsSince(start) / 1000.0);
        longest = std::max(longest, frameLongest);
        if (peakReset) peak = std::max(peak, vesu::ProcessMemory::peakSinceResetMegabytes());
        stored = storedCovers(data.path());
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["peak_mb"] = peak;
    state.counters["stored"] = stored;
}
BENCHMARK(BM_SixHugeCoversArrive)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
