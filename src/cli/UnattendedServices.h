#pragma once
// What the modes that show the tree without anyone to ask (a listing, a screenshot) give the
// document and the tree: questions get the answer that changes nothing and every text is kept
// for the mode to report; no dialog is shown and nothing is opened.

#include "nodes/IWebSettingsDialog.h"
#include "platform/MessageService.h"
#include "platform/UrlOpener.h"

#include <string>
#include <vector>

class CQuietMessageService final : public IMessageService {
public:
    int MessageBox(const std::string& text, unsigned type, MessageRole) override {
        m_texts.push_back(text);
        return UnattendedAnswer(type);
    }
    const std::vector<std::string>& Texts() const { return m_texts; }
    void Clear() { m_texts.clear(); }

private:
    std::vector<std::string> m_texts;
};

class CCancelledWebSettingsDialog final : public IWebSettingsDialog {
public:
    int DoModal(CWebSettings&, const std::string&, const std::string&) override { return IDCANCEL; }
};

class CRefusingOpener final : public IUrlOpener {
public:
    CStatus Open(const std::string&) override {
        return CStatus::Error("nothing is opened without a window");
    }
};
