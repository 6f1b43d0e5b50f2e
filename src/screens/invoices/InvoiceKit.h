#pragma once
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QString>

class ElidedLabel;
class QLabel;

// Small painted pieces the invoice pages share: a box with its own fill, border and
// corners (drawn, so no per-widget style sheet is needed), one-line coloured texts and
// icons.
namespace InvoiceKit {

class Box : public QFrame {
public:
    explicit Box(QColor fill, QColor border = QColor(), int radius = 8, QWidget *parent = nullptr);
    void setLook(QColor fill, QColor border, int radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    int m_radius;
};

// One line in a font and colour, cut with an ellipsis when it does not fit.
ElidedLabel *line(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent = nullptr);
// An amount or other figure on one line: drawn smaller where it does not fit, never cut
// while two thirds of its size still holds it whole.
ElidedLabel *figure(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent = nullptr);
// Wrapping text in a font and colour.
QLabel *paragraph(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent = nullptr);
// An icon of the set, `size` pixels, in a fixed box.
QLabel *icon(const QString &name, const QColor &color, int size, QWidget *parent = nullptr);
// A word on a rounded ground, as the status pills and tags show.
Box *pill(const QString &word, const QColor &text, const QColor &ground, qreal size = 11, QWidget *parent = nullptr);

} // namespace InvoiceKit
