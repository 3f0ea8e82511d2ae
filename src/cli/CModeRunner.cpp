/*
 * Matches the first argument, ignoring letter case, against a table of installer modes and runs
 * the matching mode against a temporary document. That document's engine is loaded before anything
 * else. Each mode states its full argument count, switch included, and a mismatch shows the usage
 * and exits with code 2. The ModeResult tells the caller whether to go on to the window, which
 * exit code to use and whether a refresh was asked for.
 */
#include "cli/CModeRunner.h"

#include "engine/CToolshedDoc.h"
#include "platform/AsciiCase.h"

#include <iterator>
#include <vector>

namespace {

constexpr int kAnyCount = -1;

using Args = std::vector<std::string>;

// An installer's run ends here: 0 when the engine did it, else 1 with its reason.
ModeResult Ended(bool done, const std::string& failure, const std::string& why,
                 IMessageService& messages) {
    // Success exits with code 0 and shows no message; a failure exits with code 1.
    if (done)
        return {false, kExitSuccess, false};
    messages.MessageBox(failure + ": " + (why.empty() ? "the engine gave no reason." : why));
    return {false, kExitEngineFailure, false};
}

ModeResult Install(CToolshedDoc& doc, const Args& a, IMessageService& messages) {
    // a[1] to a[6] are the six values after "-i" in usage order; the sixth engine parameter is
    // always passed empty.
    const BOOL ok = doc.bInstallLWB(a[1].c_str(), a[2].c_str(), a[3].c_str(), a[4].c_str(),
                                    a[5].c_str(), "", a[6].c_str());
    return Ended(ok, "Unable to register the installation", doc.EngineErrorText(), messages);
}

ModeResult Update(CToolshedDoc& doc, const Args& a, IMessageService& messages) {
    const BOOL ok =
        doc.bUpdateLWB(a[1].c_str(), a[2].c_str(), a[3].c_str(), a[4].c_str(), a[5].c_str());
    return Ended(ok, "Unable to update the installation", doc.EngineErrorText(), messages);
}

ModeResult UnregisterAll(CToolshedDoc& doc, const Args&, IMessageService& messages) {
    doc.vUnRegAllPlgN();
    // The call has no result: only an engine that tells why it failed can fail it.
    const std::string why = doc.EngineErrorText();
    return Ended(why.empty(), "Unable to unregister the plug-ins", why, messages);
}

ModeResult Refresh(CToolshedDoc& doc, const Args&, IMessageService&) {
    // Unlike the installer modes, -r goes on to the interactive start-up with refreshRequested
    // set.
    doc.bAbortDbUpdate();
    return {true, kExitSuccess, true};
}

ModeResult Help(CToolshedDoc& doc, const Args&, IMessageService& messages) {
    // Help shows the usage with the Usage role and exits 0, while a wrong count shows the same
    // text as a plain failure.
    messages.MessageBox(UsageText(), MB_OK, MessageRole::Usage);
    doc.bAbortDbUpdate();
    return {false, kExitSuccess, false};
}

struct Mode {
    const char* name;
    // All arguments, the first included; kAnyCount for any number.
    int required;
    ModeResult (*run)(CToolshedDoc&, const Args&, IMessageService&);
};

// The table is searched in order, so "?" and "h" both reach Help. For example, "-i" followed by
// six values gives seven arguments and runs Install.
constexpr Mode kModes[] = {
    {"i", 7, Install}, {"u", 6, Update},       {"ur", 1, UnregisterAll},
    {"r", 1, Refresh}, {"?", kAnyCount, Help}, {"h", kAnyCount, Help},
};

} // namespace

std::string UsageText() {
    static constexpr const char* kLines[] = {
        "Toolshed GUI:",
        "Usage:\ttoolshed",
        "",
        "Install/Merge LWB:",
        "Usage:\ttoolshed -i \"FullPathName\" \"SDK Version\" \"CPU Support LIST\" \"SKU\"",
        "\t \"Installation Name\" \"Registration Number\" ",
        "",
        "Update LWB:",
        ("Usage:\ttoolshed -u \"FullPathName\" \"SDK Version\" \"OLD-SKU\" \"NEW-SKU\" "
         "\"Installation Name\""),
        "",
        "Unregister all plugins:",
        "Usage:\ttoolshed -ur",
        "",
        "Force refresh:",
        "Usage:\ttoolshed -r",
        "",
        "Help:",
        "Usage:\ttoolshed -?",
    };
    std::string text = kLines[0];
    for (std::size_t i = 1; i < std::size(kLines); ++i)
        text.append("\n").append(kLines[i]);
    return text;
}

ModeResult CModeRunner::Run(const CToolshedCommandLineInfo& commandLine) {
    const Args& args = commandLine.m_args;
    // With no arguments no engine is loaded, and the default result continues interactively.
    if (args.empty())
        return {};
    CToolshedDoc doc(m_messages, m_loader);
    // Because the engine loads first, even -? fails with exit code 1 when the engine cannot be
    // loaded.
    if (!doc.LoadEngine())
        return {false, kExitEngineFailure, false};
    for (const Mode& mode : kModes) {
        if (!EqualsIgnoringAsciiCase(args[0], mode.name))
            continue;
        if (mode.required != kAnyCount && args.size() != static_cast<std::size_t>(mode.required)) {
            // A wrong count is a failure: its usage goes where failures go.
            m_messages.MessageBox(UsageText());
            return {false, kExitWrongArgumentCount, false};
        }
        return mode.run(doc, args, m_messages);
    }
    // An unknown switch is ignored, and start-up continues without a refresh.
    doc.bAbortDbUpdate();
    return {true, kExitSuccess, false};
}
