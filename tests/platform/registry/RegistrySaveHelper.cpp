// Saves one default value into a registry file for the save tests, which run it as a separate
// process to kill it or to race it against another one.
//
//   registry_save_helper FILE KEY TEXT [--times N] [--kill-at STAGE] [--pause-at STAGE]
//                        [--tell-at STAGE]
//
// --times saves N times, with TEXT followed by " 1", " 2", ...; --kill-at ends the process with
// SIGKILL at a stage of the save (waiting, locked, written, renamed); --pause-at prints "paused"
// there and waits for a line on standard input; --tell-at prints the stage's name there.

#include "platform/Utf8.h"
#include "platform/registry/RegistrySaver.h"
#include "platform/registry/RegistryText.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

bool ParseStage(const char* text, RegistrySaveStage& stage) {
    const struct {
        const char* name;
        RegistrySaveStage stage;
    } stages[] = {{"waiting", RegistrySaveStage::Waiting},
                  {"locked", RegistrySaveStage::Locked},
                  {"written", RegistrySaveStage::Written},
                  {"renamed", RegistrySaveStage::Renamed}};
    for (const auto& s : stages)
        if (std::strcmp(text, s.name) == 0) {
            stage = s.stage;
            return true;
        }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s FILE KEY TEXT [--times N] [--kill-at S] [--pause-at S] "
                     "[--tell-at S]\n",
                     argv[0]);
        return 2;
    }
    int times = 0;
    bool kill = false;
    bool pause = false;
    const char* tell = nullptr; // the name of the stage to tell
    RegistrySaveStage killAt{};
    RegistrySaveStage pauseAt{};
    RegistrySaveStage tellAt{};
    for (int i = 4; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--times") == 0)
            times = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--kill-at") == 0)
            kill = ParseStage(argv[i + 1], killAt);
        else if (std::strcmp(argv[i], "--pause-at") == 0)
            pause = ParseStage(argv[i + 1], pauseAt);
        else if (std::strcmp(argv[i], "--tell-at") == 0)
            tell = ParseStage(argv[i + 1], tellAt) ? argv[i + 1] : nullptr;
    }
    RegistrySaver saver(argv[1]);
    saver.SetStageHook([&](RegistrySaveStage stage) {
        if (tell && stage == tellAt) {
            std::printf("%s\n", tell);
            std::fflush(stdout);
        }
        if (kill && stage == killAt)
            raise(SIGKILL);
        if (pause && stage == pauseAt) {
            std::printf("paused\n");
            std::fflush(stdout);
            char line[16];
            if (!std::fgets(line, sizeof line, stdin))
                std::exit(3);
        }
    });
    for (int round = 0; round <= times; ++round) {
        if (times > 0 && round == 0)
            continue;
        const std::string text =
            times > 0 ? std::string(argv[3]) + " " + std::to_string(round) : std::string(argv[3]);
        const CStatus saved =
            saver.Save({{Utf8ToUtf16(argv[2]), u"", 1 /* REG_SZ */, StringValueData(text)}});
        if (!saved) {
            std::fprintf(stderr, "%s\n", saved.Why().c_str());
            return 1;
        }
    }
    return 0;
}
