#pragma once
// Names of the build-tool registrations below the maker's key, and the conversions between key
// names and directories. A directory's "/" is written as "|" in a key name.

#include "platform/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kMakerKeyPath = "Software\\Halcyon Devices";
inline constexpr std::string_view kBuildToolsKeyName = "Build Tools";
// What a stored selection names a tool set by: its key's path as the installers write it.
inline constexpr std::string_view kSelectionPrefix = "SOFTWARE\\Halcyon Devices\\";

// The text before the first "_" is exactly "LWB": "LWB_|OPT|LWB|" is one, "lwb_|X|" is not.
BOOL IsInstallationKey(std::string_view name);

// The name starts with "ZPX" in any letter case.
BOOL IsFamilyKey(std::string_view name);

// The directory a key name stands for: the text after the first "_" (the whole name without
// one), each "|" as "/", with a trailing "/" unless empty. "CGT_|OPT|TOOLS|GEN|" gives
// "/OPT/TOOLS/GEN/".
std::string KeyNameToDirectory(std::string_view name);

// The key name a tool set in directory has by the installers' convention, the inverse of
// KeyNameToDirectory: "/OPT/TOOLS/GEN/" gives "CGT_|OPT|TOOLS|GEN|".
std::string DirectoryToToolsetKeyName(std::string_view directory);

// Replaces every character of text that equals find ignoring letter case; bytes of multi-byte
// UTF-8 characters never match. Returns how many were replaced; nothing is replaced when find and
// replacement are the same character.
int ReplaceCharNoCase(std::string& text, char find, char replacement);

// Finds the installation key of the nearest directory at or above the directory in key:
// "/opt/lwb/ide/bin/" tries "LWB_|OPT|LWB|IDE|BIN|", "LWB_|OPT|LWB|IDE|", ..., "LWB_|" against
// the upper-case names in installationKeys. On success key becomes that name; otherwise key stays
// as it was and the result is FALSE.
BOOL ResolveInstallationKey(std::string& key, const std::vector<std::string>& installationKeys);

// A stored selection without the maker key's path before the tool set's key name, when it starts
// with that path (in any letter case) and a backslash; other texts as they are.
std::string WithoutMakerKeyPath(std::string_view selection);
