/*
 * Paints a row's ground and then the cell's content, and works out the height a row needs. paint()
 * notes the cell and its ground in m_cell for as long as paintContent runs; paintShared relies on
 * that note to decide whether a look can be painted once into a pixmap and copied afterwards.
 * Subclasses replace paintContent and contentHeight, while paint() and sizeHint keep the ground
 * and the padding the same for them.
 */
#include "widgets/list/RecordItemDelegate.h"

#include "config/AppTheme.h"
#include "widgets/list/RecordTableView.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPixmapCache>
#include <cmath>

RecordItemDelegate::RecordItemDelegate(QFont font, QColor color, QObject *parent)
    : QStyledItemDelegate(parent), m_font(std::move(font)), m_color(std::move(color))
{
}

QColor RecordItemDelegate::rowGround(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Selection is decided first, so a selected row keeps its tint under the pointer. In a view
    // that is not a RecordTableView the cast gives null and no row is darkened.
    if (option.state & QStyle::State_Selected)
        return AppTheme::primarySoft;
    QColor ground = index.row() % 2 == 0 ? AppTheme::surface : AppTheme::subtleGround;
    const auto *view = qobject_cast<const RecordTableView *>(option.widget);
    if (view && view->hoveredRow() == index.row())
        ground = ground.darker(103);
    return ground;
}

QRect RecordItemDelegate::contentRect(const QStyleOptionViewItem &option)
{
    return option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
}

void RecordItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QColor ground = rowGround(option, index);
    painter->fillRect(option.rect, ground);
    // Set before paintContent and cleared after it: a paintShared call made outside paint() finds
    // no cell and draws directly.
    m_cell = Cell{option.rect, ground};
    paintContent(painter, option, index);
    m_cell.reset();
    painter->restore();
}

void RecordItemDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QFontMetrics fm(m_font);
    const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter->setFont(m_font);
    painter->setPen(m_color);
    // A model that gives no alignment yields zero flags, which fall back to left and vertically
    // centred.
    painter->drawText(r, int(align ? align : Qt::AlignLeft | Qt::AlignVCenter),
                      fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.width()));
}

void RecordItemDelegate::paintShared(QPainter *painter, const QRect &box, const QString &look, const SharedLook &draw) const
{
    // A copy is the same pixels only where the look lands whole pixels on whole pixels, over
    // the ground it was painted on, and is laid over it as it is.
    const QTransform device = painter->deviceTransform();
    // The stamp holds the ground as well as the look, hence the opaque ground and the box inside
    // the cell. A scale of 2 or an offset of 10.5 px fails the transform tests, and the engine is
    // checked for null before its type is read.
    const bool copied = m_cell && m_cell->ground.alpha() == 255 && !box.isEmpty() && m_cell->rect.contains(box)
                        && device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx())
                        && device.dy() == std::floor(device.dy()) && painter->opacity() == 1.0
                        && painter->compositionMode() == QPainter::CompositionMode_SourceOver && painter->paintEngine()
                        && painter->paintEngine()->type() == QPaintEngine::Raster;
    if (!copied) {
        draw(painter, box);
        return;
    }
    const QLatin1Char next('\n');
    // Position is left out, so equal looks match in whichever row they stand. The prefix keeps
    // these entries apart in the application-wide cache, and the line breaks keep neighbouring
    // fields from running together, as 1 and 23 would with 12 and 3.
    const QString key = QLatin1String("recordCell") + next + look + next + QString::number(m_cell->ground.rgba()) + next
                        + QString::number(box.width()) + QLatin1Char('x') + QString::number(box.height()) + next
                        + QString::number(int(painter->renderHints())) + next + QString::number(int(painter->layoutDirection()));
    QPixmap stamp;
    if (!QPixmapCache::find(key, &stamp)) {
        QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        // A new painter starts with some hints on; they are cleared so that the copy has exactly
        // the cell painter's hints.
        p.setRenderHints(p.renderHints(), false);
        p.setRenderHints(painter->renderHints());
        p.setLayoutDirection(painter->layoutDirection());
        const QRect local(QPoint(0, 0), box.size());
        // A new QImage has undefined pixels, and smoothed edges must blend with the row's ground.
        p.fillRect(local, m_cell->ground);
        draw(&p, local);
        p.end();
        stamp = QPixmap::fromImage(std::move(image));
        // The cache may drop or refuse an entry; the local stamp is still drawn, and the next miss
        // paints it again.
        QPixmapCache::insert(key, stamp);
    }
    painter->drawPixmap(box.topLeft(), stamp);
}

int RecordItemDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const
{
    return std::max(lineHeight, QFontMetrics(m_font).height());
}

QSize RecordItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = std::max(1, option.rect.width() - 2 * cellPadding);
    // An override may return less than lineHeight, so the minimum is applied again here. Content
    // of 20 gives a row of 20 + 2 * 8 = 36.
    const int content = std::max(lineHeight, contentHeight(option, index, width));
    return QSize(option.rect.width(), content + 2 * verticalPadding);
}

void RecordItemDelegate::drawInitial(QPainter *painter, const QRect &circle, const QString &name, const QColor &ground,
                                     const QColor &ink, qreal pointSize, const QString &fallback) const
{
    const QString trimmed = name.trimmed();
    const QString letter = trimmed.isEmpty() ? fallback : trimmed.left(1).toUpper();
    const QLatin1Char next('\n');
    // Keyed by the letter and not the name, so names with the same initial, colours and size share
    // one stamp.
    paintShared(painter, circle,
                QLatin1String("initial") + next + letter + next + QString::number(ground.rgba()) + next + QString::number(ink.rgba())
                    + next + QString::number(pointSize),
                [&](QPainter *p, const QRect &at) {
                    // On the direct path this is the cell's own painter, so its state is put back
                    // for what the caller draws next.
                    p->save();
                    p->setRenderHint(QPainter::Antialiasing);
                    p->setPen(Qt::NoPen);
                    p->setBrush(ground);
                    p->drawEllipse(at);
                    p->setFont(AppTheme::font(pointSize, QFont::ExtraBold));
                    p->setPen(ink);
                    p->drawText(at, Qt::AlignCenter, letter);
                    p->restore();
                });
}
