/*
 * Builds the list of the book's sounds from lists of base names, one list for each kind, giving
 * every sound its id, its path and its kind. The id is the position in the joined list, so the
 * order of the names and of the kinds is part of the data. The narration names are used twice,
 * once for each language. Tests walk the result and put assetPath before a path to reach the built
 * file. The kinds are single shared objects, and tests tell them apart by address.
 */
#pragma once
// Every sound id of the book, 0 to 92, as the sound manager names it, with the
// kind of sound it is.

#include <string>
#include <vector>

namespace vesu::testkit {

// The folder is relative to the assets and has no slash at its end. Both lengths are in seconds
// and belong to the allowed range.
struct SoundKind {
  const char* folder;
  double minSeconds;
  double maxSeconds;
};

// Music loops 20 to 60 s; effects and interface sounds short; narration a few
// sentences read slowly.
inline const SoundKind kMusic{"sounds/music", 20.0, 60.0};
inline const SoundKind kEffect{"sounds/sfx", 0.05, 7.0};
inline const SoundKind kInterface{"sounds/ui", 0.03, 1.5};
inline const SoundKind kIndonesian{"sounds/voice/bahasa", 3.0, 40.0};
inline const SoundKind kEnglish{"sounds/voice/english", 3.0, 40.0};

// The order matters in this list and those below: a new name in the middle renumbers the sounds
// after it.
inline const std::vector<std::string> kMusicNames = {"music_vesu_intro", "music_hutan", "music_kerajaan", "music_kontes",
                                              "music_mistis"};
inline const std::vector<std::string> kEffectNames = {
    "sfx_applause",       "sfx_bird",           "sfx_cat",           "sfx_cring",          "sfx_crow",
    "sfx_daun",           "sfx_fire",           "sfx_gelembung",     "sfx_hammer",         "sfx_hmm_lezat",
    "sfx_hmm_yummy",      "sfx_hore",           "sfx_kak_tunggu",    "sfx_knife",          "sfx_tarvok",
    "sfx_nenek_sihir",    "sfx_pangeran",       "sfx_prabu_sedih",   "sfx_ombrakan_kaget", "sfx_ombrakan_kesal",
    "sfx_ombrakan_marah", "sfx_ombrakan_tawa",  "sfx_ombrasi_hai",   "sfx_ombrasi_kaget",  "sfx_ombrasi_tangis",
    "sfx_ombrasi_tawa",   "sfx_ombrasi_teriak", "sfx_sembur",        "sfx_sis_wait",       "sfx_squishy",
    "squirrel",           "sfx_sweep",          "sfx_tak_adil",      "sfx_tap",            "sfx_tip",
    "sfx_top",            "sfx_unfair",         "sfx_water"};
inline const std::vector<std::string> kInterfaceNames = {"ui_swipe", "ui_language", "ui_parent", "ui_back",
                                                  "ui_next_prev", "ui_book", "ui_home", "ui_page"};
// Shared by both languages, so a page added here needs a sound in each voice folder, and adds two
// ids.
inline const std::vector<std::string> kNarrationNames = {"pg_01",  "pg_02",  "pg_03",  "pg_04",  "pg_05",  "pg_06",
                                                  "pg_07",  "pg_08a", "pg_08b", "pg_09a", "pg_09b", "pg_10a",
                                                  "pg_10b", "pg_11",  "pg_12",  "pg_13",  "pg_14",  "pg_15",
                                                  "pg_16a", "pg_16b", "pg_17"};

// The kind points to one of the constants above, which live as long as the program, so copies of a
// SoundAsset may be kept freely.
struct SoundAsset {
  int id;
  std::string path;
  const SoundKind* kind;
};

inline std::vector<SoundAsset> allSounds() {
  std::vector<SoundAsset> sounds;
  auto add = [&sounds](const std::vector<std::string>& names, const SoundKind& kind) {
    for (const auto& name : names) {
      // The size before the insertion is the next free id, so ids run from 0 without gaps.
      sounds.push_back({int(sounds.size()), std::string(kind.folder) + "/" + name + ".mp3", &kind});
    }
  };
  // With 5, 38, 8, 21 and 21 names, the kinds start at ids 0, 5, 43, 51 and 72, and the last id is
  // 92.
  add(kMusicNames, kMusic);
  add(kEffectNames, kEffect);
  add(kInterfaceNames, kInterface);
  add(kNarrationNames, kIndonesian);
  add(kNarrationNames, kEnglish);
  return sounds;
}

inline std::string assetPath(const std::string& relative) { return std::string(VESU_ASSETS_DIR) + "/" + relative; }

}  // namespace vesu::testkit
