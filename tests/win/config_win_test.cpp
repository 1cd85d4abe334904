#include "app/config_win.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "app/ini_file.h"
#include "app/paths.h"
#include "app/settings.h"
#include "tests/process_state.h"
#include "tests/settings_expect.h"
#include "tests/win/files.h"

namespace {

std::string TempIniPath(const std::string& name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + "tarvo_" + std::to_string(GetCurrentProcessId()) + "_" + name + ".ini";
}

// A CConfig on a file of the test's own.
CConfig ConfigAt(const std::string& path) {
    CConfig config;
    lstrcpynA(config.m_iniPath, path.c_str(), MAX_PATH);
    return config;
}

SettingValues SomeValues() {
    SettingValues v = DefaultSettingValues();
    v.playSpeed = 9, v.alwaysHint = 0, v.minimizeToTray = 1, v.alwaysPlayAgain = 1, v.playTime = 3;
    v.playSoundOnStart = 1, v.soundFile = "C:\\My Sounds\\start up.wav", v.playForGapShots = 1;
    return v;
}

// Removes the file when the test ends, passed or not.
struct FileRemover {
    std::string path;
    ~FileRemover() { DeleteFileA(path.c_str()); }
};

// The loads change the process-wide settings: each test leaves them as at start-up.
class ConfigWin : public testing::Test {
protected:
    void TearDown() override { ResetProcessState(); }
};

}  // namespace

TEST_F(ConfigWin, TheSettingsFileLiesBesideTheExecutable) {
    char exe[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, exe, MAX_PATH), 0u);
    const std::string directory = GetAppDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_NE(directory.back(), '\\');
    const std::string exeName = std::string(exe).substr(directory.size() + 1);
    EXPECT_EQ(directory + "\\" + exeName, exe);
    EXPECT_EQ(exeName.find('\\'), std::string::npos);
    EXPECT_EQ(std::string(CConfig().m_iniPath), directory + "\\Glimmerix.ini");
}

TEST_F(ConfigWin, LoadSettingsThroughTheRealFile) {
    const CConfig config;
    FileRemover remover{config.m_iniPath};
    ASSERT_FALSE(FileExists(config.m_iniPath)) << "a settings file is already there";

    // No file: the defaults, and loading makes no file.
    ApplySettingValues(SomeValues());
    LoadSettings(CConfig());
    EXPECT_EQ(PlaySpeed, 2);
    EXPECT_EQ(SoundFile, "Glimmerix.wav");
    EXPECT_FALSE(FileExists(config.m_iniPath));

    ASSERT_TRUE(WriteFileText(config.m_iniPath,
                              "[SPEED]\r\nPlaySpeed:=11\r\n[AUTO-PLAY]\r\nAlwaysPlayAgain:=0\r\nPlayTime:=3\r\n"
                              "[GAME]\r\nfruits=5\r\n[SOUND]\r\nSoundFile:=\r\n"));
    LoadSettings(CConfig());
    EXPECT_EQ(PlaySpeed, 2);
    EXPECT_EQ(AlwaysPlayAgain, 1);
    EXPECT_EQ(PlayTime, 3);
    EXPECT_EQ(PlayForFruits, 1);
    EXPECT_EQ(SoundFile, "");
    EXPECT_EQ(AlwaysHint, 1);
}

TEST_F(ConfigWin, RoundTripsThroughTheProfileFunctions) {
    const std::string platformFile = TempIniPath("platform");
    const std::string portableFile = TempIniPath("portable");
    FileRemover removePlatform{platformFile}, removePortable{portableFile};
    DeleteFileA(platformFile.c_str());
    DeleteFileA(portableFile.c_str());

    CConfig platform = ConfigAt(platformFile);
    WriteSettingValues(platform, SomeValues());
    ASSERT_TRUE(FileExists(platformFile));
    ExpectSettingsEqual(ReadSettingValues(platform), SomeValues());
    // Our reader reads what the platform wrote ...
    ExpectSettingsEqual(ReadSettingValues(IniFileStore(platformFile)), SomeValues());

    // ... and the platform reads what our writer wrote.
    IniFileStore portable(portableFile);
    WriteSettingValues(portable, SomeValues());
    ExpectSettingsEqual(ReadSettingValues(ConfigAt(portableFile)), SomeValues());

    // A second write of one key changes only that key.
    platform.WriteInt("SPEED", "PlaySpeed:", 4);
    SettingValues expected = SomeValues();
    expected.playSpeed = 4;
    ExpectSettingsEqual(ReadSettingValues(IniFileStore(platformFile)), expected);
}

TEST_F(ConfigWin, OurReaderReadsHandEditedFilesAsThePlatformDoes) {
    // Numbers, blanks, signs, prefixes, junk, quotes, wrap-around and the platform's 29-character cut.
    const std::string longNumber(35, '9');
    const char* speeds[] = {"7", "  7  ", "-3",    "+4", "0x10", "0o17", "0b11",       "12abc",      "abc",
                            "",  "'5'",   "\"9\"", "'5", "- 5",  "\t8",  "4294967295", "4294967297", longNumber.c_str()};
    const char* sounds[] = {"Glimmerix.wav", " spaced name.wav ", "'quoted'", "\"double\"", "\"open", "", "a=b", "x'"};
    struct Layout {
        const char* name;
        std::string (*make)(const std::string& speed, const std::string& sound);
    } layouts[] = {
        {"plain", [](const std::string& s,
                     const std::string& f) { return "[SPEED]\r\nPlaySpeed:=" + s + "\r\n[SOUND]\r\nSoundFile:=" + f + "\r\n"; }},
        {"LF, odd spacing and letter case",
         [](const std::string& s, const std::string& f) {
             return "  [speed]\n\tplayspeed:  =  " + s + "\n\n[Sound]\nSOUNDFILE: = " + f + "\n";
         }},
        {"comments, stray entries, duplicates",
         [](const std::string& s, const std::string& f) {
             return "; top\r\nPlaySpeed:=1\r\n[SPEED]\r\n;PlaySpeed:=3\r\nPlaySpeed\r\nPlaySpeed:=" + s +
                    "\r\nPlaySpeed:=8\r\n[SOUND]\r\nSoundFile:=" + f + "\r\nSoundFile:=other.wav\r\n[SPEED]\r\nPlaySpeed:=5\r\n";
         }},
        {"keys in the wrong section, no final line break",
         [](const std::string& s, const std::string& f) {
             return "[GENERAL]\r\nPlaySpeed:=1\r\n[SOUND]\r\nSoundFile:=" + f + "\r\n[SPEED]\r\nPlaySpeed:=" + s;
         }},
    };
    const size_t nSpeeds = std::size(speeds), nSounds = std::size(sounds);
    int n = 0;
    for (const Layout& layout : layouts) {
        // Every value once in each layout, the sound names paired with the speeds in turn.
        for (size_t i = 0; i < nSpeeds; ++i) {
            const char* speed = speeds[i];
            const char* sound = sounds[(i + n) % nSounds];
            SCOPED_TRACE(testing::Message() << layout.name << ", PlaySpeed \"" << speed << "\", SoundFile \"" << sound << "\"");
            // A file of its own for each case: the platform caches files it has read.
            const std::string path = TempIniPath("hand" + std::to_string(n++));
            FileRemover remover{path};
            ASSERT_TRUE(WriteFileText(path, layout.make(speed, sound)));
            const CConfig platform = ConfigAt(path);
            const IniFileStore portable(path);
            for (const SettingKey& key : SettingKeys) {
                SCOPED_TRACE(key.key);
                EXPECT_EQ(portable.GetString(key.section, key.key, "<default>"),
                          platform.GetString(key.section, key.key, "<default>"));
                EXPECT_EQ(portable.GetInt(key.section, key.key, 77), platform.GetInt(key.section, key.key, 77));
            }
        }
    }
}

TEST_F(ConfigWin, WithoutAFilePathNothingIsReadOrWritten) {
    CConfig config;
    config.m_iniPath[0] = '\0';
    config.WriteString("TarvoNoPath", "PlaySpeed:", "7");
    EXPECT_EQ(config.GetInt("TarvoNoPath", "PlaySpeed:", 2), 2);
    EXPECT_EQ(config.GetString("TarvoNoPath", "PlaySpeed:", "none"), "none");
    // Nothing went to the files a bare name would reach in the Windows directory.
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    EXPECT_FALSE(FileExists(std::string(windows) + "\\Glimmerix.ini"));
    EXPECT_EQ(GetPrivateProfileIntA("TarvoNoPath", "PlaySpeed:", 0, "win.ini"), 0u);
}

TEST_F(ConfigWin, PlaySoundFileReturnsAtOnce) {
    // No sound device here: the call must neither block nor fail loudly, for a missing file too.
    const DWORD start = GetTickCount();
    PlaySoundFile("no such sound.wav");
    PlaySoundFile("");
    EXPECT_LT(GetTickCount() - start, 5000u);
}
