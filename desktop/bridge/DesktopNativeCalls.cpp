// The desktop host's answers to JNICalls: no loading dialog is ever shown
// here, so closing it only shows up in the recorder.
#include "ZvNative/JNICalls.h"
#include "desktop/bridge/HostRecorder.h"

void JNICalls::closeLoadingDialog() { HostRecorder::record("closeLoadingDialog"); }
