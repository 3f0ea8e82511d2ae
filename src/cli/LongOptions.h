#pragma once
// Options that start with "--", handled before the command-line modes; no switch of the modes
// starts that way. A new option is one more row of the table in LongOptions.cpp.

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct LongOption {
    std::string_view name;
    // How its arguments are written in the help text; empty when it takes none.
    std::string_view arguments;
    std::string_view summary;
    // Gets the arguments after the option's name; returns the exit code.
    int (*run)(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
};

std::span<const LongOption> LongOptions();

// Runs the long option argv[1] and returns its exit code; nothing when argv[1] is not one.
// An unknown "--" option is an error with exit code 2.
std::optional<int> RunLongOption(int argc, const char* const* argv, std::FILE* out = stdout,
                                 std::FILE* err = stderr);
