// The content build's picture step on small drawings: the finish a picture's
// root element names (paper grain for a scene; light, shade and grain for a
// figure; nothing by default), and the art kit's filters added when a drawing
// refers to them.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

class Picture {
 public:
  explicit Picture(const fs::path& file) {
    SDL_Surface* decoded = IMG_Load(file.c_str());
    if (decoded) {
      rgba_ = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(decoded);
    }
  }
  ~Picture() { SDL_FreeSurface(rgba_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return rgba_ != nullptr; }
  int width() const { return rgba_->w; }
  int height() const { return rgba_->h; }
  Rgba at(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(rgba_->pixels) + y * rgba_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The mean brightness (r + g + b) of the square of side 2 * half around (x, y).
  double brightnessAround(int x, int y, int half) const {
    double sum = 0;
    int count = 0;
    for (int j = y - half; j < y + half; ++j) {
      for (int i = x - half; i < x + half; ++i) {
        const Rgba c = at(i, j);
        sum += c.r + c.g + c.b;
        ++count;
      }
    }
    return sum / count;
  }

 private:
  SDL_Surface* rgba_ = nullptr;
};

class PictureFinish : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG); }
  static void TearDownTestSuite() { IMG_Quit(); }

  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vesu-finish-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Builds the drawing BODY (inside a 200 x 200 root element with ROOT_ATTRIBUTES)
  // as the content build does; the exit status of the picture step.
  int build(const std::string& name, const std::string& rootAttributes, const std::string& body) {
    const fs::path svg = folder_ / (name + ".svg");
    std::ofstream(svg) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"200\" " << rootAttributes
                       << ">\n" << body << "\n</svg>\n";
    const std::string command = "bash " + std::string(VESU_CONTENT_TOOLS_DIR) + "/make-asset.sh picture " +
                                svg.string() + " " + (folder_ / (name + ".png")).string() + " 1 2>" +
                                (folder_ / (name + ".log")).string();
    return std::system(command.c_str());
  }
  fs::path png(const std::string& name) const { return folder_ / (name + ".png"); }

 private:
  fs::path folder_;
};

const char* kWholeSquare = "<rect width=\"200\" height=\"200\" fill=\"#bde6f5\"/>";
const char* kDisc = "<circle cx=\"100\" cy=\"100\" r=\"70\" fill=\"#8bc34a\"/>";

TEST_F(PictureFinish, APictureNamingNoFinishIsTheDrawingAsItIs) {
  ASSERT_EQ(build("plain", "", kWholeSquare), 0);
  Picture picture(png("plain"));
  ASSERT_TRUE(picture.loaded());
  for (int y = 0; y < 200; y += 7) {
    for (int x = 0; x < 200; x += 7) {
      const Rgba c = picture.at(x, y);
      ASSERT_EQ(c.r * 65536 + c.g * 256 + c.b, 0xbde6f5) << x << "," << y;
    }
  }
}

TEST_F(PictureFinish, ASceneGetsPaperFlecksAndDarkerEdgesAndStaysOpaque) {
  ASSERT_EQ(build("scene", "data-finish=\"scene\"", kWholeSquare), 0);
  Picture picture(png("scene"));
  ASSERT_TRUE(picture.loaded());
  ASSERT_EQ(picture.width(), 200);
  int flecks = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Rgba c = picture.at(x, y);
      ASSERT_EQ(c.a, 255);
      if (c.r + c.g + c.b < 0xbd + 0xe6 + 0xf5 - 60) ++flecks;
    }
  }
  // Sparse flecks: seen, but on only a small part of the page.
  EXPECT_GT(flecks, 200);
  EXPECT_LT(flecks, 200 * 200 / 5);
  EXPECT_LT(picture.brightnessAround(4, 4, 4), picture.brightnessAround(100, 90, 4) - 15);
}

TEST_F(PictureFinish, AFigureIsLitFromTheUpperLeftAndKeepsItsSilhouette) {
  ASSERT_EQ(build("figure", "data-finish=\"figure\"", kDisc), 0);
  Picture picture(png("figure"));
  ASSERT_TRUE(picture.loaded());
  // Inside the rim, towards the light and away from it.
  const double lit = picture.brightnessAround(60, 60, 5);
  const double shaded = picture.brightnessAround(140, 140, 5);
  const double middle = picture.brightnessAround(100, 100, 5);
  EXPECT_GT(lit, middle + 10);
  EXPECT_LT(shaded, middle - 30);
  // Nothing drawn outside the disc, everything inside still drawn.
  EXPECT_EQ(picture.at(10, 10).a, 0);
  EXPECT_EQ(picture.at(190, 190).a, 0);
  EXPECT_EQ(picture.at(168, 100).a, 255);
  EXPECT_EQ(picture.at(100, 32).a, 255);
}

TEST_F(PictureFinish, TheArtKitsFarLayerIsPalerAndLessSaturated) {
  ASSERT_EQ(build("far", "", "<rect width=\"100\" height=\"200\" fill=\"#3e8e41\"/>"
                             "<rect x=\"100\" width=\"100\" height=\"200\" fill=\"#3e8e41\" filter=\"url(#kit-far)\"/>"),
            0);
  Picture picture(png("far"));
  ASSERT_TRUE(picture.loaded());
  const Rgba near = picture.at(50, 100);
  const Rgba far = picture.at(150, 100);
  const auto spread = [](const Rgba& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
  EXPECT_GT(far.r + far.g + far.b, near.r + near.g + near.b + 60);
  EXPECT_LT(spread(far), spread(near) - 30);
}

TEST_F(PictureFinish, AnUnknownFinishFailsTheBuildAndLeavesNoPicture) {
  EXPECT_NE(build("odd", "data-finish=\"glossy\"", kWholeSquare), 0);
  EXPECT_FALSE(fs::exists(png("odd")));
}

}  // namespace
