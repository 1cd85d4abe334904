/*
 * Checks path building for the program's files: joining a base directory with a relative path,
 * refusing results whose parts exceed the platform's name sizes, and splitting a path into drive,
 * directory, name and extension and joining it back.
 */
#include "app/paths.h"

#include <gtest/gtest.h>

#include <string>

TEST(Paths, MakeFullPath) {
    struct Case {
        std::string base;
        const char* path;
        std::string expected;
    } cases[] = {
        {"C:\\Games\\Tool", "Glimmerix.wav", "C:\\Games\\Tool\\Glimmerix.wav"},
        {"C:/Games//Tool", "sounds\\a.wav", "C:\\Games\\Tool\\sounds\\a.wav"},
        {"C:\\Games\\Tool", "D:\\Media\\a.wav", "D:\\Media\\a.wav"},
        {"C:\\Games\\Tool", "D:a.wav", "D:a.wav"},                 // a drive, relative to that drive's directory
        {"C:\\Tool", "\\x.wav", "C:\\Tool\\\\x.wav"},              // the seam keeps both backslashes
        {"\\\\server\\share", "x.wav", "\\server\\share\\x.wav"},  // one leading backslash is left
        {"C:\\Tool\\\\\\", "x.wav", "C:\\Tool\\x.wav"},
        {"C:\\Tool\\", "a/b//c.wav", "C:\\Tool\\a/b//c.wav"},  // the path is not normalised
        {"C:", "x.wav", "C:\\x.wav"},
        {"", "x.wav", "\\x.wav"},
        {"C:\\Tool", "noext", "C:\\Tool\\noext"},
        {"C:\\Tool", "a.b.wav", "C:\\Tool\\a.b.wav"},
        {"C:\\Tool", "dir.v2\\sound", "C:\\Tool\\dir.v2\\sound"},
        {"C:\\Tool", "x.", "C:\\Tool\\x."},
        {"C:\\Tool", ".wav", "C:\\Tool\\.wav"},
        {"C:\\Tool", "sub\\", "C:\\Tool\\sub\\"},
    };
    // The base has forward slashes turned into backslashes and runs of separators collapsed,
    // trailing ones included, before a single backslash is added; the path is appended as given,
    // and one that starts with a drive letter replaces the base entirely.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " + " << c.path);
        EXPECT_EQ(MakeFullPath(c.base, c.path), c.expected);
    }
}

TEST(Paths, MakeFullPathRefusesPartsBeyondThePlatformSizes) {
    const std::string name255(255, 'n'), name256(256, 'n');
    const std::string dir254 = "C:\\" + std::string(253, 'd');  // directory "\ddd...\" of 255 after the seam
    struct Case {
        const char* what;
        std::string base, path;
        bool refused;
    } cases[] = {
        {"file name of 255", "C:\\T", name255 + ".wav", false},
        {"file name of 256", "C:\\T", name256 + ".wav", true},
        {"extension of 256", "C:\\T", "a." + name255, true},
        {"joined directory of 255", dir254, "x.wav", false},
        {"joined directory of 256", dir254, "s\\x.wav", true},
        {"base directory too long", "C:\\" + name256, "x.wav", true},
        {"a drive path is not split", "C:\\T", "D:\\" + name256 + "\\" + name256 + ".wav", false},
    };
    // A refused join returns an empty string; a name, extension or directory of 256 characters is
    // refused while 255 is accepted, and a path carrying its own drive is returned without these
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string full = MakeFullPath(c.base, c.path.c_str());
        EXPECT_EQ(full.empty(), c.refused) << full.size();
    }
    // A null path also yields the empty string.
    EXPECT_EQ(MakeFullPath("C:\\T", nullptr), "");
}

TEST(Paths, SplitAndJoinLikeTheRuntime) {
    struct Case {
        const char* path;
        PathParts parts;
    } cases[] = {
        {"C:\\dir\\sub\\name.ext", {"C:", "\\dir\\sub\\", "name", ".ext"}},
        {"rel/dir\\n.a.b", {"", "rel/dir\\", "n.a", ".b"}},
        {"C:", {"C:", "", "", ""}},
        {"x:y", {"x:", "", "y", ""}},
        {"dir.d\\name", {"", "dir.d\\", "name", ""}},
        {"", {"", "", "", ""}},
    };
    // The split keeps the drive with its colon, the directory up to the last slash of either kind,
    // and the extension from the last dot of the name, so joining the parts gives the input back
    // unchanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PathParts parts;
        ASSERT_TRUE(SplitPath(c.path, &parts));
        EXPECT_EQ(parts.drive, c.parts.drive);
        EXPECT_EQ(parts.dir, c.parts.dir);
        EXPECT_EQ(parts.fname, c.parts.fname);
        EXPECT_EQ(parts.ext, c.parts.ext);
        EXPECT_EQ(JoinPath(parts), c.path);
    }
    // The join adds the separator and the dot that a part lacks.
    EXPECT_EQ(JoinPath({"C:", "\\dir", "name", "ext"}), "C:\\dir\\name.ext");
    // Only the drive's first character is kept, with a colon after it.
    EXPECT_EQ(JoinPath({"Cx", "", "name", ""}), "C:name");
}
