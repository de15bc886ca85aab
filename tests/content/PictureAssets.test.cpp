// The pictures of the book: the shared ones every scene relies on are built,
// and every SVG source comes out at its drawn size (twice that for "_retina").

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The sizes are lower limits in pixels; a larger picture passes as well.
struct SharedPicture {
  const char* path;
  int minWidth;
  int minHeight;
};

// The rate buttons are shown through the region (0, 0, 318, 74).
const std::vector<SharedPicture> kSharedPictures = {
    {"ccbResources/Particle/stars.png", 16, 16},
    {"ccbResources/pg16/debris1.png", 16, 16},
    {"ccbResources/UI/pic_default.png", 200, 200},
    {"ccbResources/UI/button_record_play.png", 64, 64},
    {"ccbResources/UI/button_record_stop.png", 64, 64},
    {"ccbResources/UI/button_record_default.png", 64, 64},
    {"ccbResources/UI/rate_button_eng.png", 318, 74},
    {"ccbResources/UI/rate_button_ina.png", 318, 74},
    {"ccbResources/Library/library_rak_retina.png", 512, 64},
    {"ccbResources/Library/BG_library_new_retina.png", 2732, 1536},
    {"ccbResources/Library/button_read_normal.png", 100, 40},
    {"ccbResources/Library/button_read_pressed.png", 100, 40},
    {"ccbResources/Library/library_plat_download.png", 100, 40},
    {"ccbResources/Library/library_plat_download_pressed.png", 100, 40},
    {"ccbResources/Library/library_plat_available.png", 100, 40},
    {"ccbResources/library_notif_retina.png", 32, 32},
};

std::string assetPath(const std::string& relative) { return std::string(VESU_ASSETS_DIR) + "/" + relative; }

// The defaults describe a picture with nothing drawn, which is also what a failed conversion
// reports, so such a picture fails the checks made on it.
struct Look {
  int visiblePixels = 0;
  bool severalColours = false;
};

// Works on a converted copy, so one pixel layout serves for every source format. The copy is freed
// here; the picture stays unchanged and remains the caller's to free.
Look lookAt(SDL_Surface* picture) {
  Look look;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return look;
  const auto* bytes = static_cast<const Uint8*>(rgba->pixels);
  Uint32 first = 0;
  bool haveFirst = false;
  for (int y = 0; y < rgba->h; ++y) {
    // The pitch is the length of a row in bytes and may include padding, so the row is found by
    // bytes before it is read as 32-bit pixels.
    const auto* row = reinterpret_cast<const Uint32*>(bytes + y * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) {
      const Uint32 pixel = row[x];
      Uint8 r, g, b, a;
      SDL_GetRGBA(pixel, rgba->format, &r, &g, &b, &a);
      // Pixels with an alpha below 16 of 255 are nearly invisible and count neither as drawn nor
      // as a colour.
      if (a < 16) continue;
      ++look.visiblePixels;
      // The first visible pixel is the reference for the others. A separate flag marks it as set,
      // because any pixel value, 0 included, could be a real one.
      if (!haveFirst) {
        first = pixel;
        haveFirst = true;
      } else if (pixel != first) {
        look.severalColours = true;
      }
    }
  }
  SDL_FreeSurface(rgba);
  return look;
}

class PictureAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
  static void TearDownTestSuite() { IMG_Quit(); }
};

TEST_F(PictureAssets, SharedPicturesDecodeWithTheirSizeAndSomethingDrawn) {
  for (const auto& expected : kSharedPictures) {
    SCOPED_TRACE(expected.path);
    SDL_Surface* picture = IMG_Load(assetPath(expected.path).c_str());
    // The checks below read through the pointer, so a failed load has to end the test here.
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_GE(picture->w, expected.minWidth);
    EXPECT_GE(picture->h, expected.minHeight);
    // The area limit is a whole number: a picture of 318 by 74 has 23532 pixels and needs 2353
    // visible ones.
    const Look look = lookAt(picture);
    // At least a tenth of the picture is drawn, in more than one colour.
    EXPECT_GE(look.visiblePixels, picture->w * picture->h / 10);
    EXPECT_TRUE(look.severalColours);
    SDL_FreeSurface(picture);
  }
}

// The width and height the root <svg> element declares.
bool drawnSize(const fs::path& svg, int& width, int& height) {
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  std::smatch root;
  const std::string source = text.str();
  // The tag may run over several lines, since [^>] also matches line breaks. A file that cannot be
  // read gives empty text and ends here with false.
  if (!std::regex_search(source, root, std::regex("<svg[^>]*>"))) return false;
  const std::string tag = root.str();
  std::smatch w, h;
  // The white space before the name keeps "stroke-width" from being taken for the width. Digits
  // must fill the quotes, so "100px", "50%" and "12.5" are refused. The outputs are written only
  // when both values are found.
  if (!std::regex_search(tag, w, std::regex("\\swidth=\"([0-9]+)\"")) ||
      !std::regex_search(tag, h, std::regex("\\sheight=\"([0-9]+)\""))) {
    return false;
  }
  width = std::stoi(w[1]);
  height = std::stoi(h[1]);
  return true;
}

TEST_F(PictureAssets, EverySvgSourceIsBuiltAtItsDrawnSize) {
  const fs::path art = fs::path(VESU_CONTENT_SOURCE_DIR) / "art";
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(art)) {
    if (entry.path().extension() != ".svg") continue;
    // The built picture keeps the folder of its source: art/a/b.svg is expected as a/b.png under
    // the assets.
    const fs::path relative = fs::relative(entry.path(), art).replace_extension(".png");
    SCOPED_TRACE(relative.string());
    int width = 0, height = 0;
    ASSERT_TRUE(drawnSize(entry.path(), width, height)) << "the <svg> element needs a width and a height in pixels";
    // Only the file name decides, not the folders above it. A source of 256 by 32 whose name
    // contains "_retina" must be built as 512 by 64.
    const int zoom = relative.filename().string().find("_retina") != std::string::npos ? 2 : 1;
    SDL_Surface* picture = IMG_Load(assetPath(relative.string()).c_str());
    ASSERT_NE(picture, nullptr) << IMG_GetError();
    EXPECT_EQ(picture->w, width * zoom);
    EXPECT_EQ(picture->h, height * zoom);
    SDL_FreeSurface(picture);
    ++checked;
  }
  // Without this count the test would pass on a folder with no SVG in it, since the loop would
  // check nothing.
  EXPECT_GE(checked, int(kSharedPictures.size()));
}

}  // namespace
