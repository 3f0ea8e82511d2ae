#pragma once
// The journal: change sets that the catalog did not take when they were written (busy past the
// wait, a full disk), each in a file of its own beside the catalog, "catalog.<id>.journal", to be
// applied first at a later load. An id starts with the time it was written, so that the names
// sort in the order written, and ends with a random part, so that two engines never choose the
// same one. The catalog records the ids it has applied, so a journal is never applied twice.

#include "CChangeSet.h"
#include "platform/Status.h"

#include <string>
#include <vector>

struct CJournal {
    std::string strId;
    std::string strPath;
    CChangeSet changes;
};

class CChangeJournal {
public:
    // The journals of the catalog in `folder`.
    explicit CChangeJournal(std::string folder) : m_strFolder(std::move(folder)) {}

    // Writes `changes` as a new journal, whole or not at all, and describes it in `journal`.
    CStatus Write(const CChangeSet& changes, CJournal& journal) const;
    // Every journal waiting in the folder, in the order written. One that cannot be read is
    // moved aside (its name + ".unreadable") and none of it applied; `setAside` then says which
    // and why (empty when all could be read).
    std::vector<CJournal> ReadAll(std::string& setAside) const;
    // Deletes the file of a journal the catalog has taken; one already gone is no error.
    static void Remove(const CJournal& journal);

private:
    std::string m_strFolder;
};
