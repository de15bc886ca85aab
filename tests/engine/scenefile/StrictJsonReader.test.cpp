// The quick reader of strict JSON against jsoncpp (through JsonText), which
// stays the reference: every text the quick reader takes must come out as the
// very tree jsoncpp builds, and what it declines must still read as jsoncpp
// reads it, through SceneDocument.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/JsonText.h"
#include "engine/scenefile/SceneDocument.h"
#include "engine/scenefile/StrictJsonReader.h"

namespace vesu {
namespace {

struct JsonCase {
    const char* text;
    bool taken;  // by the quick reader
};

// jsoncpp's tree of `text` as SceneDocument reads it without the quick reader.
bool jsoncppTree(const std::string& text, Json::Value& out) {
    JsonText::Options options;
    options.failIfExtra = true;
    options.maxNesting = SceneDocument::kMaxNesting;
    std::string error;
    return JsonText::parse(text, out, error, options);
}

// Json::Value's == compares types too (int, unsigned, real ...), all the way down.
TEST(StrictJsonReader, BuildsJsoncppsTreeForWhatItTakesAndDeclinesTheRest) {
    const JsonCase cases[] = {
        {"{}", true},
        {" \t\r\n{ \"a\" : [ ] , \"b\" : { } }\n ", true},
        {R"({"kind": "sprite", "position": [420, 180], "anchor": [0.5, 0], "visible": false, "z": null, "on": true})", true},
        {R"({"n": [0, -0, 7, -12, 123456789012345678, -123456789012345678]})", true},
        {R"({"x": [1.5, -0.25, 1e3, 1E-3, 2.5e+2, 0.1, 100.0, -0.0, 1.7976931348623157e308, 4.9e-324, 2.2250738585072014e-308]})", true},
        {R"({"s": "tab\t quote\" slash\/ back\\ \b\f\n\r", "u": "\u00e9\u20ac\u0041\u0000z", "raw": "Pāda · 雨"})", true},
        {R"({"k\"ey": 1, "": 2, "a": {"a": {"a": [[[]]]}}})", true},
        {R"({"a": 1, "a": "again", "b": [1, {"c": 2}], "c": [1], "c": null, "d": {"e": 1}, "d": {"f": 2}})", true},  // the last of repeated keys counts
        // Declined: jsoncpp's extras, numbers it keeps its own way, top levels a scene file refuses.
        {"{\"a\": 1} // note", false},
        {"{/* note */ \"a\": 1}", false},
        {R"({"a": 01})", false},
        {R"({"a": 1.})", false},
        {R"({"a": 12345678901234567890})", false},
        {R"({"a": -9223372036854775808})", false},
        {R"({"a": 1e400})", false},
        {R"({"a": "\ud83d\ude00"})", false},
        {"{\"a\": \"tab\tinside\"}", false},
        {R"([{"a": 1}])", false},
        {R"("text")", false},
        // Declined as not JSON at all.
        {R"({"a": 1,})", false},
        {R"({"a": [1, 2,]})", false},
        {R"({"a" 1})", false},
        {R"({'a': 1})", false},
        {R"({"a": tru})", false},
        {R"({"a": truex})", false},
        {R"({"a": -})", false},
        {R"({"a": .5})", false},
        {R"({"a": +1})", false},
        {R"({"a": 1e})", false},
        {R"({"a": "\x"})", false},
        {R"({"a": "\u12"})", false},
        {R"({"a": "open)", false},
        {R"({"a": 1} {"b": 2})", false},
        {R"({"a": [1, 2})", false},
        {R"({"a": 1)", false},
    };
    for (const JsonCase& c : cases) {
        Json::Value quick(7);  // left alone when declined
        EXPECT_EQ(StrictJsonReader::readObject(c.text, SceneDocument::kMaxNesting, quick), c.taken) << c.text;
        Json::Value reference;
        bool jsoncppReads = jsoncppTree(c.text, reference);
        if (c.taken) {
            ASSERT_TRUE(jsoncppReads) << c.text;
            EXPECT_EQ(quick, reference) << c.text << "\nquick: " << quick.toStyledString()
                                        << "jsoncpp: " << reference.toStyledString();
        } else {
            EXPECT_EQ(quick, Json::Value(7)) << c.text;
        }
        Json::Value scene;
        std::string error;
        EXPECT_EQ(SceneDocument::parse(c.text, scene, error), jsoncppReads && reference.isObject()) << c.text;
        if (jsoncppReads && reference.isObject()) {
            EXPECT_EQ(scene, reference) << c.text;
        }
    }
}

TEST(StrictJsonReader, NestingIsTakenUpToTheLimitAndDeclinedPastIt) {
    auto nested = [](int depth) {
        std::string text = "{\"a\":";
        for (int i = 1; i < depth; ++i) text += i % 2 ? "[" : "{\"b\":";
        text += "0";
        for (int i = depth - 1; i >= 1; --i) text += i % 2 ? "]" : "}";
        return text + "}";
    };
    Json::Value out;
    EXPECT_TRUE(StrictJsonReader::readObject(nested(10), 10, out));
    EXPECT_FALSE(StrictJsonReader::readObject(nested(11), 10, out));
    // Closed brackets give their depth back: siblings do not add up.
    EXPECT_TRUE(StrictJsonReader::readObject("{\"a\":[[1]],\"b\":[[2]],\"c\":[[3]]}", 3, out));
}

}  // namespace
}  // namespace vesu
