/*
 * Edits two strings in a fixed-size dialog laid out in dialog units. The public fields hold the
 * data: showEvent copies them into the two line edits, accept copies the edits back before
 * closing, and Defaults replaces both fields with the default fields and refreshes the edits. A
 * caller sets all four fields before DoModal and reads the first two after IDOK.
 */
#include "app/CAdvWebSettingsDlg.h"

#include "app/CDialogLayout.h"
#include "app/DialogControls.h"
#include "platform/MessageService.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QShowEvent>

CAdvWebSettingsDlg::CAdvWebSettingsDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CAdvWebSettingsDlg");
    setWindowTitle("Advanced Web Settings");
    setFont(CDialogLayout::TemplateFont(font()));
    const CDialogLayout layout(font());
    // Dialog units are converted with the font set just above, so the dialog's size follows that
    // font.
    setFixedSize(layout.Size(256, 84));

    QPushButton* ok = AddButton(this, layout, "okButton", "OK", 199, 7);
    ok->setDefault(true);
    QPushButton* cancel = AddButton(this, layout, "cancelButton", "Cancel", 199, 26);
    auto* group = new QGroupBox(this);
    group->setObjectName("groupBox");
    layout.Place(group, 7, 10, 184, 55);
    QLabel* urlLabel = AddLabel(this, layout, "urlBaseLabel", "&Base URL:", 11, 24, 54);
    m_pUrlBase = AddEdit(this, layout, "urlBaseEdit", 66, 21, 119, 13);
    // The buddy lets the label's & mnemonic move focus to the edit.
    urlLabel->setBuddy(m_pUrlBase);
    QLabel* sectionLabel = AddLabel(this, layout, "sectionLabel", "&Update Section:", 11, 47, 54);
    m_pSection = AddEdit(this, layout, "sectionEdit", 66, 44, 119, 13);
    sectionLabel->setBuddy(m_pSection);
    QPushButton* defaults = AddButton(this, layout, "defaultsButton", "Defaults", 199, 63);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &CAdvWebSettingsDlg::OnDefaults);
}

int CAdvWebSettingsDlg::DoModal() {
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CAdvWebSettingsDlg::accept() {
    // Copied before the dialog closes, so that after IDOK the fields hold what the edits showed.
    UpdateData(true);
    QDialog::accept();
}

void CAdvWebSettingsDlg::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as a restore from minimised; skipping
    // them keeps what the user has typed.
    if (!event->spontaneous())
        UpdateData(false);
    QDialog::showEvent(event);
}

void CAdvWebSettingsDlg::UpdateData(bool bSaveAndValidate) {
    if (bSaveAndValidate) {
        m_strUrlBase = m_pUrlBase->text().toStdString();
        m_strSection = m_pSection->text().toStdString();
    } else {
        m_pUrlBase->setText(QString::fromStdString(m_strUrlBase));
        m_pSection->setText(QString::fromStdString(m_strSection));
    }
}

void CAdvWebSettingsDlg::OnDefaults() {
    m_strUrlBase = m_strDefaultUrlBase;
    m_strSection = m_strDefaultSection;
    UpdateData(false);
}
