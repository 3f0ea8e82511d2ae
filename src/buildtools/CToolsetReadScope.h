#pragma once
// The tool-set keys below the maker's key read once for all the build-tool scans while a scope
// lives: a tree build scans once per installation, and every scan reads the same tool sets.
// What is kept does not depend on the installation (each scan adds its installation's own
// directories to copies of the records it changes). The keys are read as the first scan in the
// scope finds them, so a scope must not outlive a reading of the registry: a tree build opens
// one around its scans. One thread's scopes never serve another thread.

#include "buildtools/CToolsetInfo.h"

#include <functional>
#include <memory>
#include <vector>

using ToolsetList = std::vector<std::shared_ptr<const CToolsetInfo>>;

class CToolsetReadScope {
public:
    // A scope opened inside another one joins it and changes nothing.
    CToolsetReadScope();
    ~CToolsetReadScope();
    CToolsetReadScope(const CToolsetReadScope&) = delete;
    CToolsetReadScope& operator=(const CToolsetReadScope&) = delete;

    // What read gives; inside a scope, what it gave the first time.
    static std::shared_ptr<const ToolsetList> Toolsets(const std::function<ToolsetList()>& read);

private:
    bool m_bActive = false;
    std::shared_ptr<const ToolsetList> m_toolsets;
};
