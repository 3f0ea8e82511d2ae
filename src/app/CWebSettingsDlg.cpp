/*
 * The dialog builds its controls in dialog units and copies its public fields into them each time
 * the program shows it. It copies them back, with the days check, when OK is pressed or the check
 * box is clicked; a failed check shows a message and keeps the dialog open. The advanced dialog
 * gets the URL base, the section and both defaults, and hands back the first two only when it ends
 * with OK.
 */
#include "app/CWebSettingsDlg.h"

#include "app/CAdvWebSettingsDlg.h"
#include "app/CDialogLayout.h"
#include "app/CUpDownCtrl.h"
#include "app/DialogControls.h"
#include "platform/MessageService.h"

#include <QCheckBox>
#include <QShowEvent>
#include <optional>

namespace {

// An integer as a dialog field takes it: blanks around it and a sign allowed, nothing else.
std::optional<int> ParseInteger(const QString& text) {
    // toInt in base 10 fails on any other character and on a value outside int, so "  +7 " gives
    // 7, while "7d" and "99999999999" give nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

CWebSettingsDlg::CWebSettingsDlg(QWidget* parent, IMessageService& messages,
                                 const std::string& urlBase, const std::string& section, int days,
                                 bool autoCheck)
    : QDialog(parent), m_bAutoCheck(autoCheck), m_nDays(days), m_strUrlBase(urlBase),
      m_strSection(section), m_messages(messages) {
    setObjectName("CWebSettingsDlg");
    setWindowTitle("Web Settings");
    setFont(CDialogLayout::TemplateFont(font()));
    const CDialogLayout layout(font());
    setFixedSize(layout.Size(236, 71));

    QLabel* daysLabel = AddLabel(this, layout, "daysLabel", "C&heck for update every:", 21, 36, 78);
    m_pDaysEdit = AddEdit(this, layout, "daysEdit", 101, 35, 25, 12);
    daysLabel->setBuddy(m_pDaysEdit);
    AddLabel(this, layout, "daysUnitLabel", "days", 130, 37, 24);
    m_pAutoCheck = new QCheckBox("Enable timed check for update upon startup.", this);
    m_pAutoCheck->setObjectName("autoCheck");
    layout.Place(m_pAutoCheck, 9, 20, 157, 10);
    QPushButton* ok = AddButton(this, layout, "okButton", "OK", 179, 7);
    ok->setDefault(true);
    QPushButton* cancel = AddButton(this, layout, "cancelButton", "Cancel", 179, 24);
    QPushButton* advanced = AddButton(this, layout, "advancedButton", "Advanced...", 179, 50);

    // The arrows take the right end of the field's rectangle.
    m_pSpin = new CUpDownCtrl(this);
    m_pSpin->setObjectName("daysSpin");
    // SetBuddy reads the edit's geometry, so it has to run after AddEdit has placed the edit.
    m_pSpin->SetBuddy(m_pDaysEdit);
    m_pSpin->SetRange(kMinDays, kMaxDays);
    m_pSpin->SetBase(10);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(advanced, &QPushButton::clicked, this, &CWebSettingsDlg::OnAdvanced);
    connect(m_pAutoCheck, &QCheckBox::clicked, this, &CWebSettingsDlg::OnAutoCheck);
}

int CWebSettingsDlg::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CWebSettingsDlg::accept() {
    if (UpdateData(true))
        QDialog::accept();
}

void CWebSettingsDlg::showEvent(QShowEvent* event) {
    // Only a show that the program caused loads the fields into the controls; a spontaneous one
    // from the window system leaves what the user typed.
    if (!event->spontaneous()) {
        UpdateData(false);
        EnableDays(m_bAutoCheck);
    }
    QDialog::showEvent(event);
}

bool CWebSettingsDlg::UpdateData(bool bSaveAndValidate) {
    if (!bSaveAndValidate) {
        m_pAutoCheck->setChecked(m_bAutoCheck);
        m_pDaysEdit->setText(QString::number(m_nDays));
        return true;
    }
    // The check box is saved before the days are checked, so its state is kept even when the days
    // text is refused.
    m_bAutoCheck = m_pAutoCheck->isChecked();
    const std::optional<int> days = ParseInteger(m_pDaysEdit->text());
    if (!days)
        return RefuseDays("Please enter an integer.");
    m_nDays = *days;
    if (m_nDays < kMinDays || m_nDays > kMaxDays)
        return RefuseDays("Please enter an integer between 1 and 365.");
    return true;
}

bool CWebSettingsDlg::RefuseDays(const char* text) {
    // Focus and selection go to the field so the user can retype at once; returning false lets
    // callers return this result directly.
    m_messages.MessageBox(text);
    m_pDaysEdit->setFocus();
    m_pDaysEdit->selectAll();
    return false;
}

void CWebSettingsDlg::EnableDays(bool bEnable) {
    m_pSpin->setEnabled(bEnable);
    m_pDaysEdit->setEnabled(bEnable);
}

void CWebSettingsDlg::OnAutoCheck() {
    // This also checks the days text, so clicking the check box while the days text is bad shows
    // the refusal; the enabling still follows the saved check box.
    UpdateData(true);
    EnableDays(m_bAutoCheck);
}

void CWebSettingsDlg::OnAdvanced() {
    CAdvWebSettingsDlg advanced(this);
    advanced.m_strUrlBase = m_strUrlBase;
    advanced.m_strSection = m_strSection;
    advanced.m_strDefaultUrlBase = m_strDefaultUrlBase;
    advanced.m_strDefaultSection = m_strDefaultSection;
    // Changes are taken back only on OK, and the defaults go one way only.
    if (advanced.DoModal() == IDOK) {
        m_strUrlBase = advanced.m_strUrlBase;
        m_strSection = advanced.m_strSection;
    }
}
