#pragma once

#include "EngineHarness.h"

#include <gtest/gtest.h>
#include <string>

// The sample machine of examples/demo, built afresh in a temporary folder by the program's
// installer runs (see toolshed_use_demo_machine in tests/CMakeLists.txt).
class DemoMachine {
public:
    DemoMachine() : m_home(m_dir.File("demo-home")) {
        m_built =
            RunProcess(
                {TOOLSHED_CMAKE, "-DDEMO_HOME=" + m_home, "-DDEMO_MODULES=" TOOLSHED_DEMO_MODULES,
                 "-DDEMO_REGISTRY=" TOOLSHED_DEMO_REGISTRY, "-DDEMO_INSTALLER=" TOOLSHED_EXECUTABLE,
                 "-DDEMO_ENGINE=" TOOLSHED_ENGINE_FILE, "-P", TOOLSHED_DEMO_SCRIPT}) == 0;
    }

    bool Built() const { return m_built; }
    const std::string& Home() const { return m_home; }
    std::string Registry() const { return m_home + "/system.reg"; }
    // A path beside the machine, in the same temporary folder.
    std::string File(const std::string& name) const { return m_dir.File(name); }

private:
    ScopedTempDir m_dir;
    std::string m_home;
    bool m_built = false;
};
