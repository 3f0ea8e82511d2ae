#include "engine/CDocument.h"

#include <algorithm>

void CDocument::AddView(IDocumentView* view) {
    m_views.push_back(view);
}

void CDocument::RemoveView(IDocumentView* view) {
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

BOOL CDocument::OnNewDocument() {
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnFileNew() {
    if (!SaveModified() || !OnNewDocument())
        return FALSE;
    // A view may add or remove views while it rebuilds; walk a copy.
    const std::vector<IDocumentView*> views = m_views;
    for (IDocumentView* view : views)
        view->OnInitialUpdate();
    return TRUE;
}
