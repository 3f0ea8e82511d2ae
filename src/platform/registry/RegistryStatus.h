#pragma once
// How the registry layer reports: a failure is a CStatus that names the file, says why, and
// carries as its code the Win32 error that the registry calls return for it; a line of a file
// that could not be read is a warning of its own, kept with its number.

#include "platform/Status.h"
#include "platform/WinTypes.h"

#include <string>

// "file: cause", with `code` for the registry calls.
inline CStatus RegistryFailure(const std::string& file, const std::string& cause, LONG code) {
    return CStatus::Error(file + ": " + cause, code);
}

struct RegistryLineWarning {
    std::string m_strFile;
    int m_nLine = 0;
    std::string m_strCause;

    // "file:line: cause"
    std::string Message() const {
        return m_strFile + ":" + std::to_string(m_nLine) + ": " + m_strCause;
    }
};
