#pragma once
// The document and the tree view without a window, as the command-line modes that work on the
// tree use them: nobody is asked anything (a question gets the answer that changes nothing, so
// new components stay unlinked), no dialog is shown and nothing is opened. Every text the
// document or a node would show is kept for the command to report.

#include "cli/UnattendedServices.h"
#include "engine/CToolshedDoc.h"
#include "views/CLeftView.h"

class CHeadlessTree {
public:
    explicit CHeadlessTree(IModuleLoader& loader = SystemModuleLoader());
    // Drops what the engine still holds: a command that did not save changes nothing.
    ~CHeadlessTree();
    CHeadlessTree(const CHeadlessTree&) = delete;
    CHeadlessTree& operator=(const CHeadlessTree&) = delete;

    // The new-document step, then the initial update; false when the engine could not be loaded
    // (the texts say why). The reports of the new-document step are not kept.
    bool Build();
    // Drops the engine's pending changes and frees it; false when it would not drop them.
    bool Discard();

    CLeftView& View() { return m_view; }
    CNodeTree& Tree() { return m_view.GetTreeCtrl(); }
    CToolshedDoc& Doc() { return m_doc; }
    CQuietMessageService& Messages() { return m_messages; }

private:
    CQuietMessageService m_messages;
    CToolshedDoc m_doc;
    CCancelledWebSettingsDialog m_dialog;
    CRefusingOpener m_opener;
    CLeftView m_view;
};
