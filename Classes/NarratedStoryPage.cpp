/*
 * When the voice ends, templateMayCallStory decides from the profile whether nextStory runs.
 */
#include "Classes/NarratedStoryPage.h"

void NarratedStoryPage::onVoiceDone() {
    if (templateMayCallStory(getProfile().voiceDoneCallsNextStory)) nextStory();
}
