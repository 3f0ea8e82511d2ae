#pragma once
// Opens a URL with the desktop: $TOOLSHED_OPEN_COMMAND, else xdg-open, started directly with the
// URL as its only argument (never through a shell). Only http:, https: and file: URLs are opened.

#include "platform/Status.h"

#include <string>
#include <string_view>

// Whether the URL has a scheme the opener accepts and no blank or control character.
bool IsOpenableUrl(std::string_view url);

// Starts the opener and waits up to two seconds for it: a non-zero exit is a failure; an opener
// still running then counts as started and is reaped by a later call.
CStatus OpenUrl(const std::string& url);

// A file: URL for an absolute path, each byte outside the unreserved set and "/" escaped.
std::string FileUrl(std::string_view absolutePath);

// RFC 3986 percent-encoding of every byte outside the unreserved set (and "/" when keepSlash).
std::string PercentEncode(std::string_view text, bool keepSlash = false);
