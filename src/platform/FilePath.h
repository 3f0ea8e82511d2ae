#pragma once
// Pure path algorithms over "/"-separated Linux paths, where "/" plays the part of both the
// backslash and "drive + backslash". Nothing here touches the file system except FullPath's
// reading of the working directory for a relative path.

#include <string>
#include <string_view>

// The working directory; empty when it cannot be read (it was deleted, or is out of reach).
std::string WorkingDirectory();

// The lexical absolute form of path, as _fullpath gives it: a relative path is taken from the
// working directory (the root when there is none), "." and ".." are resolved by name only (no
// symbolic link is followed, ".." at the root stays at the root), repeated separators collapse, and
// a trailing separator is kept. Never cut short, whatever the length. An empty path gives the
// working directory.
std::string FullPath(std::string_view path);

// FullPath over an explicit base folder (absolute), for callers and tests that must not depend
// on the working directory.
std::string FullPath(std::string_view path, std::string_view baseDirectory);

// A path split after its last separator: directory keeps its trailing "/", name is the rest
// (empty when the path ends in "/"). A path without a separator has an empty directory.
struct SplitFilePath {
    std::string directory;
    std::string name;
};
SplitFilePath SplitPath(std::string_view path);

// The directory of a file's full path with a trailing "/" and without the file name.
std::string DirectoryOf(std::string_view path);

// What the shell shows as the name of the last component of path: the component as it stands,
// made valid UTF-8; "/" for the root.
std::string ShellDisplayName(std::string_view path);

// The full path of a file built from display names: the root, then each folder's display name
// followed by "/", then the display name of the full path.
std::string DisplayPath(std::string_view path);
