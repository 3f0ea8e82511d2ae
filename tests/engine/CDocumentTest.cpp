/*
 * Checks that CDocument::OnFileNew goes through SaveModified and OnNewDocument, and that it
 * updates the attached views and clears the modified flag only when both return TRUE. A view
 * removed before the call must get no update at all. GuardedDocument lets each case decide the
 * result of each of those two steps.
 */
#include "engine/CDocument.h"

#include "support/ScriptedMessageService.h"

#include <gtest/gtest.h>

namespace {

class CountingView : public IDocumentView {
public:
    void OnInitialUpdate() override { ++m_updates; }
    int m_updates = 0;
};

class GuardedDocument : public CDocument {
public:
    using CDocument::CDocument;
    BOOL SaveModified() override { return m_bGoOn; }
    // The base is called only when the case lets it succeed, so a failing case never reaches
    // CDocument's own new-document work.
    BOOL OnNewDocument() override { return m_bNewSucceeds && CDocument::OnNewDocument(); }
    BOOL m_bGoOn = TRUE;
    bool m_bNewSucceeds = true;
};

TEST(CDocumentTest, FileNewUpdatesTheViewsOnlyWhenBothStepsGoOn) {
    struct Case {
        BOOL goOn;
        bool newSucceeds;
        BOOL result;
        int updates;
        BOOL modifiedAfter;
    };
    const Case cases[] = {
        {TRUE, true, TRUE, 1, FALSE},
        {FALSE, true, FALSE, 0, TRUE},
        {TRUE, false, FALSE, 0, TRUE},
    };
    for (const Case& c : cases) {
        ScriptedMessageService messages;
        GuardedDocument doc(messages);
        CountingView view;
        CountingView removed;
        doc.AddView(&view);
        doc.AddView(&removed);
        doc.RemoveView(&removed);
        doc.SetModifiedFlag();
        doc.m_bGoOn = c.goOn;
        doc.m_bNewSucceeds = c.newSucceeds;
        EXPECT_EQ(doc.OnFileNew(), c.result);
        EXPECT_EQ(view.m_updates, c.updates);
        EXPECT_EQ(removed.m_updates, 0);
        EXPECT_EQ(doc.IsModified(), c.modifiedAfter);
    }
}

} // namespace
