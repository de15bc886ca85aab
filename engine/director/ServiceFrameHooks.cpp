#include "engine/director/ServiceFrameHooks.h"

#include "engine/director/Director.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/HttpClient.h"

namespace vesu {

void ServiceFrameHooks::install(Director& director, HttpClient& http, AudioEngine& audio) {
    director.addFrameHook(kHttpHook, [&http] { http.dispatchCompletions(); });
    director.addFrameHook(kAudioHook, [&audio] { audio.dispatchNotices(); });
    // A result queued while the book rests asks for the frame that dispatches it.
    http.setCompletionListener(&Director::requestFrame);
    audio.setNoticeListener(&Director::requestFrame);
}

void ServiceFrameHooks::installShared(Director& director) {
    install(director, HttpClient::getInstance(), AudioEngine::getInstance());
}

}  // namespace vesu
