/*
 * Checks how the text of an input script becomes a list of timed events, and how bad scripts are
 * refused. A good script is parsed and its events are compared by kind, time and arguments. A bad
 * one must return false, name the line and leave no events behind. The parser carries state from
 * line to line, namely the time of the previous event and the fingers that are down, so many
 * expected results depend on the lines before them. Most refusals share one parameterised test
 * that puts a single bad line into the same short script.
 */
#include "desktop/InputScript.h"

#include <gtest/gtest.h>

using vesu::desktop::InputScript;
using vesu::desktop::ScriptEvent;
using Kind = ScriptEvent::Kind;

TEST(InputScript, ReadsEveryCommandWithAbsoluteAndRelativeTimes) {
    InputScript script;
    // The doubled backslashes reach the parser as single ones, so the script itself contains the
    // escapes \n, \t and \\. The move line also has leading blanks and a carriage return before
    // its newline, which must not matter.
    ASSERT_TRUE(script.parse("# a comment\n"
                             "\n"
                             "0.5 touch begin 0 10 20.5\n"
                             "  +0.25   touch move 0 -3 40\r\n"
                             "1 touch begin 7 100 200\n"
                             "1 touch cancel 7 101 201\n"
                             "+0 touch end 0 11 21\n"
                             "2 back\n"
                             "2 menu\n"
                             "2.5 text Halo  dunia\\n\\t\\\\ \xC3\xA9\n"
                             "2.5 delete\n"
                             "3 screenshot shots/page-1.png\n"
                             "4 quit\n"
                             "   # trailing comment\n"))
        << script.getError();
    const auto& events = script.getEvents();
    // Fourteen lines go in; the two comments and the blank line make no events.
    ASSERT_EQ(events.size(), 11u);

    EXPECT_EQ(events[0].kind, Kind::TouchBegin);
    EXPECT_DOUBLE_EQ(events[0].time, 0.5);
    EXPECT_EQ(events[0].finger, 0);
    EXPECT_FLOAT_EQ(events[0].x, 10.0f);
    EXPECT_FLOAT_EQ(events[0].y, 20.5f);
    EXPECT_EQ(events[0].line, 3);

    EXPECT_EQ(events[1].kind, Kind::TouchMove);
    // 0.5 from the event before plus 0.25.
    EXPECT_DOUBLE_EQ(events[1].time, 0.75);
    EXPECT_FLOAT_EQ(events[1].x, -3.0f);
    EXPECT_EQ(events[1].line, 4);

    // Finger 7 begins while finger 0 is still down, so each finger has to be followed separately.
    EXPECT_EQ(events[2].finger, 7);
    EXPECT_EQ(events[3].kind, Kind::TouchCancel);
    EXPECT_EQ(events[4].kind, Kind::TouchEnd);
    // "+0" counts from the event just before, the cancel of finger 7 at 1 s, and not from finger
    // 0's own last move at 0.75 s.
    EXPECT_DOUBLE_EQ(events[4].time, 1.0);
    EXPECT_EQ(events[5].kind, Kind::Back);
    EXPECT_EQ(events[6].kind, Kind::Menu);
    EXPECT_EQ(events[7].kind, Kind::Text);
    // The two blanks between the words are kept, the escapes are resolved, and the two bytes of
    // the UTF-8 letter pass through unchanged.
    EXPECT_EQ(events[7].text, "Halo  dunia\n\t\\ \xC3\xA9");
    EXPECT_EQ(events[8].kind, Kind::DeleteBackward);
    EXPECT_EQ(events[9].kind, Kind::Screenshot);
    EXPECT_EQ(events[9].text, "shots/page-1.png");
    EXPECT_EQ(events[10].kind, Kind::Quit);
    // The duration is the time of the last event.
    EXPECT_DOUBLE_EQ(script.getDuration(), 4.0);
}

TEST(InputScript, ReadsTheHostDialogLines) {
    InputScript script;
    ASSERT_TRUE(script.parse("1 drop /tmp/photo.png\n2 answer again\n3 date 7 8 2019\n")) << script.getError();
    const auto& events = script.getEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::Drop);
    EXPECT_EQ(events[0].text, "/tmp/photo.png");
    EXPECT_EQ(events[1].kind, Kind::Answer);
    EXPECT_EQ(events[1].text, "again");
    EXPECT_EQ(events[2].kind, Kind::Date);
    // The order is day, month, year, so "7 8 2019" is the seventh of August.
    EXPECT_EQ(events[2].day, 7);
    EXPECT_EQ(events[2].month, 8);
    EXPECT_EQ(events[2].year, 2019);
}

TEST(InputScript, AFingerMayBeginAgainAfterItEnded) {
    InputScript script;
    // Equal times are allowed; what counts for the finger is the order of the lines.
    EXPECT_TRUE(script.parse("0 touch begin 1 0 0\n0 touch end 1 0 0\n0 touch begin 1 5 5\n0 touch end 1 5 5\n"))
        << script.getError();
    EXPECT_EQ(script.getEvents().size(), 4u);
}

TEST(InputScript, AnEmptyScriptHasNoEvents) {
    InputScript script;
    EXPECT_TRUE(script.parse("# nothing but comments\n\n"));
    EXPECT_TRUE(script.isEmpty());
    EXPECT_DOUBLE_EQ(script.getDuration(), 0.0);
}

// One refused line for the table below. The name becomes part of the test's name, so it must be
// unique and made of letters and digits.
struct BadLine {
    const char* name;
    const char* badLine;
    const char* message;  // part of the error
};

// GoogleTest finds this by its name and parameter type, and uses it to show the bad line when a
// case fails.
void PrintTo(const BadLine& bad, std::ostream* out) { *out << '"' << bad.badLine << '"'; }

class InputScriptBadLine : public testing::TestWithParam<BadLine> {};

// Each bad line comes after a comment and two good lines, so the line
// number also shows that comments and blank lines are counted.
TEST_P(InputScriptBadLine, IsRefusedWithItsLineNumber) {
    const BadLine& bad = GetParam();
    // The cases rely on these lines: finger 3 is down, finger 4 is not, and the last time is 2.
    // Changing any of this changes which error a case meets. The bad line is the fifth, after a
    // blank one.
    std::string text = std::string("# start\n1 touch begin 3 5 5\n\n2 back\n") + bad.badLine + "\n9 quit\n";
    InputScript script;
    EXPECT_FALSE(script.parse(text));
    EXPECT_EQ(script.getErrorLine(), 5);
    // rfind from position 0 can match at the very start and nowhere else, so this tests the
    // prefix.
    EXPECT_EQ(script.getError().rfind("line 5: ", 0), 0u) << script.getError();
    EXPECT_NE(script.getError().find(bad.message), std::string::npos) << script.getError();
    // The two good lines before the bad one must not remain as events.
    EXPECT_TRUE(script.getEvents().empty());
}

// Apart from the cases about time, the lines start at 3, later than the 2 before them, so the time
// is accepted and the fault under test is the one reported. The function at the end names each
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLine,
    testing::Values(BadLine{"NotATime", "soon back", "'soon' is not a time"},
                    BadLine{"NegativeTime", "-1 back", "'-1' is not a time"},
                    BadLine{"PlusWithoutNumber", "+ back", "'+' is not a time"},
                    BadLine{"NegativeRelativeTime", "+-1 back", "is not a time"},
                    BadLine{"InfiniteTime", "inf back", "is not a time"},
                    BadLine{"TimeGoesBack", "1.5 back", "time 1.5 is before the previous event's 2"},
                    BadLine{"TimeWithoutCommand", "3", "needs a command"},
                    BadLine{"UnknownCommand", "3 jump", "unknown command 'jump'"},
                    BadLine{"TouchTooShort", "3 touch move 3 5", "touch needs"},
                    BadLine{"TouchTooLong", "3 touch move 3 5 5 5", "touch needs"},
                    BadLine{"UnknownPhase", "3 touch drag 3 5 5", "unknown touch phase 'drag'"},
                    BadLine{"FingerNotANumber", "3 touch move x 5 5", "finger 'x'"},
                    BadLine{"NegativeFinger", "3 touch begin -1 5 5", "finger '-1'"},
                    BadLine{"FractionalFinger", "3 touch move 3.5 5 5", "finger '3.5'"},
                    BadLine{"PositionNotANumber", "3 touch move 3 five 5", "position 'five 5'"},
                    BadLine{"PositionNaN", "3 touch move 3 5 nan", "position '5 nan'"},
                    BadLine{"MoveWhileUp", "3 touch move 4 5 5", "finger 4 moves but is not down"},
                    BadLine{"EndWhileUp", "3 touch end 4 5 5", "finger 4 ends but is not down"},
                    BadLine{"CancelWhileUp", "3 touch cancel 4 5 5", "finger 4 is cancelled but is not down"},
                    BadLine{"BeginWhileDown", "3 touch begin 3 5 5", "finger 3 begins but is already down"},
                    BadLine{"BackWithArgument", "3 back now", "back takes nothing"},
                    BadLine{"QuitWithArgument", "3 quit 0", "quit takes nothing"},
                    BadLine{"ScreenshotWithoutFile", "3 screenshot", "screenshot needs one file"},
                    BadLine{"ScreenshotWithSpaces", "3 screenshot my shot.png", "screenshot needs one file"},
                    BadLine{"EmptyText", "3 text", "text needs something"},
                    BadLine{"BadEscape", "3 text a\\qb", "bad escape"},
                    BadLine{"EscapeAtEnd", "3 text ab\\", "bad escape"},
                    BadLine{"DropWithoutFile", "3 drop", "drop needs one file"},
                    BadLine{"AnswerOfTwoWords", "3 answer record again", "answer needs one word"},
                    BadLine{"DateOfTwoParts", "3 date 12 2019", "date needs DAY MONTH YEAR"},
                    BadLine{"DateMonth13", "3 date 12 13 2019", "date needs DAY MONTH YEAR"},
                    BadLine{"DateNotNumbers", "3 date twelve 5 2019", "date needs DAY MONTH YEAR"}),
    [](const testing::TestParamInfo<BadLine>& info) { return std::string(info.param.name); });

TEST(InputScript, NothingFollowsQuit) {
    InputScript script;
    EXPECT_FALSE(script.parse("1 quit\n# comments may follow\n2 back\n"));
    EXPECT_EQ(script.getError(), "line 3: nothing can follow quit");
}

TEST(InputScript, AMissingFileIsAnErrorNamingIt) {
    InputScript script;
    EXPECT_FALSE(script.parseFile("/nonexistent/folder/run.script"));
    EXPECT_NE(script.getError().find("/nonexistent/folder/run.script"), std::string::npos);
}

TEST(InputScript, AFolderIsNotAScript) {
    InputScript script;
    EXPECT_FALSE(script.parseFile("/tmp"));
    // Opening a folder as a file may succeed on some systems, so the refusal has to cover reading
    // as well. The message has the path and no line number.
    EXPECT_EQ(script.getError(), "/tmp: cannot be read");
    EXPECT_TRUE(script.getEvents().empty());
}

#ifdef VESU_SOURCE_DIR
TEST(InputScript, TheDocumentedExampleIsAValidScript) {
    InputScript script;
    // The path is joined from two string literals, so VESU_SOURCE_DIR has to be defined with its
    // quotes.
    ASSERT_TRUE(script.parseFile(VESU_SOURCE_DIR "/docs/example.script")) << script.getError();
    EXPECT_EQ(script.getEvents().back().kind, Kind::Quit);
}
#endif
