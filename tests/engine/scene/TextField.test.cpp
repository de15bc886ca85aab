/*
 * Drives a text field through typing, keyboard ownership and drawing. FieldStage puts a field and
 * a recording delegate on a stage that does not draw, so a test can compare the field's string
 * with what the delegate was asked. Text reaches the field by direct calls, or through the stage's
 * driver, which delivers only to the field that the input dispatcher holds at that moment. The
 * delegate's answers decide whether edits and requested keyboard changes take effect, so tests
 * flip its allow flags between calls.
 */
#include "engine/scene/TextField.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/director/Director.h"
#include "engine/director/InputDispatcher.h"
#include "engine/director/Surface.h"
#include "engine/scene/TextFieldDelegate.h"
#include "tests/engine/scene/SceneTestSupport.h"
#include "tests/support/LogCapture.h"

namespace vesu {
namespace {

using testkit::LogCapture;
using testkit::Stage;

const std::string kFont = TextRenderer::kFallbackFontPath;

InputDispatcher& input() { return Director::getInstance()->getInputDispatcher(); }

// Records what it is asked and answers as told.
struct RecordingDelegate : TextFieldDelegate {
    // The comma operator counts the request first and then returns the flag, so refused requests
    // are counted too.
    bool onTextFieldAttach(TextField*) override { return ++attaches, allowAttach; }
    bool onTextFieldDetach(TextField*) override { return ++detaches, allowDetach; }
    bool onTextFieldInsertText(TextField*, const std::string& text) override {
        // Recorded before the answer is given: text the delegate refuses still shows up in the
        // list.
        inserted.push_back(text);
        return allowInsert;
    }
    bool onTextFieldDeleteBackward(TextField*, const std::string& gone) override {
        deleted.push_back(gone);
        return allowDelete;
    }
    int attaches = 0, detaches = 0;
    bool allowAttach = true, allowDetach = true, allowInsert = true, allowDelete = true;
    std::vector<std::string> inserted, deleted;
};

struct FieldStage {
    FieldStage() : stage(400, 300, /*draw=*/false) {
        field = TextField::create("_____", kFont, 24);
        // The field gets the address of this struct's own member, so a FieldStage must stay where
        // it was built; a copy's field would still report to the first one's delegate.
        field->setDelegate(&delegate);
        stage.scene->addChild(field);
    }
    Stage stage;
    RecordingDelegate delegate;
    TextField* field = nullptr;
};

// The expected count is in characters as a reader sees them, not in bytes or code points. The
// joined pair of faces is 11 bytes and three code points, yet counts as 1.
struct CountCase {
    const char* text;
    size_t characters;
};

TEST(TextField, CountsAndDeletesWholeCharacters) {
    const CountCase cases[] = {
        {"Budi", 4},
        {"Selamat ulang tahun", 19},
        {"Ibu \xC3\xA9l\xC3\xA8ve", 9},                               // é, è: two bytes each
        {"e\xCC\x81", 1},                                           // e + combining acute
        {"\xF0\x9F\x8E\x82", 1},                                    // 🎂
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},                    // 👍 + skin tone
        {"\xE2\x9D\xA4\xEF\xB8\x8F", 1},                            // ❤ + variation selector
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", 1},        // 👩‍👧 joined
        {"\xF0\x9F\x87\xAE\xF0\x9F\x87\xA9\xF0\x9F\x87\xAF", 2},    // 🇮🇩 and a lone regional letter
        {"Ani\xF0\x9F\x8E\x82!", 5},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A new stage for each case, so the list of deleted characters starts empty.
        FieldStage s;
        s.field->insertText(c.text);
        EXPECT_EQ(s.field->getString(), c.text);
        EXPECT_EQ(s.field->getCharCount(), c.characters);
        // Deleting one character at a time empties the field in exactly that many steps.
        size_t steps = 0;
        // The bound allows one step more than expected and then stops. With "Budi" a field that
        // never empties ends at 5 steps, and the check against 4 fails instead of the loop running
        // forever.
        while (!s.field->getString().empty() && steps <= c.characters) {
            s.field->deleteBackward();
            ++steps;
        }
        EXPECT_EQ(steps, c.characters);
        std::string rebuilt;
        // Characters are deleted from the end, so "Budi" is recorded as i, d, u, B. Joining the
        // list backwards must give the text again, which shows that no byte was lost or reported
        // twice.
        for (auto it = s.delegate.deleted.rbegin(); it != s.delegate.deleted.rend(); ++it) rebuilt += *it;
        EXPECT_EQ(rebuilt, c.text);
    }
}

TEST(TextField, DeletingGivesTheDelegateTheLastCharacter) {
    FieldStage s;
    // The thumb and its skin tone are two code points in eight bytes and must leave in one
    // deletion.
    s.field->insertText("Sayang \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    s.field->deleteBackward();
    ASSERT_EQ(s.delegate.deleted.size(), 1u);
    EXPECT_EQ(s.delegate.deleted[0], "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
    EXPECT_EQ(s.field->getString(), "Sayang ");

    // With deletion refused the delegate is still asked about the space, but the string keeps it.
    s.delegate.allowDelete = false;
    s.field->deleteBackward();
    EXPECT_EQ(s.field->getString(), "Sayang ");
    EXPECT_EQ(s.delegate.deleted.back(), " ");

    // Setting the string directly does not go through the delegate, so the count below stays at
    // the two deletions asked for above.
    s.field->setString("");
    s.field->deleteBackward();  // nothing to delete: the delegate is not asked
    EXPECT_EQ(s.delegate.deleted.size(), 2u);
}

TEST(TextField, InsertingCanBeRefusedLimitedAndEndedByANewline) {
    FieldStage s;
    s.delegate.allowInsert = false;
    s.field->insertText("Dewi");
    EXPECT_EQ(s.field->getString(), "");
    s.delegate.allowInsert = true;

    // The limit counts characters, not bytes: "Dew" takes 3 of 5 and two cakes fill the rest, 11
    // bytes in all. The third cake is dropped whole.
    s.field->setMaxLength(5);
    s.field->insertText("Dew");
    s.field->insertText("\xF0\x9F\x8E\x82\xF0\x9F\x8E\x82\xF0\x9F\x8E\x82");  // three cakes, room for two
    EXPECT_EQ(s.field->getString(), "Dew\xF0\x9F\x8E\x82\xF0\x9F\x8E\x82");
    EXPECT_EQ(s.field->getCharCount(), 5u);
    // Lowering the limit cuts text that is already there. Setting 0 lifts the limit, which the
    // later growth from "De" to "Dewi" depends on.
    s.field->setMaxLength(2);
    EXPECT_EQ(s.field->getString(), "De");
    s.field->setMaxLength(0);

    // Cut off, a stray byte, an overlong slash, a UTF-16 surrogate, beyond U+10FFFF.
    for (const char* bad : {"\xC3", "a\xFF", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        // A new capture for each string keeps the count at one. In the second string even the
        // valid "a" is refused, because bad input is rejected as a whole.
        LogCapture log;
        s.field->insertText(bad);
        EXPECT_EQ(s.field->getString(), "De");
        EXPECT_EQ(log.count("not valid UTF-8"), 1u);
    }

    ASSERT_TRUE(s.field->attachWithIME());
    s.field->insertText("wi\nlagi");  // the newline ends the text and closes the keyboard
    EXPECT_EQ(s.field->getString(), "Dewi");
    EXPECT_FALSE(s.field->isAttachedWithIME());
    // The delegate sees the text as it was typed, including the part after the newline that never
    // reaches the field.
    EXPECT_EQ(s.delegate.inserted.back(), "wi\nlagi");
    EXPECT_EQ(s.delegate.detaches, 1);
}

TEST(TextField, KeyboardAttachesThroughTheInputDispatcher) {
    FieldStage s;
    ASSERT_TRUE(s.field->attachWithIME());
    EXPECT_EQ(input().getTextInput(), s.field);
    EXPECT_TRUE(Surface::shared().isKeyboardOpen());
    // The second call is turned down before the delegate is asked, so its count stays at 1.
    EXPECT_FALSE(s.field->attachWithIME());  // already attached
    EXPECT_EQ(s.delegate.attaches, 1);

    s.stage.driver.type("Sari");
    s.stage.driver.deleteBackward();
    EXPECT_EQ(s.field->getString(), "Sar");

    // A refusal leaves the keyboard with the field; only an agreed detach clears the dispatcher
    // and closes the keyboard.
    s.delegate.allowDetach = false;
    EXPECT_FALSE(s.field->detachWithIME());
    EXPECT_TRUE(s.field->isAttachedWithIME());
    s.delegate.allowDetach = true;
    EXPECT_TRUE(s.field->detachWithIME());
    EXPECT_EQ(input().getTextInput(), nullptr);
    EXPECT_FALSE(Surface::shared().isKeyboardOpen());
    // With no field attached the typed letter goes nowhere, and the string stays as it was.
    s.stage.driver.type("x");
    EXPECT_EQ(s.field->getString(), "Sar");

    s.delegate.allowAttach = false;
    EXPECT_FALSE(s.field->attachWithIME());
    EXPECT_EQ(input().getTextInput(), nullptr);
}

TEST(TextField, AnotherFieldOrLeavingTheSceneTakesTheKeyboardAway) {
    FieldStage s;
    RecordingDelegate otherDelegate;
    TextField* other = TextField::create("__ __ ____", kFont, 24);
    other->setDelegate(&otherDelegate);
    s.stage.scene->addChild(other);

    s.field->attachWithIME();
    // Attaching the second field detaches the first without a call to its detachWithIME.
    other->attachWithIME();
    EXPECT_FALSE(s.field->isAttachedWithIME());
    EXPECT_EQ(s.delegate.detaches, 1);  // told after the fact
    EXPECT_EQ(input().getTextInput(), other);

    other->removeFromParent();  // leaves the scene: gives the keyboard back
    EXPECT_EQ(input().getTextInput(), nullptr);
    EXPECT_EQ(otherDelegate.detaches, 1);

    TextField* loose = TextField::create("", kFont, 24);  // in no scene
    ASSERT_TRUE(loose->attachWithIME());
    s.stage.driver.step();  // the pool drains: destroyed while attached
    EXPECT_EQ(input().getTextInput(), nullptr);
    // Typing once more after the field is destroyed shows that the dispatcher no longer tries to
    // reach it.
    s.stage.driver.type("no one listens");
}

TEST(TextField, ShowsThePlaceholderOnlyWhileEmpty) {
    FieldStage s;
    // Taken while the field is empty, so this is the placeholder's size. The placeholder never
    // counts as text: the string and the character count stay empty.
    const Size placeholderSize = s.field->getContentSize();
    EXPECT_TRUE(s.field->isShowingPlaceholder());
    EXPECT_GT(placeholderSize.width, 0);
    EXPECT_EQ(s.field->getString(), "");
    EXPECT_EQ(s.field->getCharCount(), 0u);

    s.field->insertText("W");
    EXPECT_FALSE(s.field->isShowingPlaceholder());
    EXPECT_LT(s.field->getContentSize().width, placeholderSize.width);
    s.field->deleteBackward();
    EXPECT_EQ(s.field->getContentSize(), placeholderSize);

    s.field->setPlaceHolder("");
    EXPECT_EQ(s.field->getContentSize(), Size(0, 0));
    s.field->insertText("");  // nothing typed: nothing asked
    // The single entry is the "W" from above; the empty insert added none.
    EXPECT_TRUE(s.delegate.inserted.size() == 1u);
}

TEST(TextField, DrawsTextInItsColourAndThePlaceholderInThePlaceholderColour) {
    // This stage draws, unlike FieldStage, because the test reads pixels. Placeholder and typed
    // text are the same string, so only the colour can tell them apart.
    Stage stage(200, 60);
    TextField* field = TextField::create("HHHH", kFont, 32);
    field->setPosition(100, 30);
    field->setColor(Color3B(255, 0, 0));
    field->setPlaceholderColor(Color3B(0, 0, 255));
    stage.scene->addChild(field);

    auto litColours = [&](const Image& frame) {
        int red = 0, blue = 0;
        for (int y = 0; y < frame.getHeight(); ++y)
            for (int x = 0; x < frame.getWidth(); ++x) {
                const Color4B c = frame.getPixel(x, y);
                // Each comparison adds 0 or 1. Any strength of pure red or blue counts, so the dim
                // edges of smoothed letters are included, while a pixel with both or neither
                // counts for neither.
                red += c.r > 0 && c.b == 0;
                blue += c.b > 0 && c.r == 0;
            }
        return std::pair<int, int>(red, blue);
    };
    const auto placeholder = litColours(stage.driver.screenshot());
    EXPECT_EQ(placeholder.first, 0);
    EXPECT_GT(placeholder.second, 100);

    field->insertText("HHHH");
    const auto typed = litColours(stage.driver.screenshot());
    EXPECT_GT(typed.first, 100);
    EXPECT_EQ(typed.second, 0);
}

}  // namespace
}  // namespace vesu
