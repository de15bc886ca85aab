/*
 * Passes the scenes' host requests straight on to JNICalls and gives fixed answers or does nothing
 * for the rest. It keeps no state, so no call here changes what a later one answers.
 */
#include "ZvNative/ZvNativeCalls.h"

#include "ZvNative/JNICalls.h"

void ZvNativeCalls::closeLoadingDialog() { JNICalls::closeLoadingDialog(); }
void ZvNativeCalls::openURL(const char* url) { JNICalls::openURL(url); }
void ZvNativeCalls::showDatePicker() { JNICalls::showDatePicker(); }
void ZvNativeCalls::dismissDatePicker() { JNICalls::dismissDatePicker(); }
void ZvNativeCalls::showRecordButton() { JNICalls::showRecordButton(); }
void ZvNativeCalls::initRecord() { JNICalls::initRecord(); }
void ZvNativeCalls::startRecord() { JNICalls::startRecord(); }
void ZvNativeCalls::stopRecord() { JNICalls::stopRecord(); }
void ZvNativeCalls::playRecord() { JNICalls::playRecord(); }
void ZvNativeCalls::stopPlayRecord() { JNICalls::stopPlayRecord(); }

std::string ZvNativeCalls::getInputDialogValue() { return ""; }
bool ZvNativeCalls::isNetworkConnected() { return false; }
// "a.txt" gives "/a.txt". The null test is needed because appending a null pointer to a
// std::string is undefined.
std::string ZvNativeCalls::getFilePath(const char* name) { return std::string("/") + (name ? name : ""); }

void ZvNativeCalls::showDialog(const char*) {}
void ZvNativeCalls::showLoadingDialog(const char*) {}
void ZvNativeCalls::showInputDialog(const char*, const char*, const char*, const char*, const char*) {}
bool ZvNativeCalls::isShowDialog() { return false; }
void ZvNativeCalls::showNotification(const char*, const char*, const char*) {}
void ZvNativeCalls::onDialogClosed() {}
// A separate overload from openURL(url): called without an argument, it reaches no host method.
void ZvNativeCalls::openURL() {}
void ZvNativeCalls::changeDateValue() {}
void ZvNativeCalls::showImagePicker() {}
void ZvNativeCalls::changeImage() {}
// Unlike JNICalls::checkRecord, this neither asks the host nor returns an answer; use that one to
// learn whether a recording exists.
void ZvNativeCalls::checkRecord() {}
void ZvNativeCalls::checkMic() {}
void ZvNativeCalls::deleteRecord() {}
void ZvNativeCalls::startRecordFromMenu() {}
