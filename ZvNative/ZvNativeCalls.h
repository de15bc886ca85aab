#pragma once

// The host services the scenes call, the same on every platform; here each
// forwards to JNICalls (the desktop build answers JNICalls itself).
class ZvNativeCalls {
public:
    static void closeLoadingDialog();
};
