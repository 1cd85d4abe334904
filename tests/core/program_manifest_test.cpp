// The program's manifest, res/RavokTarvo.exe.manifest: a slip in it shows only on Windows, where
// the program then fails to start ("side-by-side configuration is incorrect") or runs without the
// rights, the control styles or the real screen resolution that it counts on.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the file as raw bytes, so CRLF line ends stay in the text that the tag scan sees; a file
// that can't be opened reads as an empty string.
std::string ReadManifest() {
    std::ifstream in(TARVO_SOURCE_DIR "/res/RavokTarvo.exe.manifest", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// name is the element name without a leading '/', while text keeps the '/' so that callers can
// tell closing and self-closing tags apart.
struct Tag {
    std::string name, text;  // text: everything between '<' and '>'
    size_t end;              // just after the '>'
};

// The tags in order, without the declaration and the comments.
std::vector<Tag> Tags(const std::string& xml) {
    std::vector<Tag> tags;
    for (size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at)) {
        // Skips a comment: at moves to its "-->", and the next search for '<' starts from there;
        // an unterminated comment ends the scan.
        if (xml.compare(at, 4, "<!--") == 0) {
            at = xml.find("-->", at);
            if (at == std::string::npos) break;
            continue;
        }
        const size_t end = xml.find('>', at);
        // A '<' with no '>' after it ends the scan, keeping the tags found so far.
        if (end == std::string::npos) break;
        std::string text = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        // Tags starting with '?' (the XML declaration) are dropped.
        if (text.starts_with("?")) continue;
        const size_t from = text.starts_with("/") ? 1 : 0;
        // The name runs from after an optional '/' to the first blank or '/': "/dpiAware" gives
        // "dpiAware", "br/" gives "br", and a name with no delimiter takes the rest of the text.
        tags.push_back({text.substr(from, text.find_first_of(" \t\r\n/", from) - from), text, end + 1});
    }
    return tags;
}

std::string Attribute(const Tag& tag, const std::string& name) {
    // Only finds an attribute that a space comes before and whose value is in double quotes; one
    // after a tab or newline reads as "(none)".
    const size_t at = tag.text.find(" " + name + "=\"");
    if (at == std::string::npos) return "(none)";
    // Skips the leading space, the '=' and the opening quote: for ` level="x"` from lands on x.
    const size_t from = at + name.size() + 3;
    return tag.text.substr(from, tag.text.find('"', from) - from);
}

// Keeps a stack of open names: each closing tag must match the top, and tags whose text ends in
// '/' close themselves and are never pushed.
TEST(ProgramManifest, IsWellFormed) {
    const std::string xml = ReadManifest();
    ASSERT_TRUE(xml.starts_with("<?xml version=\"1.0\""));
    std::vector<std::string> open;
    for (const Tag& tag : Tags(xml)) {
        if (tag.text.starts_with("/")) {
            ASSERT_FALSE(open.empty()) << "</" << tag.name << "> closes nothing";
            ASSERT_EQ(open.back(), tag.name);
            open.pop_back();
        } else if (!tag.text.ends_with("/")) {
            open.push_back(tag.name);
        }
    }
    EXPECT_TRUE(open.empty()) << "<" << open.back() << "> is not closed";
}

TEST(ProgramManifest, AsksForAdministratorRightsCommonControls6ResolutionAwarenessAndTheSystems) {
    const std::string xml = ReadManifest();
    const std::vector<Tag> tags = Tags(xml);
    // Each of these three elements must appear exactly once, checked after the loop.
    int levels = 0, controls = 0, dpiAware = 0;
    std::set<std::string> systems;
    for (const Tag& tag : tags) {
        if (tag.name == "requestedExecutionLevel") {
            ++levels;
            EXPECT_EQ(Attribute(tag, "level"), "requireAdministrator");
            EXPECT_EQ(Attribute(tag, "uiAccess"), "false");
        } else if (tag.name == "assemblyIdentity" && Attribute(tag, "name") == "Microsoft.Windows.Common-Controls") {
            ++controls;
            EXPECT_EQ(Attribute(tag, "version"), "6.0.0.0");
            EXPECT_EQ(Attribute(tag, "publicKeyToken"), "6595b64144ccf1df");
            // Both the 32-bit program and the 64-bit test build.
            EXPECT_EQ(Attribute(tag, "processorArchitecture"), "*");
        } else if (tag.name == "dpiAware" && !tag.text.starts_with("/")) {
            ++dpiAware;
            // The text between <dpiAware> and the next '<' must be exactly "true", with no
            // surrounding whitespace.
            EXPECT_EQ(xml.substr(tag.end, xml.find('<', tag.end) - tag.end), "true");
        } else if (tag.name == "supportedOS") {
            // A set, so a repeated entry collapses into one; a missing or extra Id still fails the
            // comparison below.
            systems.insert(Attribute(tag, "Id"));
        }
    }
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(controls, 1);
    EXPECT_EQ(dpiAware, 1);
    const std::set<std::string> expected = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10
    };
    EXPECT_EQ(systems, expected);
}

}  // namespace
