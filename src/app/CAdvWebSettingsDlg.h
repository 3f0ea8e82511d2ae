#pragma once
// Advanced Web Settings: the URL base and the update section of an installation's web update,
// with a Defaults button that puts back the defaults the caller supplied.

#include <QDialog>
#include <string>

class QLineEdit;

class CAdvWebSettingsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAdvWebSettingsDlg(QWidget* parent);

    // IDOK or IDCANCEL; the controls are filled from the fields when the dialog shows.
    int DoModal();

    std::string m_strUrlBase;
    std::string m_strSection;
    std::string m_strDefaultUrlBase;
    std::string m_strDefaultSection;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void UpdateData(bool bSaveAndValidate);
    void OnDefaults();

    QLineEdit* m_pUrlBase;
    QLineEdit* m_pSection;
};
