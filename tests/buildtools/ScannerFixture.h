#pragma once
// Scans over registry files written into a temporary folder: the text below the maker's key is
// built from sections, and a scan's tool sets are described as one line each.

#include "buildtools/CBuildToolScanner.h"
#include "platform/registry/Registry.h"
#include "support/FileText.h"
#include "support/MakerKeyText.h"
#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// "family 'product' 'version' dir: tool{clsid} 1i=dir 2t=dir ..." with i for a directory of the
// installation and t for one of the tool set.
inline std::string Describe(const CToolsetInfo& toolset) {
    std::string text = toolset.m_strFamily + " '" + toolset.m_strProductName + "' '" +
                       toolset.m_strVersion + "' " + toolset.m_strInstallDir + ":";
    for (const auto& [name, tool] : toolset.m_tools) {
        text += " " + tool->m_strName + "{" + tool->m_strClsid + "}";
        for (const auto* dirs : {&tool->m_installDirs, &tool->m_toolsetDirs})
            for (const CDirEntry& dir : *dirs)
                text += " " + std::to_string(dir.m_nNumber) +
                        (dir.m_origin == CDirEntry::Origin::Installation ? "i=" : "t=") +
                        dir.m_strDirectory;
    }
    return text;
}

inline std::vector<std::string> DescribeToolsets(const CBuildToolScanner& scanner) {
    std::vector<std::string> lines;
    for (int i = 0; i < scanner.GetToolsetCount(); ++i) {
        std::shared_ptr<const CToolsetInfo> toolset;
        EXPECT_EQ(scanner.GetToolset(i, toolset), ERROR_SUCCESS);
        lines.push_back(Describe(*toolset));
    }
    return lines;
}

class ScannerTest : public ::testing::Test {
protected:
    void SetUp() override { RegResetMachine(); }
    void TearDown() override { RegResetMachine(); }

    void UseRegistry(const std::string& text) {
        WriteFileText(m_path, text);
        RegResetMachine();
    }

    ScopedTempDir m_dir;
    std::string m_path = m_dir.File("system.reg");
    ScopedEnv m_env{"TOOLSHED_REGISTRY", m_path.c_str()};
};
