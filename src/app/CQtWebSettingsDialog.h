#pragma once
// The installation node's Web Settings dialog as a window: CWebSettingsDlg over `parent`.

#include "nodes/IWebSettingsDialog.h"

class IMessageService;
class QWidget;

class CQtWebSettingsDialog final : public IWebSettingsDialog {
public:
    CQtWebSettingsDialog(QWidget* parent, IMessageService& messages)
        : m_pParent(parent), m_messages(messages) {}

    int DoModal(CWebSettings& settings, const std::string& defaultUrlBase,
                const std::string& defaultSection) override;

private:
    QWidget* m_pParent;
    IMessageService& m_messages;
};
