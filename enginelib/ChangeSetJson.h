#pragma once
// A change set as the text of a journal file: a JSON object with the format's name and version,
// the journal's id and the deltas in order. Texts that are not valid UTF-8 (a folder name in
// another encoding) are kept byte for byte as {"hex": "..."}.

#include "CChangeSet.h"
#include "platform/Status.h"

#include <string>

std::string ChangeSetToJson(const std::string& id, const CChangeSet& changes);
// Reads the whole text or nothing: an error names the first thing that is wrong.
CStatus ChangeSetFromJson(const std::string& text, std::string& id, CChangeSet& changes);
