/*
 * Parses the --screenshot arguments into a ScreenshotRequest and passes it to the window module's
 * screenshot entry. Parsing takes one pass: switches may come before or after the file name,
 * --select and --size consume the next argument, and exactly one other argument names the file.
 * Argument errors exit 2 with the usage line; a module that will not load exits 1.
 */
#include "cli/ScreenshotOption.h"

#include "cli/CGuiModule.h"
#include "cli/CModeRunner.h"

#include <charconv>

namespace {

constexpr int kMinimumSide = 200;
constexpr int kMaximumSide = 8000;
constexpr const char* kUsage =
    "Usage: toolshed --screenshot FILE.png [--detailed] [--select TEXT] [--size WxH]";

bool ParseSide(std::string_view text, int& side) {
    // from_chars must use up the whole text and takes no leading "+", so "800px", "+800" and ""
    // all fail. The range check then keeps each side between 200 and 8000.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc() && end == text.data() + text.size() && side >= kMinimumSide &&
           side <= kMaximumSide;
}

} // namespace

std::optional<ScreenshotRequest> ParseScreenshotArguments(const std::vector<std::string>& args,
                                                          std::string& why) {
    ScreenshotRequest request;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A --select or --size given as the last argument has no value. It falls through to the
        // "--" branch and is reported as unexpected.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--detailed") {
            request.detailed = true;
        } else if (arg == "--select" && hasValue) {
            request.select = args[++i];
        } else if (arg == "--size" && hasValue) {
            const std::string& size = args[++i];
            // The split is at the first "x": "1000x640" gives 1000 and 640, while "1000x640x2"
            // fails because "640x2" is not used up whole.
            const std::size_t x = size.find('x');
            if (x == std::string::npos ||
                !ParseSide(std::string_view(size).substr(0, x), request.width) ||
                !ParseSide(std::string_view(size).substr(x + 1), request.height)) {
                why = "the size " + size + " is not WxH with each side from " +
                      std::to_string(kMinimumSide) + " to " + std::to_string(kMaximumSide);
                return std::nullopt;
            }
        } else if (arg.rfind("--", 0) == 0 || !request.file.empty()) {
            why = "unexpected argument " + arg;
            return std::nullopt;
        } else {
            request.file = arg;
        }
    }
    if (request.file.empty()) {
        why = "no file to write the screenshot to";
        return std::nullopt;
    }
    return request;
}

int RunScreenshot(const std::vector<std::string>& args, std::FILE*, std::FILE* err) {
    std::string why;
    const std::optional<ScreenshotRequest> request = ParseScreenshotArguments(args, why);
    if (!request) {
        std::fprintf(err, "toolshed: %s\n%s\n", why.c_str(), kUsage);
        return kExitWrongArgumentCount;
    }
    CGuiModule module;
    if (const CStatus loaded = module.Load(); !loaded) {
        std::fprintf(err, "toolshed: %s\n", loaded.Why().c_str());
        return kExitEngineFailure;
    }
    // These are static because GuiScreenshot holds argc by reference. Only the program name goes
    // in, so none of the command-line options reach the window module's application object.
    static char program[] = "toolshed";
    static char* argv[] = {program, nullptr};
    static int argc = 1;
    // The c_str pointers stay valid because `request` outlives the call.
    return module.Screenshot({argc, argv, request->file.c_str(), request->detailed,
                              request->select ? request->select->c_str() : nullptr, request->width,
                              request->height});
}
