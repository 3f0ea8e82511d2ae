#pragma once
// The part of the application framework a document relies on, free of any GUI: the modified
// flag, the message service, the views to update, and the new-document and save-modified steps
// that a document overrides.

#include "engine/IDocumentView.h"
#include "platform/MessageService.h"
#include "platform/WinTypes.h"

#include <vector>

class CDocument {
public:
    explicit CDocument(IMessageService& messages) : m_messages(messages) {}
    virtual ~CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified != FALSE; }
    IMessageService& Messages() const { return m_messages; }

    void AddView(IDocumentView* view);
    void RemoveView(IDocumentView* view);

    // The framework's processing: a new, unmodified document. FALSE stops the new document.
    virtual BOOL OnNewDocument();
    // TRUE to go on (refresh or close), FALSE to cancel. Nothing to save by default.
    virtual BOOL SaveModified() { return TRUE; }

    // The File-New command on the open document (Refresh): save-modified step, new-document step,
    // then every view's initial update. FALSE when the user cancelled or the new document failed;
    // the views are then left as they were.
    BOOL OnFileNew();

private:
    IMessageService& m_messages;
    std::vector<IDocumentView*> m_views;
    bool m_bModified = false;
};
