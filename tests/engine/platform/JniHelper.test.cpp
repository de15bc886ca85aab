/*
 * Calls the static helpers directly and compares exact results: which log lines a failed lookup
 * leaves and under which tag, and which code units a text turns into. The recorded VM is state
 * shared through the helper, so the lookup test sets it to null itself before anything else. The
 * conversion tests need neither a VM nor an environment.
 */
#include "engine/platform/JniHelper.h"

#include <gtest/gtest.h>

#include "tests/engine/platform/AndroidLogCapture.h"

// The JNI support with no JVM: the failures before any JVM call and the text
// conversions. The Java test host under java/ drives it through a real JVM.
namespace vesu {
namespace {

TEST(JniHelperWithoutVM, LookupFailsWithTheCallersTag) {
    JniHelper::setJavaVM(nullptr);
    testkit::AndroidLogCapture capture;
    EXPECT_EQ(JniHelper::getEnv(JNI_VERSION_1_6, "Bridge"), nullptr);
    JniMethodInfo info;
    // A made-up non-null pointer that is not dereferenced here. The failed lookup has to overwrite
    // it with null, which an info that started out null could not show.
    info.env = reinterpret_cast<JNIEnv*>(0x1);
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "com/kavro/vesutarvok/TarvokWexa", "stopMedia", "()V",
                                                "ZvMediaPlayerJNI"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    // With no tag passed, the line appears under JniHelper. It names the missing argument and not
    // the missing VM, so the arguments are checked before the environment is fetched.
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, nullptr, "x", "()V"));
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{
                  "D/Bridge: Failed to get the Java environment: no Java VM is recorded",
                  "D/ZvMediaPlayerJNI: Failed to get the Java environment: no Java VM is recorded",
                  "D/JniHelper: Failed to find static method id: class path, method name or signature missing"}));
    EXPECT_EQ(JniHelper::newJavaString(nullptr, "x"), nullptr);
    EXPECT_EQ(JniHelper::jstringToUtf8(nullptr, nullptr), "");
}

TEST(JniHelperText, Utf8AndUtf16RoundTrip) {
    // The explicit length 3 keeps the text after the embedded NUL. U+10FFFF is the highest code
    // point: four bytes in UTF-8, a surrogate pair in UTF-16.
    const std::vector<std::pair<std::string, std::u16string>> cases = {
        {"", u""},
        {"Tarvok", u"Tarvok"},
        {"ñ é", u"\u00F1 \u00E9"},
        {"日本 – 語", u"\u65E5\u672C \u2013 \u8A9E"},
        {"😀🎵", u"\U0001F600\U0001F3B5"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(JniHelper::utf8ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(JniHelper::utf16ToUtf8(utf16), utf8) << utf8;
    }
}

TEST(JniHelperText, MalformedInputBecomesReplacementCharacters) {
    const std::u16string r = u"\uFFFD";
    // Each rejected byte gives its own U+FFFD, so the two bytes of a cut-short three-byte sequence
    // give two.
    const std::vector<std::pair<std::string, std::u16string>> utf8Cases = {
        {"\x80", r},                                 // stray continuation byte
        {"a\xE6\x97", u"a" + r + r},                 // cut short
        {"\xC0\xAF", r + r},                         // overlong '/'
        {"\xED\xA0\x80", r + r + r},                 // an encoded surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},         // above U+10FFFF
        {"\xFF" "ok", r + u"ok"},
    };
    for (const auto& [utf8, utf16] : utf8Cases) EXPECT_EQ(JniHelper::utf8ToUtf16(utf8), utf16);
    // The other direction: a high surrogate with nothing after it, then a low one with nothing
    // before it. The 'x' that follows must survive.
    EXPECT_EQ(JniHelper::utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
    EXPECT_EQ(JniHelper::utf16ToUtf8(std::u16string{char16_t(0xDE00), u'x'}), "\xEF\xBF\xBDx");
}

}  // namespace
}  // namespace vesu
