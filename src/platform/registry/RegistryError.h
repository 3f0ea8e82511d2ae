#pragma once
// Why a registry file could not be read or written: the file, the line (0 for the file as a
// whole), the cause, and the Win32 error code that the registry calls report for it. A cause with
// ERROR_SUCCESS is a warning: the work was done, but not quite as it should have been.

#include "platform/WinTypes.h"

#include <string>

struct RegistryError {
    std::string m_strFile;
    int m_nLine = 0;
    std::string m_strCause;
    LONG m_code = ERROR_SUCCESS;

    bool IsError() const { return m_code != ERROR_SUCCESS; }
    bool IsWarning() const { return !IsError() && !m_strCause.empty(); }
    // "file:line: cause", or "file: cause" without a line.
    std::string Message() const {
        std::string text = m_strFile;
        if (m_nLine > 0)
            text += ":" + std::to_string(m_nLine);
        return text + ": " + m_strCause;
    }
};
