#pragma once

#include "Classes/StoryPage.h"
#include "Classes/ZvVoiceCallback.h"

// A story page that listens for the end of its narration (all but the two
// pages that do not wait for one): onVoiceDone calls nextStory when the
// page's row says so. Engine thread only.
class NarratedStoryPage : public StoryPage, public ZvVoiceCallback {
public:
    void onVoiceDone() override;

protected:
    using StoryPage::StoryPage;
};
