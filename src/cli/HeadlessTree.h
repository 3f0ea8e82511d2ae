#pragma once
// The document and the tree view without a window, as the command-line modes that work on the
// tree use them: nobody is asked anything (a question gets the answer that changes nothing, so
// new components stay unlinked), no dialog is shown and nothing is opened. Every text the
// document or a node would show is kept for the command to report.

#include "engine/CToolshedDoc.h"
#include "nodes/IWebSettingsDialog.h"
#include "platform/UrlOpener.h"
#include "views/CLeftView.h"

#include <string>
#include <vector>

class CQuietMessageService final : public IMessageService {
public:
    int MessageBox(const std::string& text, unsigned type, MessageRole) override {
        m_texts.push_back(text);
        return UnattendedAnswer(type);
    }
    const std::vector<std::string>& Texts() const { return m_texts; }
    void Clear() { m_texts.clear(); }

private:
    std::vector<std::string> m_texts;
};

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
    class CCancelledWebSettingsDialog final : public IWebSettingsDialog {
    public:
        int DoModal(CWebSettings&, const std::string&, const std::string&) override {
            return IDCANCEL;
        }
    };
    class CRefusingOpener final : public IUrlOpener {
    public:
        CStatus Open(const std::string&) override {
            return CStatus::Error("nothing is opened without a window");
        }
    };

    CQuietMessageService m_messages;
    CToolshedDoc m_doc;
    CCancelledWebSettingsDialog m_dialog;
    CRefusingOpener m_opener;
    CLeftView m_view;
};
