#pragma once
// How our code reports the outcome of a step that can fail, below the Win32-shaped calls (which
// keep their result codes): success or the reason of the failure, a code where callers must
// tell failures apart, and a warning of its own: something went not quite as it should, but
// the work was done (or, with a failure, something else worth saying).

#include <string>
#include <utility>

class CStatus {
public:
    static CStatus Ok() { return CStatus(); }
    // `code` is for callers that branch on the kind of failure: the Win32 error the registry
    // calls return, or the version reader's VersionReadError. 0 says nothing more.
    static CStatus Error(std::string why, int code = 0) { return CStatus(std::move(why), code); }

    // This outcome with `warning` in place of any earlier one.
    CStatus WithWarning(std::string warning) const {
        CStatus status = *this;
        status.m_strWarning = std::move(warning);
        return status;
    }

    bool IsOk() const { return m_strWhy.empty(); }
    explicit operator bool() const { return IsOk(); }
    // Empty on success.
    const std::string& Why() const { return m_strWhy; }
    // 0 on success.
    int Code() const { return m_nCode; }
    bool HasWarning() const { return !m_strWarning.empty(); }
    const std::string& Warning() const { return m_strWarning; }

private:
    CStatus() = default;
    CStatus(std::string why, int code)
        : m_strWhy(why.empty() ? "unknown error" : std::move(why)), m_nCode(code) {}

    std::string m_strWhy;
    int m_nCode = 0;
    std::string m_strWarning;
};
