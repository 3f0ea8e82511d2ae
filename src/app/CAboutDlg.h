#pragma once
// The About box: the program's name and icon, the program's and the engine's version texts.

#include <QDialog>
#include <string>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(QWidget* parent, const std::string& programVersion, const std::string& engineVersion);

    std::string m_strEngineVersion;
    std::string m_strProgramVersion;
};

// The About command: reads this process's two version texts and shows the box.
void ShowAboutBox(QWidget* parent);
