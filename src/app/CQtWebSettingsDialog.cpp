#include "app/CQtWebSettingsDialog.h"

#include "app/CWebSettingsDlg.h"
#include "platform/MessageService.h"

// Runs CWebSettingsDlg with the current settings and the defaults. It writes the dialog's values
// back into settings only when the dialog ends with IDOK.
int CQtWebSettingsDialog::DoModal(CWebSettings& settings, const std::string& defaultUrlBase,
                                  const std::string& defaultSection) {
    CWebSettingsDlg dialog(m_pParent, m_messages, settings.strUrlBase, settings.strSection,
                           settings.nDays, settings.bAutoCheck != FALSE);
    dialog.m_strDefaultUrlBase = defaultUrlBase;
    dialog.m_strDefaultSection = defaultSection;
    // Any result other than IDOK is reported as IDCANCEL, and settings are left unchanged.
    if (dialog.DoModal() != IDOK)
        return IDCANCEL;
    settings.bAutoCheck = dialog.m_bAutoCheck ? TRUE : FALSE;
    settings.nDays = dialog.m_nDays;
    settings.strUrlBase = dialog.m_strUrlBase;
    settings.strSection = dialog.m_strSection;
    return IDOK;
}
