#pragma once
// A pair of arrows beside an edit field (its buddy) that steps the integer in the field by one
// within a range, stopping at either end. The field stays free text: what is typed is checked
// when the dialog takes its values.

#include <QWidget>

class QLineEdit;
class QToolButton;

class CUpDownCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownCtrl(QWidget* parent);

    // Narrows `buddy` and takes the freed strip at its right.
    void SetBuddy(QLineEdit* buddy);
    // lower <= upper; the up arrow goes towards upper.
    void SetRange(int lower, int upper);
    void SetBase(int base) { m_base = base; }
    int GetPos() const { return m_pos; }

    // Moves the buddy's value by `delta`: a value outside the range first goes to the nearer end;
    // a text that is no number starts from the last position.
    void Step(int delta);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_pUp;
    QToolButton* m_pDown;
    QLineEdit* m_pBuddy = nullptr;
    int m_lower = 0;
    int m_upper = 100;
    int m_base = 10;
    int m_pos = 0;
};
