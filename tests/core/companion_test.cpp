/*
 * Checks the bug-report text: a fixed heading, lines for the version, game window and opening
 * place, a blank line, then the user's text, with every line ended by CR LF. A line break inside a
 * field becomes one blank. The user's line ends become CR LF, trailing ones go, and text with
 * nothing left gives a fixed phrase. GameWindowLine gives the title when a window was found, a
 * fixed phrase for an empty title, and kNoGameWindowText otherwise.
 */
#include "app/companion.h"

#include <gtest/gtest.h>

#include <string>

TEST(BugReport, TextHasTheFieldsThenTheUsersTextAllInWindowsLines) {
    const BugReportFields fields{"3.7", "Glimmerix - Pogo", "hlpmenu", "The hint arrow stayed on one ball.\r\nThen it froze."};
    EXPECT_EQ(BugReportText(fields),
              "Ravok Tarvo bug report\r\n"
              "Version: 3.7\r\n"
              "Game window: Glimmerix - Pogo\r\n"
              "Opened from: hlpmenu\r\n"
              "\r\n"
              "What happened:\r\n"
              "The hint arrow stayed on one ball.\r\n"
              "Then it froze.\r\n");
}

TEST(BugReport, UsersLineEndsBecomeCrLfAndTrailingOnesGo) {
    struct Case {
        std::string written;
        std::string saved;
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\n\r\nb", "a\r\n\r\nb"},  // an empty line inside stays
        {"a\n\rb", "a\r\n\r\nb"},      // LF then CR are two line ends
        {"a\r\n\n\r", "a"},
        {"", "(nothing written)"},
        {"\r\n\r\n", "(nothing written)"},
        {"  indented\ttext ", "  indented\ttext "},
    };
    const std::string head =
        "Ravok Tarvo bug report\r\nVersion: 3.7\r\nGame window: w\r\nOpened from: s\r\n\r\nWhat happened:\r\n";
    // Each CR LF, lone LF or lone CR counts as one line end, so "a\r\n\n\r" ends in three, all
    // dropped, leaving "a"; text made only of line ends counts as nothing written.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.written << '"');
        EXPECT_EQ(BugReportText({"3.7", "w", "s", c.written}), head + c.saved + "\r\n");
    }
}

// The trailing LF of the version becomes a trailing blank rather than being dropped, and a CR LF
// pair gives a single blank.
TEST(BugReport, ALineBreakInAFieldBecomesOneBlank) {
    const std::string text = BugReportText({"3.7\n", "Glimmerix\r\n- Pogo\r- Chrome", "hlp\nmenu", "x"});
    EXPECT_NE(text.find("Version: 3.7 \r\nGame window: Glimmerix - Pogo - Chrome\r\nOpened from: hlp menu\r\n"),
              std::string::npos)
        << text;
}

TEST(BugReport, GameWindowLine) {
    EXPECT_EQ(GameWindowLine(true, "Glimmerix - Pogo - Google Chrome"), "Glimmerix - Pogo - Google Chrome");
    EXPECT_EQ(GameWindowLine(true, ""), "a game window without a title");
    // Without a window the title passed in plays no part.
    EXPECT_EQ(GameWindowLine(false, "ignored"), kNoGameWindowText);
    EXPECT_STREQ(kNoGameWindowText, "no game window found");
}
