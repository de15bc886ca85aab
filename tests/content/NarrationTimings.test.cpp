// The read-along timings beside every narration: the book's own reader
// accepts each file (words in order, times that never go back), every word is
// a word of the page text in its order, the times fit the decoded narration
// and start where its sound starts, and the English narrator keeps a pace
// for children. The reader also refuses what is not that format.

#include "Classes/NarrationTimings.h"
#include "MixerTest.h"
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vesu::testkit::assetPath;
using vesu::testkit::kNarrationNames;

// A file that cannot be opened gives an empty string, not an error, so a missing file shows up
// only in the checks its callers make on the text.
std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text's paragraphs, as the labels show them (separated by an empty line).
std::vector<std::string> paragraphs(const std::string& text) {
  // Starts with one empty paragraph so that back() is valid from the first line on.
  std::vector<std::string> out(1);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) {
      // Opens a new paragraph only when the last one has text, so several blank lines in a row, or
      // blank lines at the top, add no empty paragraphs.
      if (!out.back().empty()) out.emplace_back();
    } else {
      out.back() += (out.back().empty() ? "" : "\n") + line;
    }
  }
  // Blank lines at the end of the text, or a text with no words, leave an empty last paragraph;
  // without this it would count as a paragraph.
  if (out.back().empty()) out.pop_back();
  return out;
}

// Splits at white space only, so punctuation stays with its word: "Hai, kak!" counts as 2.
int wordCount(const std::string& text) {
  std::istringstream in(text);
  std::string word;
  int n = 0;
  while (in >> word) ++n;
  return n;
}

using NarrationTimingFiles = vesu::testkit::MixerTest;

TEST_F(NarrationTimingFiles, EveryNarrationHasTimingsOfItsOwnWordsFittingItsSound) {
  ASSERT_TRUE(audioOpen) << Mix_GetError();
  for (const char* language : {"en", "id"}) {
    const std::string folder = std::string("sounds/voice/") + (language == std::string("en") ? "english" : "bahasa");
    for (const std::string& name : kNarrationNames) {
      SCOPED_TRACE(folder + "/" + name);
      NarrationTimings timings;
      std::string error;
      ASSERT_TRUE(NarrationTimings::parse(fileText(assetPath(folder + "/" + name + ".json")), timings, error))
          << error;
      const auto& words = timings.words();
      const std::string text = fileText(assetPath(std::string("story/") + language + "/" + name + ".txt"));
      EXPECT_EQ(words.size(), size_t(wordCount(text))) << "every word has its time (nothing stays unlit)";

      // In the order of the text, each in its paragraph.
      const std::vector<std::string> shown = paragraphs(text);
      // One search position per paragraph, so that a repeated word must be found after its earlier
      // use. In "the cat the" the cursor goes 0, 3, 7, and the second "the" is found at 8.
      std::vector<size_t> cursor(shown.size(), 0);
      for (const auto& word : words) {
        // Both bounds must hold before paragraph - 1 is used as an index; a 0 would wrap to a huge
        // size_t.
        ASSERT_GE(word.paragraph, 1);
        ASSERT_LE(size_t(word.paragraph), shown.size());
        const size_t at = shown[size_t(word.paragraph - 1)].find(word.text, cursor[size_t(word.paragraph - 1)]);
        ASSERT_NE(at, std::string::npos) << "'" << word.text << "' is not next in paragraph " << word.paragraph;
        cursor[size_t(word.paragraph - 1)] = at + word.text.size();
      }

      // Within the decoded sound, the first word where the sound starts.
      const std::vector<std::int16_t> samples = decode(assetPath(folder + "/" + name + ".mp3"));
      ASSERT_FALSE(samples.empty());
      // The samples of both channels are interleaved, so one second is 2 * 44100 = 88200 values.
      const double seconds = double(samples.size()) / (kChannels * kRate);
      EXPECT_LE(words.back().end, seconds + 0.001);
      int peak = 0;
      // Widened to int before abs, since the magnitude of -32768 does not fit in 16 bits.
      for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
      // The sound starts at the first sample that reaches a thirtieth of the peak: with a peak of
      // 30000, at 1000. Quieter noise before it counts as silence.
      size_t first = 0;
      while (first < samples.size() && std::abs(int(samples[first])) * 30 < peak) ++first;
      const double onset = double(first) / (kChannels * kRate);
      EXPECT_NEAR(words.front().start, onset, 0.05) << "the sound starts at " << onset << " s";
    }
  }
}

TEST(NarrationPace, TheEnglishNarratorReadsAtAChildsPace) {
  double words = 0, seconds = 0;
  for (const std::string& name : kNarrationNames) {
    NarrationTimings timings;
    std::string error;
    ASSERT_TRUE(NarrationTimings::parse(fileText(assetPath("sounds/voice/english/" + name + ".json")), timings, error));
    // From the start of the first word to the end of the last: pauses between words count, silence
    // before and after does not.
    const double span = timings.words().back().end - timings.words().front().start;
    // For example, 40 words in 20 seconds make 120 a minute.
    const double perMinute = double(timings.words().size()) / span * 60;
    EXPECT_GE(perMinute, 100) << name;
    EXPECT_LE(perMinute, 160) << name;
    words += double(timings.words().size());
    seconds += span;
  }
  // The pace over all narrations together, so longer ones weigh more. Its range is narrower than
  // the 100 to 160 allowed to a single narration.
  EXPECT_GE(words / seconds * 60, 110);
  EXPECT_LE(words / seconds * 60, 140);
}

TEST(NarrationTimingsReader, RefusesWhatIsNotTimingsAndFindsTheWordSpoken) {
  const struct {
    const char* json;
    const char* reason;
  } cases[] = {
      {"[1, 2]", "no \"words\" array"},
      {R"({"words": [{"word": "a", "paragraph": 1, "start": 1}]})", "word 1: wants"},
      {R"({"words": [{"word": "", "paragraph": 1, "start": 0, "end": 1}]})", "word 1: wants"},
      {R"({"words": [{"word": "a", "paragraph": 0, "start": 0, "end": 1}]})", "word 1: paragraph below 1"},
      {R"({"words": [{"word": "a", "paragraph": 1, "start": 2, "end": 1}]})", "times out of order"},
      {R"({"words": [{"word": "a", "paragraph": 1, "start": 0, "end": 1},
                     {"word": "b", "paragraph": 1, "start": 0.5, "end": 2}]})", "word 2: starts before"},
      {"{\"words\": [", ""},
  };
  for (const auto& c : cases) {
    NarrationTimings timings;
    std::string error;
    EXPECT_FALSE(NarrationTimings::parse(c.json, timings, error)) << c.json;
    // The reason need only be part of the error. The empty reason of the cut-off JSON matches any
    // message, so that case checks the refusal alone.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  NarrationTimings good;
  std::string error;
  ASSERT_TRUE(NarrationTimings::parse(R"({"seconds": 3, "words": [{"word": "Hai", "paragraph": 1, "start": 0.1, "end": 0.4},
      {"word": "kak", "paragraph": 2, "start": 0.6, "end": 0.9}]})", good, error)) << error;
  // A word is spoken from its start up to, but not including, its end: 0.1 finds word 0, while 0.9
  // finds nothing. Outside every word the answer is -1.
  EXPECT_EQ(good.wordAt(0.05), -1);
  EXPECT_EQ(good.wordAt(0.1), 0);
  EXPECT_EQ(good.wordAt(0.5), -1) << "between words";
  EXPECT_EQ(good.wordAt(0.89), 1);
  EXPECT_EQ(good.wordAt(0.9), -1);
}

}  // namespace
