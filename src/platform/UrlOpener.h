#pragma once
// The desktop opener behind an interface, so that what a command opens can be recorded.

#include "platform/Opener.h"

#include <string>

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual CStatus Open(const std::string& url) = 0;
};

class CSystemUrlOpener final : public IUrlOpener {
public:
    CStatus Open(const std::string& url) override { return OpenUrl(url); }
};
