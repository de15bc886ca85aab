#pragma once

// The host's media player as plain functions. The JNI build implements them
// with static methods of the Java host activity; the desktop build with the
// audio engine's voice channel. Engine thread only.
extern "C" {
void preloadMediaJNI(const char* path);
void unloadMediaJNI();
void playMediaJNI(const char* path, bool loop);
void stopMediaJNI();
void pauseMediaJNI();
void resumeMediaJNI();
void rewindMediaJNI();
bool isMediaPlayingJNI();
float getMediaVolumeJNI();
void setMediaVolumeJNI(float volume);
void endZvMediaPlayerJNI();
}
