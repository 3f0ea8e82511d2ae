#pragma once
// `toolshed --screenshot FILE.png [--detailed] [--select TEXT] [--size WxH]`: the main window
// drawn on the offscreen platform by the window module and written as a PNG file; for the
// documentation and for looking at the window where there is no display.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct ScreenshotRequest {
    std::string file;
    bool detailed = false;
    std::optional<std::string> select;
    int width = 1000;
    int height = 640;
};

// The request that args (what follows "--screenshot") make, or nothing with the reason in `why`.
std::optional<ScreenshotRequest> ParseScreenshotArguments(const std::vector<std::string>& args,
                                                          std::string& why);

// Returns 0 when the file was written, 1 when the engine, the window module or the file failed,
// 2 for a wrong argument or a selection that matches no item.
int RunScreenshot(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);
