#include "cli/HeadlessTree.h"

CHeadlessTree::CHeadlessTree(IModuleLoader& loader)
    : m_doc(m_messages, loader), m_view(m_doc, m_dialog, m_opener) {}

CHeadlessTree::~CHeadlessTree() {
    Discard();
}

bool CHeadlessTree::Build() {
    if (!m_doc.OnNewDocument())
        return false;
    // The change report asks to save when prompted; the new components it speaks of are marked
    // in the tree.
    m_messages.Clear();
    m_view.OnInitialUpdate();
    return true;
}

bool CHeadlessTree::Discard() {
    if (!m_doc.IsEngineLoaded())
        return true;
    // The build may have given installations default web settings; those go too.
    const BOOL dropped = m_doc.bAbortDbUpdate();
    m_doc.UnloadEngine();
    return dropped != FALSE;
}
