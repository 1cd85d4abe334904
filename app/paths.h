// File names resolved against the program's directory. Portable: the parts of a path are split and
// joined as the C runtime's _splitpath and _makepath do, within the platform's sizes for each part.
#pragma once

#include <string>
#include <string_view>

// The four parts of a path, as _splitpath gives them: the drive ("C:" when the second character
// is a colon), the directory up to and including the last "\" or "/", the file name up to the
// last dot after that, and the extension from that dot.
struct PathParts {
    std::string drive, dir, fname, ext;
};

// The platform's sizes of the parts, terminating NUL included (_MAX_DRIVE, _MAX_DIR, _MAX_FNAME,
// _MAX_EXT).
constexpr size_t kMaxDrive = 3;
constexpr size_t kMaxDir = 256;
constexpr size_t kMaxFname = 256;
constexpr size_t kMaxExt = 256;

// Splits like _splitpath. False, with *parts cleared, when a part does not fit its size.
bool SplitPath(std::string_view path, PathParts* parts);

// Joins like _makepath: the drive's letter and ":", the directory (with a "\" added when it ends in
// no separator), the file name, the extension (with a "." added when it has none).
std::string JoinPath(const PathParts& parts);

// path (NUL-terminated, not empty) resolved against base: a path with a drive comes back unchanged;
// any other is joined to base, whose "/" become "\" and whose runs of "\" become one (a leading
// "\\" too), with a "\" between them. Only base is normalised: "C:\Tool" with "\x.wav" gives
// "C:\Tool\\x.wav". Gives "" (nothing to open) for a null path, and when a part of base or path, or
// the joined directory, does not fit the platform's size for it.
std::string MakeFullPath(std::string base, const char* path);
