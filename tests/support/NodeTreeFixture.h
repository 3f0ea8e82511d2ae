/*
 * Test doubles and a gtest fixture for the node tree. The Web Settings dialog double replays a
 * scripted answer, and the URL opener double records each URL and returns a chosen status.
 * NodeTreeFixture wires a document with the scripted engine, these doubles and a recording
 * observer into one CNodeTree. Members are declared so that each is built after what it refers to.
 * The constructor loads the engine and then clears the engine's call record, so tests see only
 * their own calls.
 */
#pragma once

#include "engine/CToolshedDoc.h"
#include "nodes/CNodeTree.h"
#include "nodes/CPluginNode.h"
#include "nodes/IWebSettingsDialog.h"
#include "platform/UrlOpener.h"
#include "support/RecordingTreeObserver.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// Answers the Web Settings dialog from a script and records how it was opened.
class ScriptedWebSettingsDialog final : public IWebSettingsDialog {
public:
    struct Opened {
        CWebSettings settings;
        std::string defaultUrlBase;
        std::string defaultSection;
    };

    int DoModal(CWebSettings& settings, const std::string& defaultUrlBase,
                const std::string& defaultSection) override {
        // Each opening is recorded with the settings as they came in, before any answer replaces
        // them.
        m_opened.push_back({settings, defaultUrlBase, defaultSection});
        // Until Confirm is called, the answer is IDCANCEL and the caller's settings stay
        // untouched.
        if (m_answer == IDOK)
            settings = m_confirmed;
        return m_answer;
    }

    void Confirm(CWebSettings settings) {
        m_answer = IDOK;
        m_confirmed = std::move(settings);
    }
    const std::vector<Opened>& OpenedWith() const { return m_opened; }

private:
    int m_answer = IDCANCEL;
    CWebSettings m_confirmed;
    std::vector<Opened> m_opened;
};

class RecordingUrlOpener final : public IUrlOpener {
public:
    CStatus Open(const std::string& url) override {
        m_urls.push_back(url);
        return m_result;
    }
    // Every later Open returns this error, and the URL is still recorded.
    void FailWith(std::string why) { m_result = CStatus::Error(std::move(why)); }
    const std::vector<std::string>& Urls() const { return m_urls; }

private:
    CStatus m_result = CStatus::Ok();
    std::vector<std::string> m_urls;
};

// A node tree over a document with the scripted engine loaded, a scripted message service,
// dialog and opener, and an observer that records what the control was told.
class NodeTreeFixture : public ::testing::Test {
protected:
    NodeTreeFixture() {
        // The observer is attached before any node is inserted, so it records every change a test
        // makes.
        m_tree.AddObserver(&m_observer);
        EXPECT_TRUE(m_doc.LoadEngine());
        // Loading the engine makes calls of its own, and clearing drops them.
        m_engine.ClearCalls();
    }

    template <class Node> Node* InsertRoot(std::unique_ptr<Node> node) {
        return static_cast<Node*>(m_tree.InsertRootNode(std::move(node)));
    }
    template <class Node> Node* AddTo(CTreeNode* parent, std::unique_ptr<Node> node) {
        return static_cast<Node*>(parent->AddChild(std::move(node)));
    }
    // Only the calls to the engine's entry points, without the library's load marks.
    std::vector<std::string> EngineCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : m_engine.Calls()) {
            // Load marks begin with '#'. An empty call reads '\0' here and is kept.
            if (call[0] != '#')
                calls.push_back(call);
        }
        return calls;
    }
    // The record of a plug-in displayed as name + "{1}", with that module file, groups and flags.
    static CCatalogRecord PluginRecord(const std::string& name, const std::string& file,
                                       std::list<std::string> groups = {}, DWORD flags = 0) {
        CCatalogRecord record;
        // The name "Scan" gives the display name "Scan{1}".
        record.m_strDisplayName = name + "{1}";
        record.m_strFile = file;
        record.m_links = std::move(groups);
        record.m_dwFlags = flags;
        return record;
    }
    // Its node named name, with the catalog key "K_" + name.
    static std::unique_ptr<CPluginNode> MakePlugin(const CCatalogRecord& record,
                                                   const std::string& name) {
        // The name "Scan" gets the catalog key "K_Scan".
        return std::make_unique<CPluginNode>(name, record, "K_" + name);
    }
    static std::unique_ptr<CPluginNode> MakePlugin(const std::string& name, const std::string& file,
                                                   std::list<std::string> groups = {},
                                                   DWORD flags = 0) {
        return MakePlugin(PluginRecord(name, file, std::move(groups), flags), name);
    }
    UINT State(const CTreeNode* node, UINT mask = 0xFFFF) const {
        return m_tree.GetItemState(node->GetTreeItem(), mask);
    }
    // STATEIMAGEINDEX takes the state image bits out of the full state, while Ghosted looks only
    // at the TVIS_CUT bit.
    UINT StateImage(const CTreeNode* node) const { return STATEIMAGEINDEX(State(node)); }
    bool Ghosted(const CTreeNode* node) const { return State(node, TVIS_CUT) != 0; }

    ScopedTempDir m_home;
    // TOOLSHED_REGISTRY points into m_home before the engine and the document are built.
    ScopedEnv m_registry{"TOOLSHED_REGISTRY", m_home.File("system.reg").c_str()};
    ScriptedEngine m_engine{SCRIPTED_ENGINE_LIBRARY};
    ScriptedMessageService m_messages;
    CToolshedDoc m_doc{m_messages};
    ScriptedWebSettingsDialog m_dialog;
    RecordingUrlOpener m_opener;
    // The tree takes the document, dialog and opener declared above it, so they must be built
    // first.
    CNodeTree m_tree{m_doc, m_dialog, m_opener};
    RecordingTreeObserver m_observer{m_tree};
};
