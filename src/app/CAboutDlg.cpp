/*
 * Builds the About box by hand: the icon, labels and OK button sit at fixed template coordinates,
 * which CDialogLayout converts using the dialog's font. ShowAboutBox reads the program and engine
 * version texts and shows the dialog modally.
 */
#include "app/CAboutDlg.h"

#include "app/CDialogLayout.h"
#include "app/DialogControls.h"
#include "views/AboutVersions.h"

CAboutDlg::CAboutDlg(QWidget* parent, const std::string& programVersion,
                     const std::string& engineVersion)
    : QDialog(parent), m_strEngineVersion(engineVersion), m_strProgramVersion(programVersion) {
    setObjectName("CAboutDlg");
    setWindowTitle("About Toolshed");
    // The font must be set before the layout is made, as the layout converts its units from
    // font().
    setFont(CDialogLayout::TemplateFont(font()));
    const CDialogLayout layout(font());
    setFixedSize(layout.Size(241, 82));

    auto* icon = new QLabel(this);
    icon->setObjectName("appIcon");
    // The icon keeps a fixed 32-pixel size, not converted by the layout.
    icon->setPixmap(windowIcon().pixmap(32, 32));
    icon->setGeometry(QRect(layout.X(11), layout.Y(17), 32, 32));

    AddLabel(this, layout, "programName", "Toolshed", 39, 15, 140);
    AddLabel(this, layout, "programVersionLabel", "GUI Version:", 39, 29, 44);
    AddLabel(this, layout, "programVersion", QString::fromStdString(m_strProgramVersion), 85, 29,
             95)
        ->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AddLabel(this, layout, "engineVersionLabel", "DLL Version:", 39, 43, 44);
    AddLabel(this, layout, "engineVersion", QString::fromStdString(m_strEngineVersion), 85, 43, 95)
        ->setTextInteractionFlags(Qt::TextSelectableByMouse);

    QPushButton* ok = AddButton(this, layout, "okButton", "OK", 184, 16);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowAboutBox(QWidget* parent) {
    const AboutVersionTexts versions = ReadAboutVersionTexts();
    // The dialog lives on the stack: exec blocks until it is closed, and the dialog is destroyed
    // on return.
    CAboutDlg about(parent, versions.program, versions.engine);
    about.exec();
}
