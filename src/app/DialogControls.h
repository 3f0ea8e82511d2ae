#pragma once
// The controls of the program's dialogs, placed in dialog units and named for tests.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class CDialogLayout;

QLabel* AddLabel(QWidget* dialog, const CDialogLayout& layout, const char* name,
                 const QString& text, int x, int y, int cx);
QLineEdit* AddEdit(QWidget* dialog, const CDialogLayout& layout, const char* name, int x, int y,
                   int cx, int cy);
// A push button of the templates' 50 by 14 units.
QPushButton* AddButton(QWidget* dialog, const CDialogLayout& layout, const char* name,
                       const QString& text, int x, int y);
