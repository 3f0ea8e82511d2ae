#pragma once
// A value, or the failure that left none: what a reader returns when it has something to give.

#include "platform/Status.h"

#include <optional>
#include <utility>

template <typename T> class CResult {
public:
    CResult(T value) : m_value(std::move(value)), m_status(CStatus::Ok()) {}
    // A failure. A success without a value would leave callers nothing to read: it is one too.
    CResult(CStatus failure)
        : m_status(failure.IsOk() ? CStatus::Error("no value") : std::move(failure)) {}

    bool IsOk() const { return m_value.has_value(); }
    explicit operator bool() const { return IsOk(); }
    const CStatus& Status() const { return m_status; }

    // Only on success; a failure throws std::bad_optional_access.
    T& Value() & { return m_value.value(); }
    const T& Value() const& { return m_value.value(); }
    T&& Value() && { return std::move(m_value.value()); }
    T* operator->() { return &m_value.value(); }
    const T* operator->() const { return &m_value.value(); }

private:
    std::optional<T> m_value;
    CStatus m_status;
};
