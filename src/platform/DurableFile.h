#pragma once
// Writing a new file so that it is there whole or not at all, even after a crash or power cut.

#include <string>
#include <string_view>

// Writes all of `text` to `fd`, going on after short writes and interruptions: 0, or the errno
// of the write that failed.
int WriteAll(int fd, std::string_view text);

// Writes `text` as the file `path`, which must not exist yet: a temporary file beside it is
// written whole and synced, then renamed to `path`, then the folder is synced. Empty on success;
// otherwise what failed and why, and neither file is left. Once the rename is done the write
// counts as done: a failed sync of the folder only weakens it, and the file is there to be read.
std::string WriteNewFileDurably(const std::string& path, std::string_view text);
