/*
 * Lays out cards, each with a title, a figure and a hint, in rows that refold with the width.
 * FigureStrip creates the cards, hands them its text sizes and places them through arrange, which
 * runs on a resize and whenever a card, the rule or the short row's place changes. A card sends
 * its changes through two methods: recolour works out the colours from its look and settings, and
 * respeak renews the accessible name from its texts.
 */
#include "widgets/FigureStrip.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/WrapLabel.h"
#include "widgets/IconTile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr qreal figureCardRadius = 14;
constexpr int figureBand = 4;
constexpr int figureTileSide = 34;
} // namespace

FigureCard::FigureCard(const QString &title, const QColor &accent, Look look, QWidget *parent)
    : QFrame(parent), m_look(look), m_accent(accent)
{
    setFrameShape(QFrame::NoFrame);
    // Read one by one with the keyboard, as a screen reader reads the figures.
    setFocusPolicy(Qt::TabFocus);
    // The width of the texts is ignored, so the strip's columns set the card's width and a long
    // title cannot widen its column.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(this);
    // A striped card's left margin grows by the band, from 16 to 20, so the texts keep the same
    // distance from it as from a plain card's edge.
    column->setContentsMargins(look == Look::striped ? 16 + figureBand : 16, 14, 16, 14);
    column->setSpacing(8);
    auto *top = new QHBoxLayout();
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(10);
    m_title = new WrapLabel(title, this);
    // Six to a row leave a title little width: it wraps whole rather than end in an ellipsis.
    m_title->setWordWrap(true);
    m_title->setMinimumWidth(1);
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // This row has to stay the column's first item: setIcon finds it by that position and puts the
    // icon in front of the title.
    top->addWidget(m_title, 1, Qt::AlignVCenter);
    column->addLayout(top);
    m_value = new ElidedLabel(QString(), this);
    m_value->setShrinksToFit(true);
    column->addWidget(m_value);
    m_hint = new ElidedLabel(QString(), this);
    m_hint->hide();
    column->addWidget(m_hint);
    column->addStretch(1);
    // These three touch the title, the figure and the hint, so they come after all of them exist.
    // The sizes match the strip's defaults.
    setSizes(12.5, 20);
    recolour();
    respeak();
}

void FigureCard::setIcon(const QString &icon)
{
    m_icon = icon;
    // The tile is made once, at the first icon; a later icon reaches it through recolour.
    if (!m_iconTile) {
        m_iconTile = new IconTile(icon, m_accent, QColor(), figureTileSide, 20, 9, this);
        static_cast<QHBoxLayout *>(layout()->itemAt(0)->layout())->insertWidget(0, m_iconTile, 0, Qt::AlignTop);
    }
    recolour();
}

void FigureCard::setValue(const QString &value)
{
    if (value == m_value->text())
        return;
    m_value->setText(value);
    respeak();
}

void FigureCard::setHint(const QString &hint)
{
    // Pages set their figures again at every change of what they hold.
    if (hint == m_hint->text() && m_hint->isVisibleTo(this) == !hint.isEmpty())
        return;
    m_hint->setText(hint);
    m_hint->setVisible(!hint.isEmpty());
    respeak();
}

void FigureCard::setAccent(const QColor &accent)
{
    if (accent == m_accent)
        return;
    m_accent = accent;
    recolour();
    update();
}

void FigureCard::setValueInk()
{
    m_valueInk = true;
    recolour();
}

void FigureCard::setTextColour(const QColor &text)
{
    // An invalid colour brings the accent back for the words.
    m_text = text;
    recolour();
}

QString FigureCard::title() const { return m_title->text(); }

QString FigureCard::value() const { return m_value->text(); }

QString FigureCard::hint() const { return m_hint->text(); }

QString FigureCard::spokenText() const
{
    // For example "Orders: 12, today", or "Orders: 12" when there is no hint.
    QString said = title() + QStringLiteral(": ") + value();
    if (!hint().isEmpty())
        said += QStringLiteral(", ") + hint();
    return said;
}

void FigureCard::setSizes(qreal titleSize, qreal valueSize)
{
    const bool filled = m_look == Look::filled;
    AppStyle::setTextRole(m_title, filled ? AppTheme::TextRole::onAccent : AppTheme::TextRole::caption, titleSize, QFont::DemiBold);
    m_value->setFont(AppTheme::font(valueSize, QFont::ExtraBold));
    // The hint is one below the title but not under 11: a title of 12.5 gives 11.5, and one of 11
    // gives 11.
    m_hint->setFont(AppTheme::font(std::max<qreal>(11, titleSize - 1), QFont::DemiBold));
}

void FigureCard::recolour()
{
    const bool filled = m_look == Look::filled;
    const QColor onGround = AppTheme::textRoleColour(AppTheme::TextRole::onAccent);
    // On a filled card the colour for text on the accent wins over all else. Elsewhere the figure
    // takes the ink if asked, then the text colour, then the accent; the hint follows the last two
    // alone.
    const QColor words = m_text.isValid() ? m_text : m_accent;
    m_value->setColor(filled ? onGround : m_valueInk ? AppTheme::ink : words);
    m_hint->setColor(filled ? onGround : words);
    if (m_iconTile) {
        QColor tint = m_accent;
        // An alpha of 28 out of 255 leaves about 11 percent of the accent as the tile's ground.
        tint.setAlpha(28);
        m_iconTile->setIcon(m_icon, filled ? AppTheme::surface : m_accent, 20);
        m_iconTile->setGround(filled ? AppTheme::onAccentWash : tint);
    }
}

void FigureCard::respeak() { setAccessibleName(spokenText()); }

void FigureCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so half the border's width is taken off each side to keep the
    // border inside the widget.
    const qreal inset = AppTheme::cardBorderWidth / 2;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(box, figureCardRadius, figureCardRadius);
    const bool filled = m_look == Look::filled;
    p.fillPath(shape, filled ? m_accent : AppTheme::surface);
    if (m_look == Look::striped) {
        // The clip rounds the band's corners with the card's. It is undone before the outline is
        // drawn, or the outline's outer half would be cut away.
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(box.left(), box.top(), figureBand, box.height()), m_accent);
        p.restore();
    }
    // The focus outline takes the border's place; a filled card has no outline until it is
    // focused.
    if (hasFocus())
        p.strokePath(shape, QPen(filled ? AppTheme::ink : AppTheme::accent, 2));
    else if (!filled)
        p.strokePath(shape, QPen(AppTheme::cardBorder, AppTheme::cardBorderWidth));
}

FigureStrip::FigureStrip(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout(this))
{
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(12);
}

FigureCard *FigureStrip::addFigure(const QString &title, const QColor &accent, FigureCard::Look look)
{
    auto *card = new FigureCard(title, accent, look, this);
    card->setSizes(m_titleSize, m_valueSize);
    m_cards << card;
    // Forced, because a new card needs a place even when the number of columns stays the same.
    arrange(true);
    return card;
}

void FigureStrip::setColumnRule(std::function<int(int width)> rule)
{
    m_rule = std::move(rule);
    arrange(true);
}

void FigureStrip::setShortRowFirst(bool first)
{
    m_shortRowFirst = first;
    arrange(true);
}

void FigureStrip::setTextSizes(qreal titleSize, qreal valueSize)
{
    // Kept as well as applied, so that cards added later get the same sizes.
    m_titleSize = titleSize;
    m_valueSize = valueSize;
    for (FigureCard *card : std::as_const(m_cards))
        card->setSizes(titleSize, valueSize);
}

void FigureStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange(false);
}

void FigureStrip::arrange(bool force)
{
    const int count = int(m_cards.size());
    // Besides having nothing to place, an empty strip would give clamp an upper bound below its
    // lower one.
    if (count == 0)
        return;
    // A rule may answer anything: 0 becomes 1, and more columns than cards becomes one row.
    // Without a rule the columns equal the cards.
    const int columns = std::clamp(m_rule ? m_rule(width()) : count, 1, count);
    if (columns == m_columns && !force)
        return;
    const bool changed = columns != m_columns;
    m_columns = columns;
    // Takes the cards out of the grid only; they stay children of the strip and are added again
    // below.
    for (FigureCard *card : std::as_const(m_cards))
        m_grid->removeWidget(card);
    // A grid layout does not give up columns it once had, so their stretch is cleared or they
    // would still claim width after a fold.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c, 1);

    // The short row's cards share the whole width: each spans its part of the columns.
    const int shortCount = count % columns;
    // Five cards in three columns leave two over: the short row is row 1, or row 0 when it leads.
    // -1 matches no row.
    const int shortRow = shortCount == 0 ? -1 : m_shortRowFirst ? 0 : count / columns;
    int index = 0;
    for (int row = 0; index < count; ++row) {
        const int inRow = row == shortRow ? shortCount : columns;
        for (int i = 0; i < inRow; ++i, ++index) {
            // The last card takes the columns left by the division. Two cards over three columns
            // span 1 and 2; two over four span 2 each.
            const int span = columns / inRow;
            const int at = i * span;
            m_grid->addWidget(m_cards[index], row, at, 1, i == inRow - 1 ? columns - at : span);
        }
    }
    // Sent last, when the cards are in place, and not for a new layout in the same number of
    // columns. Three cards added without a rule send 1, 2 and 3.
    if (changed)
        emit arranged(columns);
}
