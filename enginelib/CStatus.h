#pragma once

#include <string>
#include <utility>

// The outcome of a step that can fail: success, or the cause of the failure.
class CStatus {
public:
    static CStatus Ok() { return CStatus(); }
    static CStatus Error(std::string why) { return CStatus(std::move(why)); }

    bool IsOk() const { return m_strWhy.empty(); }
    explicit operator bool() const { return IsOk(); }
    const std::string& Why() const { return m_strWhy; }

private:
    CStatus() = default;
    explicit CStatus(std::string why) : m_strWhy(why.empty() ? "unknown error" : std::move(why)) {}

    std::string m_strWhy;
};
