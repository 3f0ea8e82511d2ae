/*
 * Shows a modal QMessageBox over the active window and maps its result to the IDYES, IDNO,
 * IDCANCEL or IDOK codes; the role argument is not used.
 */
#include "app/CQtMessageService.h"

#include <QApplication>
#include <QMessageBox>

int CQtMessageService::MessageBox(const std::string& text, unsigned type, MessageRole) {
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    // Only the yes/no and yes/no/cancel button sets are recognised; every other type shows OK
    // alone.
    if ((type & MB_TYPEMASK) == MB_YESNO)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if ((type & MB_TYPEMASK) == MB_YESNOCANCEL)
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    const QMessageBox::Icon icon =
        MessageIcon(type) == MB_ICONWARNING ? QMessageBox::Warning : QMessageBox::Question;
    QMessageBox box(icon, QString::fromUtf8(kMessageCaption), QString::fromStdString(text), buttons,
                    QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    default:
        // OK, or closing the box by other means, arrives here: it gives IDOK when the type is
        // MB_OK, and IDCANCEL otherwise.
        return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
    }
}
