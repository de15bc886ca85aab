#include "Classes/NarratedStoryPage.h"

void NarratedStoryPage::onVoiceDone() {
    if (getProfile().voiceDoneCallsNextStory) nextStory();
}
