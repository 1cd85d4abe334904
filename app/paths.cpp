/*
 * Splits and joins paths the way the C runtime's _splitpath and _makepath do, and MakeFullPath
 * uses both: it normalises base, splits base and path, appends path's directory to base's and
 * joins the result, giving an empty string whenever a part would not fit.
 */
#include "app/paths.h"

#include <algorithm>

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool HasDrive(std::string_view path) {
    return path.size() >= 2 && path[1] == ':';
}

}  // namespace

bool SplitPath(std::string_view path, PathParts* parts) {
    *parts = {};
    PathParts split;
    if (HasDrive(path)) {
        split.drive = path.substr(0, 2);
        path.remove_prefix(2);
    }
    const auto lastSeparator = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    // rend minus the found reverse iterator counts the characters up to and including the last
    // separator; with no separator, find_if returns rend, the length is 0 and dir stays empty.
    const size_t dirLength = static_cast<size_t>(path.rend() - lastSeparator);
    split.dir = path.substr(0, dirLength);
    path.remove_prefix(dirLength);
    // With no dot, rfind gives npos, so fname takes the rest and ext stays empty; for "a.b.wav"
    // fname is "a.b" and ext is ".wav".
    const size_t dot = path.rfind('.');
    split.fname = path.substr(0, dot);
    if (dot != std::string_view::npos) split.ext = path.substr(dot);
    if (split.drive.size() >= kMaxDrive || split.dir.size() >= kMaxDir || split.fname.size() >= kMaxFname ||
        split.ext.size() >= kMaxExt)
        return false;
    *parts = std::move(split);
    return true;
}

std::string JoinPath(const PathParts& parts) {
    std::string path;
    if (!parts.drive.empty()) path.append(1, parts.drive[0]).append(":");
    if (!parts.dir.empty()) {
        path.append(parts.dir);
        if (!IsSeparator(parts.dir.back())) path.append("\\");
    }
    path.append(parts.fname);
    if (!parts.ext.empty()) {
        if (parts.ext.front() != '.') path.append(".");
        path.append(parts.ext);
    }
    return path;
}

std::string MakeFullPath(std::string base, const char* path) {
    if (!path) return {};
    // Nothing is split or built for a path with a drive, whatever the length of its parts.
    if (HasDrive(path)) return path;
    std::replace(base.begin(), base.end(), '/', '\\');
    base.append("\\");
    base.erase(std::unique(base.begin(), base.end(), [](char a, char b) { return a == '\\' && b == '\\'; }), base.end());

    PathParts file;
    if (!SplitPath(path, &file)) return {};
    PathParts joined;
    if (!SplitPath(base, &joined)) return {};
    joined.dir += file.dir;
    if (joined.dir.size() >= kMaxDir) return {};
    joined.fname = std::move(file.fname);
    joined.ext = std::move(file.ext);
    return JoinPath(joined);
}
