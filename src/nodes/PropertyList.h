#pragma once
// The label/value pairs of a node's information page, drawn in the order appended. A label
// includes its colon; a value may hold several lines ("\n") and tabs.

#include <string>
#include <utility>
#include <vector>

using PropertyList = std::vector<std::pair<std::string, std::string>>;
