// The story as the pages show it and the narration reads it: one text per
// narration in each language, plus the moral and the cover title; and the page
// font.

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// These are file names without ".txt", one file per name in each language folder. The first three
// tests loop over this list, so a new story text is not checked by them until its name is added
// here.
const std::vector<std::string> kTexts = {"pg_01",  "pg_02",  "pg_03",  "pg_04",  "pg_05",  "pg_06",  "pg_07",
                                         "pg_08a", "pg_08b", "pg_09a", "pg_09b", "pg_10a", "pg_10b", "pg_11",
                                         "pg_12",  "pg_13",  "pg_14",  "pg_15",  "pg_16a", "pg_16b", "pg_17",
                                         "moral",  "title"};
const std::vector<std::string> kNames = {"Ombrasi", "Ombrakan", "Tarvok"};

// A file that cannot be opened gives an empty string and no error. Callers that need the text must
// check for that: an empty text has a longest sentence of 0 words and would pass the length test.
std::string readText(const std::string& language, const std::string& name) {
  std::ifstream in(std::string(VESU_ASSETS_DIR) + "/story/" + language + "/" + name + ".txt");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Words in the longest sentence; a sentence ends at '.', '!' or '?'.
int longestSentence(const std::string& text) {
  int longest = 0, words = 0;
  bool inWord = false;
  for (char c : text) {
    // The cast is needed because isalnum is undefined for a negative char. Apostrophes and hyphens
    // join, so "tersedu-sedu" is one word.
    const bool letter = std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || c == '-';
    // A word is counted at its first letter. "It's dark. Run!" counts 2 at the full stop, starts
    // again from 0, counts 1 at the exclamation mark, and returns 2.
    if (letter && !inWord) ++words;
    inWord = letter;
    if (c == '.' || c == '!' || c == '?') {
      longest = std::max(longest, words);
      words = 0;
    }
  }
  // Words after the last end mark are still in the count here, so a text without any punctuation
  // is measured too.
  return std::max(longest, words);
}

TEST(StoryTexts, EveryTextExistsInBothLanguagesAndTheyDiffer) {
  for (const auto& name : kTexts) {
    SCOPED_TRACE(name);
    const std::string english = readText("en", name);
    const std::string indonesian = readText("id", name);
    // Ten bytes is the check that catches a missing file, which reads as "".
    EXPECT_GE(english.size(), 10u);
    EXPECT_GE(indonesian.size(), 10u);
    EXPECT_NE(english, indonesian);
  }
}

TEST(StoryTexts, SentencesStayShortForYoungReaders) {
  for (const auto& language : {"en", "id"}) {
    for (const auto& name : kTexts) {
      SCOPED_TRACE(std::string(language) + "/" + name);
      EXPECT_LE(longestSentence(readText(language, name)), 22);
    }
  }
}

TEST(StoryTexts, TheCharactersAreCalledByTheirNamesInBothLanguages) {
  for (const auto& language : {"en", "id"}) {
    std::string whole;
    // The texts are joined first, so a name has to appear somewhere in a language, not in each
    // text.
    for (const auto& name : kTexts) whole += readText(language, name);
    for (const auto& character : kNames) {
      EXPECT_NE(whole.find(character), std::string::npos) << language << " never names " << character;
    }
  }
}

// The moral page shows the moral as a picture; its words must stay those of
// the moral text when either is rewritten.
TEST(StoryTexts, TheMoralPicturesSayTheMoralText) {
  const std::vector<std::pair<std::string, std::string>> pictures = {{"en", "moral_eng"}, {"id", "moral_ina"}};
  for (const auto& [language, picture] : pictures) {
    SCOPED_TRACE(picture);
    std::ifstream in(std::string(VESU_CONTENT_SOURCE_DIR) + "/art/ccbResources/PageMoral/" + picture + ".svg");
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string source = svg.str();
    std::string words;
    // Each element's content is cut from after its '>' up to "</text>", and the pieces are joined
    // with one space: "<text>Be</text><text>kind</text>" gives "Be kind". The moral text therefore
    // needs a single space where the picture breaks a line.
    for (std::size_t at = source.find("<text"); at != std::string::npos; at = source.find("<text", at + 1)) {
      const std::size_t start = source.find('>', at) + 1;
      words += (words.empty() ? "" : " ") + source.substr(start, source.find("</text>", start) - start);
    }
    // White space at the end of the file, such as a final newline, is dropped, because the joined
    // words have none.
    std::string moral = readText(language, "moral");
    while (!moral.empty() && std::isspace(static_cast<unsigned char>(moral.back()))) moral.pop_back();
    EXPECT_EQ(words, moral);
  }
}

TEST(PageFont, AndikaOrItsFallbackOpensAndMeasuresText) {
  ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  std::string path = std::string(VESU_ASSETS_DIR) + "/fonts/Andika-Regular.ttf";
  if (!std::filesystem::exists(path)) path = std::string(VESU_ASSETS_DIR) + "/fonts/DejaVuSans.ttf";
  TTF_Font* font = TTF_OpenFont(path.c_str(), 32);
  ASSERT_NE(font, nullptr) << TTF_GetError();
  int width = 0, height = 0;
  EXPECT_EQ(TTF_SizeUTF8(font, "Ombrasi menangis tersedu-sedu.", &width, &height), 0);
  // Both sizes are lower bounds, since the two fonts need not measure the same.
  EXPECT_GT(width, 200);
  EXPECT_GT(height, 20);
  // The font has to be closed before TTF_Quit shuts the library down.
  TTF_CloseFont(font);
  TTF_Quit();
}

}  // namespace
