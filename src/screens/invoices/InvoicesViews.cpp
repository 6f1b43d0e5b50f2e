#include "screens/invoices/InvoicesViews.h"

#include "config/AppTheme.h"
#include "models/InvoicesTableModel.h"
#include "models/ListRoles.h"
#include "widgets/Icons.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace {

const QColor navy(0x1E, 0x29, 0x3B);
const QColor teal(0x0D, 0x94, 0x88);

QString labelOf(const QString &key)
{
    if (key == QLatin1String("breakdown"))
        return QStringLiteral("View Financial Breakdown");
    if (key == QLatin1String("print"))
        return QStringLiteral("Print Receipt");
    if (key == QLatin1String("pay"))
        return QStringLiteral("Record Payment");
    return QStringLiteral("WhatsApp Receipt");
}

QColor colourOf(const QString &key)
{
    if (key == QLatin1String("pay"))
        return QColor(0xD9, 0x77, 0x06);
    if (key == QLatin1String("whatsapp"))
        return QColor(0x16, 0xA3, 0x4A);
    if (key == QLatin1String("print"))
        return AppTheme::slate;
    return teal;
}

// A money cell in the colour its model gives.
class MoneyDelegate : public RecordItemDelegate {
public:
    using RecordItemDelegate::RecordItemDelegate;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setFont(m_font);
        painter->setPen(colour.isValid() ? colour.value<QColor>() : m_color);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(m_font).elidedText(index.data().toString(), Qt::ElideRight, r.width()));
    }
};

// The patient: a round badge with the name's first letter, the name with an open mark,
// and the phone under it.
class PatientDelegate : public RecordItemDelegate {
public:
    explicit PatientDelegate(QObject *parent)
        : RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, parent), m_small(AppTheme::font(11.5))
    {
    }

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QString name = index.data().toString();
        const QString letter = name.trimmed().isEmpty() ? QStringLiteral("P") : name.trimmed().left(1).toUpper();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect badge(r.left(), r.center().y() - 15, 30, 30);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::tealSoft);
        painter->drawEllipse(badge);
        painter->setFont(AppTheme::font(13, QFont::ExtraBold));
        painter->setPen(AppTheme::tealInk);
        painter->drawText(badge, Qt::AlignCenter, letter);

        const int x = badge.right() + 9;
        const int width = std::max(0, r.right() - x - 18);
        const QFontMetrics nm(m_font), pm(m_small);
        const QString shownName = nm.elidedText(name, Qt::ElideRight, width);
        painter->setFont(m_font);
        painter->setPen(AppTheme::ink);
        const int nameBase = r.center().y() - 3;
        painter->drawText(x, nameBase, shownName);
        const int markX = x + nm.horizontalAdvance(shownName) + 4;
        if (markX + 12 <= r.right())
            painter->drawPixmap(markX, nameBase - 11, Icons::pixmap(QStringLiteral("arrow_forward"), teal, 12, painter->device()->devicePixelRatioF()));
        painter->setFont(m_small);
        painter->setPen(AppTheme::muted);
        painter->drawText(x, r.center().y() + pm.ascent() + 1,
                          pm.elidedText(index.data(ListRoles::Detail).toString(), Qt::ElideRight, std::max(0, r.right() - x)));
    }
    int contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const override { return 36; }

private:
    QFont m_small;
};

} // namespace

namespace InvoicesViews {

QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    const qreal r = w - fixedColumnsWidth;
    return {38, 0.26 * r, 0.20 * r, 0.14 * r, 0.13 * r, 0.13 * r, 85, 0.14 * r, 140};
}

QString actionIcon(const QString &key)
{
    if (key == QLatin1String("breakdown"))
        return QStringLiteral("visibility");
    if (key == QLatin1String("print"))
        return QStringLiteral("print");
    if (key == QLatin1String("pay"))
        return QStringLiteral("payments");
    return QStringLiteral("chat");
}

RecordTableView *makeTable(QAbstractItemModel *model, QWidget *parent)
{
    using Model = InvoicesTableModel;
    auto *table = new RecordTableView(parent);
    table->setObjectName(QStringLiteral("invoicesTable"));
    table->setAccessibleName(QStringLiteral("Invoices"));
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading, navy, Qt::white);

    table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::slate, table));
    table->setItemDelegateForColumn(Model::Patient, new PatientDelegate(table));
    table->setItemDelegateForColumn(Model::Doctor, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::slate, table));
    table->setItemDelegateForColumn(Model::NetPayable, new MoneyDelegate(AppTheme::font(13, QFont::Bold), teal, table));
    table->setItemDelegateForColumn(Model::Paid, new MoneyDelegate(AppTheme::font(13, QFont::DemiBold), teal, table));
    table->setItemDelegateForColumn(Model::Due, new MoneyDelegate(AppTheme::font(13, QFont::DemiBold), teal, table));
    table->setItemDelegateForColumn(Model::Status, new PillDelegate(AppTheme::font(10, QFont::ExtraBold), table));
    table->setItemDelegateForColumn(Model::Date, new RecordItemDelegate(AppTheme::font(12), AppTheme::muted, table));
    table->setItemDelegateForColumn(Model::Actions, new InvoiceActionsDelegate(table));
    table->setModel(model);
    table->setColumnWidthRule(&columnWidths);
    table->setMouseTracking(true);
    return table;
}

} // namespace InvoicesViews

InvoiceActionsDelegate::InvoiceActionsDelegate(QObject *parent)
    : RecordItemDelegate(AppTheme::font(12), AppTheme::slate, parent)
{
}

QList<QRect> InvoiceActionsDelegate::buttonRects(const QRect &cell, int count)
{
    QList<QRect> rects;
    if (count <= 0)
        return rects;
    // The group shrinks as a whole when the column is too narrow for it.
    const int wanted = count * buttonSize + (count - 1) * gap;
    const int room = cell.width() - 2 * cellPadding;
    const qreal scale = wanted > room && room > 0 ? qreal(room) / wanted : 1.0;
    const int size = int(buttonSize * scale);
    const int step = int((buttonSize + gap) * scale);
    const int total = (count - 1) * step + size;
    int x = cell.center().x() - total / 2;
    const int y = cell.center().y() - size / 2;
    for (int i = 0; i < count; ++i, x += step)
        rects << QRect(x, y, size, size);
    return rects;
}

QString InvoiceActionsDelegate::keyAt(const QRect &cell, const QPoint &pos, const QModelIndex &index)
{
    const QStringList keys = index.data(InvoicesTableModel::ActionsRole).toStringList();
    const QList<QRect> rects = buttonRects(cell, int(keys.size()));
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos))
            return keys[i];
    return {};
}

void InvoiceActionsDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStringList keys = index.data(InvoicesTableModel::ActionsRole).toStringList();
    const QList<QRect> rects = buttonRects(option.rect, int(keys.size()));
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const QPoint pointer = view ? view->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < rects.size(); ++i) {
        const QColor colour = colourOf(keys[i]);
        QColor ground = colour;
        ground.setAlpha(rects[i].contains(pointer) ? 60 : 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ground);
        painter->drawRoundedRect(rects[i], 6, 6);
        const int iconSize = std::max(8, rects[i].width() * 16 / buttonSize);
        const QPixmap pixmap = Icons::pixmap(InvoicesViews::actionIcon(keys[i]), colour, iconSize, painter->device()->devicePixelRatioF());
        painter->drawPixmap(rects[i].center().x() - iconSize / 2 + 1, rects[i].center().y() - iconSize / 2 + 1, pixmap);
    }
}

int InvoiceActionsDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const { return buttonSize; }

bool InvoiceActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                         const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QString key = keyAt(option.rect, mouse->position().toPoint(), index);
            if (!key.isEmpty()) {
                Q_EMIT actionClicked(key, index);
                return true;
            }
        }
    }
    return RecordItemDelegate::editorEvent(event, model, option, index);
}

bool InvoiceActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const QString key = keyAt(option.rect, event->pos(), index);
        if (!key.isEmpty()) {
            QToolTip::showText(event->globalPos(), labelOf(key), view);
            return true;
        }
    }
    return RecordItemDelegate::helpEvent(event, view, option, index);
}
