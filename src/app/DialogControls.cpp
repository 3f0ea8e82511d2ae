/*
 * Each helper creates a control owned by the dialog, gives it an object name and places it through
 * the layout at the dialog-unit rectangle it is given.
 */
#include "app/DialogControls.h"

#include "app/CDialogLayout.h"

QLabel* AddLabel(QWidget* dialog, const CDialogLayout& layout, const char* name,
                 const QString& text, int x, int y, int cx) {
    auto* label = new QLabel(text, dialog);
    label->setObjectName(name);
    // Labels are always 8 units high; only their width varies.
    layout.Place(label, x, y, cx, 8);
    return label;
}

QLineEdit* AddEdit(QWidget* dialog, const CDialogLayout& layout, const char* name, int x, int y,
                   int cx, int cy) {
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(name);
    layout.Place(edit, x, y, cx, cy);
    return edit;
}

QPushButton* AddButton(QWidget* dialog, const CDialogLayout& layout, const char* name,
                       const QString& text, int x, int y) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(name);
    layout.Place(button, x, y, 50, 14);
    return button;
}
