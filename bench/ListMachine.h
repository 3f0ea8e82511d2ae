#pragma once
// A generated machine for measuring the tree build: installations and plug-ins that each match
// every installation, every plug-in linked and with a module file of its own (a copy of one of
// the sample machine's modules, so that companies, groups and a module without version
// information all occur), in a catalog written through the real engine; and, when asked for,
// code-generation tool sets of four families with ten tools each, and a registered key for every
// installation that selects one tool set per family and adds its own directories to three tools.

#include "engine/CToolshedDoc.h"
#include "nodes/IWebSettingsDialog.h"

#include <filesystem>
#include <string>

struct ListMachineSpec {
    int nInstallations = 20;
    int nPlugins = 2000;
    // The sample machine's built modules (demo_*.dll, demo_lwb30.exe).
    std::filesystem::path modules;
    // The engine library that writes the catalog.
    std::string strEngine;
    // With tool sets every installation supports the families ZPX8, ZPX16, ZPX32 and ZPX64.
    int nToolsets = 0;
};

// Builds the machine in `home` (created, emptied first) and points TOOLSHED_HOME,
// TOOLSHED_REGISTRY and TOOLSHED_ENGINE at it. Throws std::runtime_error on a failure.
void MakeListMachine(const std::filesystem::path& home, const ListMachineSpec& spec);

// Answers every question unattended.
class CUnattendedMessages final : public IMessageService {
public:
    int MessageBox(const std::string&, unsigned type, MessageRole) override {
        return UnattendedAnswer(type);
    }
};

class CCancelledDialog final : public IWebSettingsDialog {
public:
    int DoModal(CWebSettings&, const std::string&, const std::string&) override { return IDCANCEL; }
};

// A machine in a temporary folder named after `name` and the process, and a document with its
// engine loaded; the engine's pending changes are dropped and the folder removed at the end.
class CListMachineDocument {
public:
    CListMachineDocument(const std::string& name, const ListMachineSpec& spec);
    ~CListMachineDocument();
    CListMachineDocument(const CListMachineDocument&) = delete;
    CListMachineDocument& operator=(const CListMachineDocument&) = delete;

    CToolshedDoc& Doc() { return m_doc; }
    const std::filesystem::path& Home() const { return m_home; }

private:
    std::filesystem::path m_home;
    CUnattendedMessages m_messages;
    CToolshedDoc m_doc{m_messages};
};
