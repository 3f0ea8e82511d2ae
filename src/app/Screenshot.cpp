/*
 * TakeScreenshot sets up an offscreen Qt application and a document whose messages are collected
 * rather than shown, and hands both to Draw. Draw builds the main frame, expands the tree, selects
 * the requested item and saves a PNG. Afterwards the engine must have dropped its changes, or the
 * run fails whatever Draw returned.
 */
#include "app/Screenshot.h"

#include "app/CMainFrame.h"
#include "cli/CModeRunner.h"
#include "cli/UnattendedServices.h"
#include "engine/CToolshedDoc.h"
#include "views/CommandIds.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>

namespace {

// The first item, in the order shown, whose text starts with `prefix`.
HTREEITEM FindItemStartingWith(const CTreeCtrl& tree, HTREEITEM parent, const std::string& prefix) {
    // The search goes depth first in display order: an item, then its subtree, then its next
    // sibling. An empty prefix matches the first item.
    for (HTREEITEM item = tree.GetChildItem(parent); item != nullptr;
         item = tree.GetNextSiblingItem(item)) {
        if (tree.GetItemText(item).rfind(prefix, 0) == 0)
            return item;
        if (const HTREEITEM found = FindItemStartingWith(tree, item, prefix))
            return found;
    }
    return nullptr;
}

void Report(const CQuietMessageService& messages) {
    for (const std::string& text : messages.Texts())
        std::fprintf(stderr, "toolshed: %s\n", text.c_str());
}

int Draw(CToolshedDoc& doc, CQuietMessageService& messages, const GuiScreenshot& request) {
    if (!doc.OnNewDocument()) {
        Report(messages);
        return kExitEngineFailure;
    }
    // The start-up's questions were answered with what changes nothing; that is no failure.
    messages.Clear();
    CCancelledWebSettingsDialog dialog;
    CRefusingOpener opener;
    CMainFrame frame(doc, dialog, opener);
    frame.OnInitialUpdate();
    CLeftView& view = frame.LeftView();
    view.ExpandAllRoots(TRUE);
    if (request.select != nullptr) {
        const HTREEITEM item = FindItemStartingWith(view.GetTreeCtrl(), TVI_ROOT, request.select);
        if (item == nullptr) {
            std::fprintf(stderr, "toolshed: no item of the tree starts with \"%s\"\n",
                         request.select);
            // An unmatched selection counts as a wrong argument, not as an engine failure.
            return kExitWrongArgumentCount;
        }
        view.GetTreeCtrl().SelectItem(item);
        view.GetTreeCtrl().EnsureVisible(item);
    }
    if (request.detailed)
        frame.OnCommand(ID_VIEW_ADVANCED);
    frame.resize(request.width, request.height);
    frame.show();
    // processEvents lets the queued show and resize events run before the grabs.
    QApplication::processEvents();
    // The first paint gives the information pane its scroll range; the bars show after it.
    frame.grab();
    QApplication::processEvents();
    if (!frame.grab().save(QString::fromLocal8Bit(request.file), "PNG")) {
        std::fprintf(stderr, "toolshed: cannot write the screenshot to %s\n", request.file);
        return kExitEngineFailure;
    }
    return kExitSuccess;
}

} // namespace

int TakeScreenshot(const GuiScreenshot& request) {
    // The platform is set before QApplication exists, because the application picks its platform
    // when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(request.argc, request.argv);
    CQuietMessageService messages;
    CToolshedDoc doc(messages);
    const int exitCode = Draw(doc, messages, request);
    // This check comes before UnloadEngine and overrides Draw's exit code.
    if (doc.IsEngineLoaded() && !doc.bAbortDbUpdate()) {
        std::fprintf(stderr, "toolshed: the engine did not drop the screenshot's changes\n");
        return kExitEngineFailure;
    }
    doc.UnloadEngine();
    return exitCode;
}
