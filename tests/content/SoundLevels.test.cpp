// How the built sounds sound together: each kind at its loudness (EBU R128,
// as ffmpeg's ebur128 filter measures the decoded file), no true peak above
// -1 dBTP, the music well under the narration; narration, effects and
// interface sounds without silence at their ends; music loops of their exact
// length whose end runs on into their start. The targets are those of
// tools/content/make-asset.sh, explained in docs/content.md.

#include "MixerTest.h"
#include "SoundTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using vesu::testkit::allSounds;
using vesu::testkit::assetPath;
using vesu::testkit::SoundAsset;
using vesu::testkit::SoundKind;

// A band of loudness in LUFS: integrated loudness, or for a sound shorter than
// 0.4 s its momentary maximum with silence after it.
struct Band {
  double target;
  double tolerance;
};

struct KindLevels {
  const SoundKind* kind;
  Band band;
  Band shortBand;  // the same kind of sound under 0.4 s
};

const KindLevels kLevels[] = {
    {&vesu::testkit::kMusic, {-30, 1}, {-30, 1}},
    {&vesu::testkit::kEffect, {-20, 2}, {-20, 2}},
    {&vesu::testkit::kInterface, {-23, 2}, {-23, 2}},
    {&vesu::testkit::kIndonesian, {-16, 1}, {-16, 1}},
    {&vesu::testkit::kEnglish, {-16, 1}, {-16, 1}},
};
constexpr double kShortSeconds = 0.4;
constexpr double kMaxTruePeak = -1.0;
constexpr double kMusicBelowNarration = 12.0;

const KindLevels& levelsOf(const SoundKind* kind) {
  for (const KindLevels& levels : kLevels)
    if (levels.kind == kind) return levels;
  return kLevels[0];
}

struct Loudness {
  bool measured = false;
  double lufs = 0;       // integrated, or the momentary maximum of a short sound
  double truePeak = 0;   // dBTP
};

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// ffmpeg's reading of the file: the summary's integrated loudness and true
// peak, or (short) the largest momentary loudness of the frame log.
Loudness measure(const std::string& path, bool isShort) {
  const std::string filter = std::string(isShort ? "apad=pad_dur=0.5," : "") + "ebur128=peak=true:framelog=info";
  const std::string log = commandOutput("ffmpeg -nostdin -hide_banner -nostats -i '" + path + "' -af " + filter +
                                        " -f null - 2>&1");
  Loudness result;
  std::smatch m;
  const auto summary = log.rfind("Summary:");
  if (summary == std::string::npos) return result;
  const std::string tail = log.substr(summary);
  if (!std::regex_search(tail, m, std::regex(R"(True peak:\s*Peak:\s*(-?[0-9.]+|-inf))"))) return result;
  result.truePeak = std::atof(m[1].str().c_str());
  if (isShort) {
    double best = -200;
    const std::regex momentary(R"(M:\s*(-?[0-9.]+))");
    for (auto it = std::sregex_iterator(log.begin(), log.begin() + long(summary), momentary);
         it != std::sregex_iterator(); ++it)
      best = std::max(best, std::atof((*it)[1].str().c_str()));
    result.lufs = best;
  } else {
    if (!std::regex_search(tail, m, std::regex(R"(Integrated loudness:\s*I:\s*(-?[0-9.]+))"))) return result;
    result.lufs = std::atof(m[1].str().c_str());
  }
  result.measured = true;
  return result;
}

using SoundLevels = vesu::testkit::MixerTest;

double secondsOf(const std::vector<std::int16_t>& samples) {
  return double(samples.size()) / (SoundLevels::kChannels * SoundLevels::kRate);
}

TEST_F(SoundLevels, EverySoundIsWithinTheBandOfItsKindAndBelowTheTruePeakCeiling) {
  ASSERT_TRUE(audioOpen) << Mix_GetError();
  ASSERT_NE(commandOutput("ffmpeg -hide_banner -version 2>&1").find("ffmpeg version"), std::string::npos)
      << "ffmpeg is needed to measure loudness (scripts/setup installs it)";
  const std::vector<SoundAsset> sounds = allSounds();
  std::vector<bool> shortSound;
  std::vector<std::future<Loudness>> measuring;  // one ffmpeg per sound, all at once
  for (const SoundAsset& sound : sounds) {
    const std::vector<std::int16_t> samples = decode(assetPath(sound.path));
    ASSERT_FALSE(samples.empty()) << sound.path << ": " << Mix_GetError();
    // A plain bool goes to the task: vector<bool>::back() is a proxy into storage that push_back reallocates.
    const bool isShort = secondsOf(samples) < kShortSeconds;
    shortSound.push_back(isShort);
    measuring.push_back(std::async(std::launch::async, measure, assetPath(sound.path), isShort));
  }
  double loudestMusic = -200, quietestNarration = 0;
  for (size_t i = 0; i < sounds.size(); ++i) {
    const SoundAsset& sound = sounds[i];
    SCOPED_TRACE("sound " + std::to_string(sound.id) + " " + sound.path);
    const bool isShort = shortSound[i];
    const KindLevels& levels = levelsOf(sound.kind);
    const Band& band = isShort ? levels.shortBand : levels.band;
    const Loudness loudness = measuring[i].get();
    ASSERT_TRUE(loudness.measured);
    EXPECT_NEAR(loudness.lufs, band.target, band.tolerance) << (isShort ? "momentary maximum" : "integrated");
    EXPECT_LE(loudness.truePeak, kMaxTruePeak);
    if (sound.kind == &vesu::testkit::kMusic) loudestMusic = std::max(loudestMusic, loudness.lufs);
    if (sound.kind == &vesu::testkit::kEnglish || sound.kind == &vesu::testkit::kIndonesian)
      quietestNarration = std::min(quietestNarration, loudness.lufs);
  }
  EXPECT_LE(loudestMusic, quietestNarration - kMusicBelowNarration);
}

// Seconds of near silence (no sample above -50 dBFS) at the start and at the end.
struct Ends {
  double leading = 0;
  double trailing = 0;
};

Ends silentEnds(const std::vector<std::int16_t>& samples) {
  const int threshold = int(32768 * std::pow(10.0, -50.0 / 20.0));
  auto loud = [threshold](std::int16_t s) { return std::abs(int(s)) > threshold; };
  const auto first = std::find_if(samples.begin(), samples.end(), loud);
  const auto last = std::find_if(samples.rbegin(), samples.rend(), loud);
  const double perSecond = double(SoundLevels::kChannels) * SoundLevels::kRate;
  return {double(first - samples.begin()) / perSecond, double(last - samples.rbegin()) / perSecond};
}

TEST_F(SoundLevels, NarrationEffectsAndInterfaceSoundsHaveNoSilenceAtTheirEnds) {
  ASSERT_TRUE(audioOpen) << Mix_GetError();
  for (const SoundAsset& sound : allSounds()) {
    if (sound.kind == &vesu::testkit::kMusic) continue;
    SCOPED_TRACE(sound.path);
    const std::vector<std::int16_t> samples = decode(assetPath(sound.path));
    ASSERT_FALSE(samples.empty()) << Mix_GetError();
    const Ends ends = silentEnds(samples);
    EXPECT_LE(ends.leading, 0.15);
    EXPECT_LE(ends.trailing, 0.15);
  }
}

// An effect or an interface sound answers a touch: as the mixer decodes it, its
// first sample above -50 dBFS comes within 2 ms of its start.
TEST_F(SoundLevels, EffectsAndInterfaceSoundsStartAtOnce) {
  ASSERT_TRUE(audioOpen) << Mix_GetError();
  for (const SoundAsset& sound : allSounds()) {
    if (sound.kind != &vesu::testkit::kEffect && sound.kind != &vesu::testkit::kInterface) continue;
    SCOPED_TRACE(sound.path);
    const std::vector<std::int16_t> samples = decode(assetPath(sound.path));
    ASSERT_FALSE(samples.empty()) << Mix_GetError();
    EXPECT_LE(silentEnds(samples).leading, 0.002);
  }
}

TEST(SilentEnds, CountsTheQuietSamplesBeforeTheFirstAndAfterTheLastSound) {
  std::vector<std::int16_t> samples(2 * 44100, 0);  // one second of stereo silence
  for (size_t i = 8820; i < 8820 + 400; ++i) samples[i] = 5000;                 // sound from 0.1 s
  for (size_t i = samples.size() - 26460 - 400; i < samples.size() - 26460; ++i) samples[i] = -5000;  // to 0.7 s
  samples[100] = 50;  // below -50 dBFS: still silence
  const Ends ends = silentEnds(samples);
  EXPECT_NEAR(ends.leading, 0.1, 1e-4);
  EXPECT_NEAR(ends.trailing, 0.3, 1e-4);
}

// The length a music recipe asks of its loop: "finish_loop IN SECONDS ...".
double loopSeconds(const std::string& name) {
  std::ifstream in(std::string(VESU_CONTENT_SOURCE_DIR) + "/sounds/music/" + name + ".recipe");
  std::stringstream text;
  text << in.rdbuf();
  std::smatch m;
  const std::string recipe = text.str();
  return std::regex_search(recipe, m, std::regex(R"(finish_loop\s+\S+\s+([0-9.]+))")) ? std::atof(m[1].str().c_str())
                                                                                      : -1;
}

TEST_F(SoundLevels, MusicLoopsKeepTheirLengthAndRunOnWithoutAClick) {
  ASSERT_TRUE(audioOpen) << Mix_GetError();
  for (const std::string& name : vesu::testkit::kMusicNames) {
    SCOPED_TRACE(name);
    const std::vector<std::int16_t> samples = decode(assetPath("sounds/music/" + name + ".mp3"));
    ASSERT_GT(samples.size(), size_t(kChannels * kRate));
    EXPECT_NEAR(secondsOf(samples), loopSeconds(name), 0.001);
    // The step from the last sample to the first, against the steps within the music.
    for (int c = 0; c < kChannels; ++c) {
      std::vector<int> steps;
      for (size_t i = size_t(c) + kChannels; i < samples.size(); i += kChannels)
        steps.push_back(std::abs(samples[i] - samples[i - kChannels]));
      auto nth = steps.begin() + long(steps.size() * 999 / 1000);
      std::nth_element(steps.begin(), nth, steps.end());
      const int usualLargeStep = *nth;
      const int seam = std::abs(samples[size_t(c)] - samples[samples.size() - size_t(kChannels - c)]);
      EXPECT_LE(seam, usualLargeStep) << "channel " << c;
    }
  }
}

}  // namespace
