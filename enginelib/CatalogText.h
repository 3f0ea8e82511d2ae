#pragma once
// The texts of the catalog: the comma lists (processor families, registration numbers, plug-in
// groups and SKU entries), version numbers, and texts handed out in the callers' buffers.

#include "platform/WinTypes.h"

#include <list>
#include <string>
#include <string_view>

// The pieces between commas, blanks around them trimmed, empty pieces dropped.
std::list<std::string> SplitList(std::string_view text);
std::string JoinList(const std::list<std::string>& items);
// Appends each item of `from` that `to` does not hold yet, keeping the order of both.
void AppendMissing(std::list<std::string>& to, const std::list<std::string>& from);
// The text as a version number (with a decimal point); `fallback` when it is not one.
double ParseVersion(std::string_view text, double fallback);
// Copies `text` with its NUL into `buffer` of `*size` bytes and sets `*size` to its length.
// When it does not fit, nothing but an empty text is written, `*size` becomes the size needed
// and the result is false; false too without a buffer.
bool CopyToBuffer(const std::string& text, DWORD* size, char* buffer);
