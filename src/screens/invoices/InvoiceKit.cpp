/*
 * Makes the painted boxes, texts, icons and pills for the invoice pages. Box draws itself from the
 * fill, border and radius it holds, while the functions below each return a new widget under the
 * given parent with its look set in code. They build on one another: figure() is a line() that may
 * shrink, and pill() sets a line() inside a Box.
 */
#include "screens/invoices/InvoiceKit.h"

#include "config/AppTheme.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace InvoiceKit {

Box::Box(QColor fill, QColor border, int radius, QWidget *parent)
    : QFrame(parent), m_fill(fill), m_border(border), m_radius(radius)
{
    // The ground comes from paintEvent alone, so Qt is not to paint a style sheet background
    // beneath it.
    setAttribute(Qt::WA_StyledBackground, false);
}

void Box::setLook(QColor fill, QColor border, int radius)
{
    m_fill = fill;
    m_border = border;
    m_radius = radius;
    update();
}

void Box::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A one pixel pen straddles its path, so the half pixel inset keeps the stroke inside the
    // widget: at 100 by 40 the outline runs from 0.5 to 99.5 across and 0.5 to 39.5 down.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // An invalid colour, as a default QColor() is, means no outline here and no fill below.
    painter.setPen(m_border.isValid() ? QPen(m_border, 1) : Qt::NoPen);
    painter.setBrush(m_fill.isValid() ? QBrush(m_fill) : Qt::NoBrush);
    painter.drawRoundedRect(box, m_radius, m_radius);
}

ElidedLabel *line(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new ElidedLabel(text, parent);
    label->setFont(AppTheme::font(size, weight));
    label->setColor(color);
    return label;
}

ElidedLabel *figure(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    ElidedLabel *label = line(text, size, weight, color, parent);
    label->setShrinksToFit(true);
    return label;
}

QLabel *paragraph(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new WrapLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(size, weight));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

QLabel *icon(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new WrapLabel(parent);
    label->setFixedSize(size, size);
    label->setAlignment(Qt::AlignCenter);
    // Without a parent to ask for its pixel ratio, the pixmap is made for a ratio of 2.
    label->setPixmap(Icons::pixmap(name, color, size, parent ? parent->devicePixelRatioF() : 2.0));
    return label;
}

Box *pill(const QString &word, const QColor &text, const QColor &ground, qreal size, QWidget *parent)
{
    auto *box = new Box(ground, QColor(), 10, parent);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(9, 3, 9, 3);
    auto *label = line(word, size, QFont::ExtraBold, text, box);
    label->setAlignment(Qt::AlignCenter);
    row->addWidget(label);
    box->setAccessibleName(word);
    // Fixed both ways, the pill keeps to its word and margins when a layout has room to spare.
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return box;
}

} // namespace InvoiceKit
