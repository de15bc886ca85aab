#pragma once

// Calls into the Java host activity, each a static method of
// "com/kavro/vesutarvok/TarvokWexa" taking one string. A method that cannot
// be found makes the call a no-op. The desktop build answers them itself.
// Engine thread only.
class JNICalls {
public:
    // The host closes its loading dialog if one shows.
    static void closeLoadingDialog();
};
