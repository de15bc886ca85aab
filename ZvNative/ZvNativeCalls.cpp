#include "ZvNative/ZvNativeCalls.h"

#include "ZvNative/JNICalls.h"

void ZvNativeCalls::closeLoadingDialog() { JNICalls::closeLoadingDialog(); }
