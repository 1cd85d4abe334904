// The program itself, started as the user starts it, watched and driven from outside: its status
// lines read from the screen, its buttons clicked.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/win/program_process.h"

namespace {

// Quiet settings: no start-up sound, not on top of the tests' other windows.
constexpr const char* kQuietIni =
    "[SPEED]\r\nPlaySpeed:=5\r\n"
    "[GENERAL]\r\nAlwaysHint:=0\r\nMinimizeToTray:=0\r\nAlwaysOnTop:=0\r\n"
    "[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=6\r\n"
    "[SOUND]\r\nPlaySoundOnStart2:=0\r\nSoundFile:=\r\n"
    "[GAME]\r\nfruits=0\r\ngapshot=0\r\n";

TEST(ProgramE2E, StartsWithNoGamesAndClosesPromptly) {
    if (!ProgramAvailable()) GTEST_SKIP() << "this build has no program to start";
    Program program(kQuietIni);
    ASSERT_NE(program.window(), nullptr);
    char title[64] = {};
    ::GetWindowTextA(program.window(), title, sizeof(title));
    EXPECT_STREQ(title, "Ravok Tarvo 3.7 - Pogo version");
    EXPECT_TRUE(program.WaitForStatus(2, "Games: 0")) << program.Status(2).value_or("(unreadable)");
    EXPECT_FALSE(program.Playing());
    const auto code = program.Close();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
}

}  // namespace
