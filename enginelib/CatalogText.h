#pragma once
// The comma lists of the catalog: processor families, registration numbers, plug-in groups and
// SKU entries.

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
