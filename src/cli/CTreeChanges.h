#pragma once
// The changes of one management command on a built tree, made as the window makes them: an item
// is switched by a click on its check box (its node's own Enable, with the node's refusals and
// texts), the database check is the view's, and the result is saved as Save saves it. All of a
// call or none of it: when one item is refused, nothing is saved and the engine drops what it
// holds.

#include <string>
#include <vector>

class CHeadlessTree;
class CLwbNode;
class CTreeNode;

struct CItemChange {
    std::string installation;
    // As the tree shows it.
    std::string item;
    // "link", "unlink", "select" or "check".
    std::string change;
    // For "select": the instruction-set family.
    std::string family;
    // The item is as asked and that is saved.
    bool done = false;
    // Why not, or why nothing had to change; empty when it simply was done.
    std::string reason;
};

class CTreeChanges {
public:
    explicit CTreeChanges(CHeadlessTree& session) : m_session(session) {}

    // Each returns the exit code so far: 0, 1 when something was refused (nothing is changed),
    // 2 for a name that names no item or several (see Error()).
    int Link(const std::string& installation, const std::vector<std::string>& plugins, bool link);
    int SelectToolset(const std::string& installation, const std::string& family,
                      const std::string& toolset);
    int Check(const std::string& installation);
    // Saves when something changed and nothing was refused, else drops everything; returns the
    // exit code of the whole call: 1 when the save did not take everything (the changes then
    // say why; those a busy catalog kept in its journal are applied at its next load).
    int Finish();

    const std::vector<CItemChange>& Changes() const { return m_changes; }
    // Why the call failed as a whole: an unknown name, an engine that could not be loaded.
    const std::string& Error() const { return m_strError; }

private:
    CLwbNode* Installation(const std::string& name);
    int Fail(int exitCode, std::string why);
    // Switches the item by its check box, unless it already is as asked.
    void Switch(CTreeNode& item, bool on, CItemChange change);
    // What the document and the nodes said since the last call, on one line.
    std::string TakeMessages();
    int Refused(const std::string& why);
    // The changes made are not saved: why.
    void Undone(const std::string& why);
    int Save();

    CHeadlessTree& m_session;
    std::vector<CItemChange> m_changes;
    std::string m_strError;
    int m_nExitCode = 0;
    // Whether any item changed, and whether the engine carries the changes (else the registry).
    bool m_bChanged = false;
    bool m_bEngineCarries = true;
};
