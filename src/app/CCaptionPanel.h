#pragma once
// A caption above a pane: the button face, the caption in a small font at (4, 2) on an opaque
// white cell, and a one-pixel shadow frame.

#include <QString>
#include <QWidget>

class CCaptionPanel final : public QWidget {
    Q_OBJECT
public:
    // The height of the caption row.
    static constexpr int kHeight = 20;

    explicit CCaptionPanel(QWidget* parent = nullptr);

    // Repaints only when the caption changes.
    void SetCaption(const QString& caption);
    const QString& Caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont m_font;
    QString m_caption;
};
