/*
 * Applies one management command to a built tree through the view calls a click would make, and
 * records each item's outcome in m_changes. Fail stores the first exit code and error. After that,
 * Switch only lists items, with that error as the reason. A refusal marks the items already
 * switched as undone, and Finish then discards the load instead of saving. Save writes the
 * registry values first, then the engine's changes, and then unloads the engine.
 */
#include "cli/CTreeChanges.h"

#include "cli/CModeRunner.h"
#include "cli/HeadlessTree.h"
#include "cli/TreeNames.h"
#include "nodes/CLwbNode.h"

#include <algorithm>

namespace {

// A message box's text on one line, as a reason is shown.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string AlreadyText(const std::string& change) {
    if (change == "link")
        return "already linked";
    if (change == "unlink")
        return "already unlinked";
    // Switch passes only "link", "unlink" or "select", so this fallback covers selection.
    return "already selected";
}

} // namespace

CLwbNode* CTreeChanges::Installation(const std::string& name) {
    const CNameLookup lookup = FindInstallation(m_session.View(), name);
    // On an unknown name, Fail records exit code 2; the null node is still returned, and callers
    // return m_nExitCode.
    if (lookup.node == nullptr)
        Fail(kExitWrongArgumentCount, lookup.unknown);
    return static_cast<CLwbNode*>(lookup.node);
}

int CTreeChanges::Fail(int exitCode, std::string why) {
    m_nExitCode = exitCode;
    m_strError = std::move(why);
    return exitCode;
}

std::string CTreeChanges::TakeMessages() {
    std::string text;
    // Each message is flattened to one line and joined with single spaces. Clearing the store
    // means a call made before a step drops older texts, and a call made after the step reads only
    // what that step said.
    for (const std::string& message : m_session.Messages().Texts())
        text += (text.empty() ? "" : " ") + OneLine(message);
    m_session.Messages().Clear();
    return text;
}

int CTreeChanges::Refused(const std::string& why) {
    Undone("nothing was changed: " + why);
    return Fail(kExitEngineFailure, "nothing was changed: " + why);
}

void CTreeChanges::Undone(const std::string& why) {
    for (CItemChange& change : m_changes) {
        // Only items this call actually switched are undone; items that were already as asked keep
        // done and their "already" reason.
        if (change.done && change.reason.empty()) {
            change.done = false;
            change.reason = why;
        }
    }
}

void CTreeChanges::Switch(CTreeNode& item, bool on, CItemChange change) {
    CNodeTree& tree = m_session.Tree();
    const HTREEITEM handle = item.GetTreeItem();
    // Once the call has failed, no further item is clicked.
    if (m_nExitCode != kExitSuccess) {
        change.reason = m_strError;
    } else if ((tree.GetCheck(handle) != FALSE) == on) {
        change.done = true;
        change.reason = AlreadyText(change.change);
    } else {
        TakeMessages();
        if (m_session.View().ToggleCheckBox(handle)) {
            change.done = true;
            m_bChanged = true;
        } else {
            const std::string said = TakeMessages();
            change.reason = said.empty() ? "the change was refused" : said;
            // The refused item is pushed with its reason before Refused runs, so Undone keeps that
            // reason and relabels only the earlier switched items.
            m_changes.push_back(change);
            Refused(change.item + " was refused: " + change.reason);
            return;
        }
    }
    m_changes.push_back(std::move(change));
}

int CTreeChanges::Link(const std::string& installation, const std::vector<std::string>& plugins,
                       bool link) {
    CLwbNode* install = Installation(installation);
    if (install == nullptr)
        return m_nExitCode;
    const std::string change = link ? "link" : "unlink";
    std::vector<CTreeNode*> items;
    std::vector<CItemChange> refusals;
    for (const std::string& name : plugins) {
        CNameLookup lookup = FindPluginItem(m_session.View(), *install, name);
        // An unknown name stops the call with exit code 2 before any item is touched. Refused
        // names are collected, and repeated names for one item switch it once.
        if (!lookup.unknown.empty())
            return Fail(kExitWrongArgumentCount, lookup.unknown);
        if (!lookup.refused.empty())
            refusals.push_back({install->GetName(), name, change, {}, false, lookup.refused});
        else if (std::find(items.begin(), items.end(), lookup.node) == items.end())
            items.push_back(lookup.node);
    }
    // Any refusal replaces the record with the refusals and sets exit code 1, so the loop below
    // only lists items and clicks none.
    if (!refusals.empty()) {
        m_changes = refusals;
        Fail(kExitEngineFailure, "nothing was changed: " + refusals.front().reason);
    }
    for (CTreeNode* item : items)
        Switch(*item, link, {install->GetName(), item->GetName(), change, {}, false, {}});
    return m_nExitCode;
}

int CTreeChanges::SelectToolset(const std::string& installation, const std::string& family,
                                const std::string& toolset) {
    CLwbNode* install = Installation(installation);
    if (install == nullptr)
        return m_nExitCode;
    const CNameLookup familyNode = FindFamily(*install, family);
    if (familyNode.node == nullptr)
        return Fail(kExitWrongArgumentCount, familyNode.unknown);
    const CNameLookup toolsetNode = FindToolset(*familyNode.node, toolset);
    if (toolsetNode.node == nullptr)
        return Fail(kExitWrongArgumentCount, toolsetNode.unknown);
    // The selection is a registry value; the engine only keeps what the load found.
    m_bEngineCarries = false;
    Switch(*toolsetNode.node, true,
           {install->GetName(),
            toolsetNode.node->GetName(),
            "select",
            familyNode.node->GetName(),
            false,
            {}});
    return m_nExitCode;
}

int CTreeChanges::Check(const std::string& installation) {
    CLwbNode* install = Installation(installation);
    if (install == nullptr)
        return m_nExitCode;
    // The view checks the selected installation; a command line has asked already.
    m_session.Tree().SelectItem(install->GetTreeItem());
    TakeMessages();
    CItemChange change{install->GetName(), install->GetName(), "check", {}, false, {}};
    // The view's messages form the reason, and the engine's error text, when there is any, is
    // appended after a colon.
    if (!m_session.View().DatabaseCheck()) {
        const std::string said = TakeMessages();
        const std::string why = m_session.Doc().EngineErrorText();
        change.reason = said.empty() ? "the engine refused the database check" : said;
        if (!why.empty())
            change.reason += ": " + why;
        m_changes.push_back(change);
        return Refused(change.reason);
    }
    change.done = true;
    m_bChanged = true;
    m_changes.push_back(std::move(change));
    return m_nExitCode;
}

int CTreeChanges::Finish() {
    // When the call failed or changed nothing, the load is discarded. A failed discard turns a
    // successful call into exit code 1, but it keeps an earlier failure's code.
    if (m_nExitCode != kExitSuccess || !m_bChanged) {
        if (!m_session.Discard() && m_nExitCode == kExitSuccess)
            return Fail(kExitEngineFailure, "the engine did not drop the changes of its load");
        return m_nExitCode;
    }
    return Save();
}

int CTreeChanges::Save() {
    CToolshedDoc& doc = m_session.Doc();
    TakeMessages();
    // When the registry save fails, the load is dropped and the engine writes nothing.
    if (!doc.SaveRegistryValues()) {
        const std::string why = TakeMessages();
        m_session.Discard();
        Undone(why);
        return Fail(kExitEngineFailure, why);
    }
    const int written = doc.WriteEngineChanges();
    const std::string outcome = OneLine(doc.WriteOutcomeText(written));
    TakeMessages();
    // Freed, the engine applies what it writes only then; one that could not save its changes
    // anywhere stays loaded, and the session drops them.
    doc.UnloadEngine();
    std::string notes = TakeMessages();
    if (!outcome.empty())
        notes = outcome + (notes.empty() ? "" : " " + notes);
    // The save counts as done when the engine wrote nothing, stored its changes or set them aside,
    // or when the call only changed a registry selection.
    const bool saved = written == kChangesNone || written == kChangesStored ||
                       written == kChangesSetAside || !m_bEngineCarries;
    if (!saved) {
        Undone(outcome);
        return Fail(kExitEngineFailure, notes);
    }
    // What was asked is saved; what is told concerns other changes.
    m_strError = notes;
    return kExitSuccess;
}
