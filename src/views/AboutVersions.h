#pragma once
// The two version texts of the About box: the program's and the engine library's file version
// strings, each file read by its own CVersion so that one never supplies the other's text.

#include <string>

// The file version string of translation 0x040904B0 of file; empty when its version
// information cannot be opened completely or lacks that translation.
std::string AboutVersionText(const std::string& file);

struct AboutVersionTexts {
    std::string program;
    std::string engine;
};

// programFile and engineFile are the files as the system found them; an empty name gives an
// empty text.
AboutVersionTexts ReadAboutVersionTexts(const std::string& programFile,
                                        const std::string& engineFile);

// The same for this process: its executable, and the engine library it has loaded.
AboutVersionTexts ReadAboutVersionTexts();
