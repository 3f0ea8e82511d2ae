#pragma once
// Web Settings of one installation: the timed check on start-up and its interval in days (1 to
// 365, typed or stepped with arrows); the URL base and section are edited on the advanced page.

#include <QDialog>
#include <string>

class CUpDownCtrl;
class IMessageService;
class QCheckBox;
class QLineEdit;

class CWebSettingsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinDays = 1;
    static constexpr int kMaxDays = 365;

    // `messages` shows the refusal of a days value that is no integer or out of range.
    CWebSettingsDlg(QWidget* parent, IMessageService& messages, const std::string& urlBase,
                    const std::string& section, int days, bool autoCheck);

    // IDOK or IDCANCEL; after IDOK the four values are what the user confirmed.
    int DoModal();

    bool m_bAutoCheck;
    int m_nDays;
    std::string m_strUrlBase;
    std::string m_strSection;
    // What the advanced page's Defaults button restores; the dialog never changes them.
    std::string m_strDefaultUrlBase;
    std::string m_strDefaultSection;

public slots:
    // Closes only when the days value is valid.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Fields to controls, or controls to fields with the days check; false when it refused.
    bool UpdateData(bool bSaveAndValidate);
    bool RefuseDays(const char* text);
    void EnableDays(bool bEnable);
    void OnAutoCheck();
    void OnAdvanced();

    IMessageService& m_messages;
    QLineEdit* m_pDaysEdit;
    QCheckBox* m_pAutoCheck;
    CUpDownCtrl* m_pSpin;
};
