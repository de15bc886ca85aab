#pragma once

#include <string>
#include <vector>

#include "Classes/NarrationTimings.h"
#include "engine/gfx/Color.h"

namespace vesu {
class Label;
class Node;
}  // namespace vesu

// Read-along: while a narration plays, the word being spoken is drawn in the
// highlight colour on the label that shows it (a colour span of the label, so
// the text is not rasterised again). A story page owns one and feeds it the
// narration clock each frame. The labels are the page's own nodes and are
// not retained: the page that owns this outlives them. Engine thread only.
class ReadAlong {
public:
    // A burnt orange dark enough to read on the cream text panel (above 5:1),
    // and of another hue than the dark brown text around it.
    static constexpr vesu::Color3B kHighlight{184, 64, 10};

    // Follows the narration at `narrationPath` (just started) on `label`,
    // which shows its text. Paragraphs of the text that `label` does not show
    // are looked for in the other labels under `page`. Words found nowhere
    // are not lit.
    void start(vesu::Label* label, vesu::Node* page, const std::string& narrationPath);
    // Lights the word spoken `seconds` into the narration while `playingPath`
    // is the narration followed (seconds < 0: none plays); clears the light
    // otherwise, and for good once the followed narration has stopped.
    void update(double seconds, const std::string& playingPath);
    // Clears the light and follows nothing.
    void stop();

    [[nodiscard]] bool isFollowing() const { return !path_.empty(); }
    // The index of the lit word in the timings, or -1; and its label.
    [[nodiscard]] int getLitWord() const { return lit_; }
    [[nodiscard]] vesu::Label* getLitLabel() const;
    [[nodiscard]] const NarrationTimings& getTimings() const { return timings_; }

private:
    struct Place {
        vesu::Label* label = nullptr;
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    void place(vesu::Label* shown, vesu::Node* page);
    void light(int word);

    NarrationTimings timings_;
    std::vector<Place> places_;  // one per timed word
    std::string path_;
    int lit_ = -1;
    bool started_ = false;       // the followed narration has been heard playing
};
