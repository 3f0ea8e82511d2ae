#include "cli/LongOptions.h"

#include "cli/CModeRunner.h"
#include "cli/ManagementCommands.h"
#include "cli/ScreenshotOption.h"
#include "cli/TreeListing.h"
#include "cli/VersionReport.h"

#include <sstream>
#include <string_view>

namespace {

// An option that writes to streams, run on the C streams: what it writes goes out whole.
template <auto Run>
int OnFiles(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    std::ostringstream outText;
    std::ostringstream errText;
    const int exitCode = Run(args, outText, errText);
    // A view, not a copy: a listing's text runs to megabytes.
    const std::string_view text = outText.view();
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputs(errText.str().c_str(), err);
    return exitCode;
}

int PrintHelp(const std::vector<std::string>&, std::FILE* out, std::FILE*);

int PrintVersion(const std::vector<std::string>&, std::FILE* out, std::FILE*) {
    std::fprintf(out, "toolshed %s\n", TOOLSHED_VERSION);
    return kExitSuccess;
}

constexpr LongOption kLongOptions[] = {
    {"--help", "", "show this help and exit", PrintHelp},
    {"--version", "", "show the program's version and exit", PrintVersion},
    {"--version-info", "FILE... [--json]", "show the version information of modules",
     OnFiles<RunVersionInfo>},
    {"--list", "[--detailed] [--json]",
     "list the tree as the window shows it (--detailed: each item's detailed page)",
     OnFiles<RunList>},
    {"--screenshot", "FILE.png [--detailed] [--select TEXT] [--size WxH]",
     "write a picture of the window, tree expanded, without a display", RunScreenshot},
    {"--link", "INSTALLATION PLUGIN... [--json]",
     "link plug-ins (or a group by its name) to an installation, and save", OnFiles<RunLink>},
    {"--unlink", "INSTALLATION PLUGIN... [--json]",
     "unlink plug-ins (or a group by its name) from an installation, and save", OnFiles<RunUnlink>},
    {"--select-toolset", "INSTALLATION FAMILY TOOLSET [--json]",
     "make a tool set the one of its instruction-set family, and save", OnFiles<RunSelectToolset>},
    {"--check", "INSTALLATION [--json]", "run the database check of an installation, and save",
     OnFiles<RunCheck>},
};

int PrintHelp(const std::vector<std::string>&, std::FILE* out, std::FILE*) {
    constexpr std::size_t kSynopsisWidth = 32;
    std::fprintf(out, "%s\n\nOptions:\n", UsageText().c_str());
    for (const LongOption& option : kLongOptions) {
        std::string synopsis(option.name);
        if (!option.arguments.empty())
            synopsis.append(" ").append(option.arguments);
        // A synopsis too long for its column puts the summary on a line of its own.
        const std::string gap =
            synopsis.size() > kSynopsisWidth ? "\n" + std::string(kSynopsisWidth + 3, ' ') : " ";
        std::fprintf(out, "  %-*s%s%.*s\n", static_cast<int>(kSynopsisWidth), synopsis.c_str(),
                     gap.c_str(), static_cast<int>(option.summary.size()), option.summary.data());
    }
    return kExitSuccess;
}

} // namespace

std::span<const LongOption> LongOptions() {
    return kLongOptions;
}

std::optional<int> RunLongOption(int argc, const char* const* argv, std::FILE* out,
                                 std::FILE* err) {
    if (argc < 2 || std::string_view(argv[1]).substr(0, 2) != "--")
        return std::nullopt;
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const LongOption& option : kLongOptions) {
        if (option.name == argv[1])
            return option.run(args, out, err);
    }
    std::fprintf(err, "toolshed: unknown option %s\nTry 'toolshed --help'.\n", argv[1]);
    return kExitWrongArgumentCount;
}
