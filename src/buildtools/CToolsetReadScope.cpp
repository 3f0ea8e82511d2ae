/*
 * Keeps a per-thread pointer to the outermost open scope. Toolsets reads through that pointer, so
 * every scan on the thread shares the first list that read produced.
 */
#include "buildtools/CToolsetReadScope.h"

namespace {

thread_local CToolsetReadScope* t_activeScope = nullptr;

} // namespace

CToolsetReadScope::CToolsetReadScope() {
    // A nested scope leaves the pointer alone, and its destructor does not clear it.
    if (t_activeScope != nullptr)
        return;
    t_activeScope = this;
    m_bActive = true;
}

CToolsetReadScope::~CToolsetReadScope() {
    if (m_bActive)
        t_activeScope = nullptr;
}

std::shared_ptr<const ToolsetList>
CToolsetReadScope::Toolsets(const std::function<ToolsetList()>& read) {
    // Outside any scope, every call runs read afresh.
    if (t_activeScope == nullptr)
        return std::make_shared<const ToolsetList>(read());
    if (t_activeScope->m_toolsets == nullptr)
        t_activeScope->m_toolsets = std::make_shared<const ToolsetList>(read());
    return t_activeScope->m_toolsets;
}
