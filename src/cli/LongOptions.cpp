/*
 * Dispatches the "--" options through one table. RunLongOption compares argv[1] whole with each
 * row's name and calls that row's run function with the arguments that follow. PrintHelp walks the
 * same table, so the help text and the dispatch list the same options. Options written against
 * std::ostream are wrapped by OnFiles, which puts a small streambuf over the C FILE streams. Their
 * output then goes through the same FILE buffering as the fprintf output of the other options.
 */
#include "cli/LongOptions.h"

#include "cli/CModeRunner.h"
#include "cli/ManagementCommands.h"
#include "cli/ScreenshotOption.h"
#include "cli/TreeListing.h"
#include "cli/VersionReport.h"

#include <ostream>
#include <streambuf>
#include <string_view>

namespace {

// A stream's output handed to a C stream as it comes, in the C stream's buffering: a listing
// runs to megabytes and need not be held whole.
class CFileStreamBuf : public std::streambuf {
public:
    explicit CFileStreamBuf(std::FILE* file) : m_file(file) {}

protected:
    // No put area is ever set up, so every single-character write arrives here. An eof argument is
    // only a request to flush pending output, and a non-eof value reports success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        return std::fputc(c, m_file) == EOF ? traits_type::eof() : c;
    }
    // The count returned is what fwrite accepted, so a short write makes the ostream set badbit.
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        return static_cast<std::streamsize>(
            std::fwrite(text, 1, static_cast<std::size_t>(count), m_file));
    }
    // Runs when the ostream is flushed; an fflush failure is reported as -1.
    int sync() override { return std::fflush(m_file) == 0 ? 0 : -1; }

private:
    std::FILE* m_file;
};

// An option that writes to streams, run on the C streams.
template <auto Run>
int OnFiles(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    // The buffers are declared before the streams, so the streams are destroyed first and never
    // point at a dead buffer.
    CFileStreamBuf outBuffer(out);
    CFileStreamBuf errBuffer(err);
    std::ostream outStream(&outBuffer);
    std::ostream errStream(&errBuffer);
    return Run(args, outStream, errStream);
}

// Declared ahead because the table below names it and its body walks that table.
int PrintHelp(const std::vector<std::string>&, std::FILE* out, std::FILE*);

int PrintVersion(const std::vector<std::string>&, std::FILE* out, std::FILE*) {
    std::fprintf(out, "toolshed %s\n", TOOLSHED_VERSION);
    return kExitSuccess;
}

// Row order is the order of the help listing. Names are compared whole, so an abbreviated option
// is reported as unknown.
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
        // The summary is a string_view with no terminating null, so it is printed with an explicit
        // length.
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
    // Without argv[1], or when it does not start with "--", nothing is returned and the caller
    // goes on to the command-line modes.
    if (argc < 2 || std::string_view(argv[1]).substr(0, 2) != "--")
        return std::nullopt;
    // The program name and the option itself are left out, so each run function sees only its own
    // arguments.
    const std::vector<std::string> args(argv + 2, argv + argc);
    for (const LongOption& option : kLongOptions) {
        if (option.name == argv[1])
            return option.run(args, out, err);
    }
    std::fprintf(err, "toolshed: unknown option %s\nTry 'toolshed --help'.\n", argv[1]);
    return kExitWrongArgumentCount;
}
