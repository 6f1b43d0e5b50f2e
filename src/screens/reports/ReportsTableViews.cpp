#include "screens/reports/ReportsTableViews.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/ReportsTableModel.h"
#include "widgets/Icons.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace ReportsTableViews {

QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    const qreal r = w - fixedColumnsWidth;
    return {38, 0.24 * r, 0.32 * r, 100, 0.24 * r, 0.20 * r, 230};
}

QList<QRect> actionRects(const QRect &cell, int count)
{
    QList<QRect> rects;
    if (count <= 0)
        return rects;
    const int available = cell.width() - 4;
    const int wanted = count * actionSize + (count - 1) * actionGap;
    // The group shrinks as one to fit the column; it never wraps.
    const qreal scale = wanted > available ? qreal(available) / wanted : 1.0;
    const int size = int(actionSize * scale);
    const int gap = int(actionGap * scale);
    const int total = count * size + (count - 1) * gap;
    int x = cell.left() + (cell.width() - total) / 2;
    const int y = cell.top() + (cell.height() - size) / 2;
    for (int i = 0; i < count; ++i) {
        rects << QRect(x, y, size, size);
        x += size + gap;
    }
    return rects;
}

ActionLook actionLook(const QString &key)
{
    const QColor teal(0x0D, 0x94, 0x88), tealGround(0xF0, 0xFD, 0xFA);
    const QColor amber(0xD9, 0x77, 0x06), amberGround(0xFF, 0xFB, 0xEB);
    const QColor green(0x05, 0x96, 0x69), greenGround(0xEC, 0xFD, 0xF5);
    const QColor red(0xDC, 0x26, 0x26), redGround(0xFE, 0xF2, 0xF2);
    if (key == QLatin1String("tests"))
        return {tealGround, teal, QStringLiteral("labs")};
    if (key == QLatin1String("results"))
        return {tealGround, teal, QStringLiteral("notes")};
    if (key == QLatin1String("payment"))
        return {amberGround, amber, QStringLiteral("payments")};
    if (key == QLatin1String("approve"))
        return {greenGround, green, QStringLiteral("verified")};
    if (key == QLatin1String("print"))
        return {tealGround, teal, QStringLiteral("print")};
    if (key == QLatin1String("whatsapp"))
        return {greenGround, green, QStringLiteral("chat")};
    return {redGround, red, QStringLiteral("delete")};
}

RecordTableView *makeTable(QAbstractItemModel *model, ActionHandler act, QWidget *parent)
{
    using Model = ReportsTableModel;
    auto *table = new RecordTableView(parent);
    table->setObjectName(QStringLiteral("reportsTable"));
    table->setAccessibleName(QStringLiteral("Reports"));
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading, QColor(0x1E, 0x29, 0x3B), Qt::white);
    table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::slate, table));
    table->setItemDelegateForColumn(Model::Booking, new TwoLineDelegate(AppTheme::font(13, QFont::Bold), AppTheme::primary,
                                                                        AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    table->setItemDelegateForColumn(Model::Patient, new TwoLineDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink,
                                                                        AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    auto *pills = new PillDelegate(AppTheme::font(10, QFont::ExtraBold), table);
    table->setItemDelegateForColumn(Model::Status, pills);
    table->setItemDelegateForColumn(Model::Payment, pills);
    table->setItemDelegateForColumn(Model::ApprovedBy, new TwoLineDelegate(AppTheme::font(12.5, QFont::DemiBold), AppTheme::ink,
                                                                           AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    table->setItemDelegateForColumn(Model::Actions, new ReportActionsDelegate(std::move(act), table));
    table->setModel(model);
    table->setColumnWidthRule(&columnWidths);
    return table;
}

} // namespace ReportsTableViews

TwoLineDelegate::TwoLineDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent)
    : RecordItemDelegate(std::move(titleFont), std::move(titleColor), parent), m_detailFont(std::move(detailFont)),
      m_detailColor(std::move(detailColor))
{
}

void TwoLineDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QFontMetrics tm(m_font), dm(m_detailFont);
    const QString detail = index.data(ListRoles::Detail).toString();
    const bool muted = index.data(ReportsTableModel::MutedRole).toBool();
    const int height = tm.height() + (detail.isEmpty() ? 0 : 2 + dm.height());
    int y = r.top() + (r.height() - height) / 2;
    QFont title = m_font;
    if (muted) {
        title.setItalic(true);
        title.setWeight(QFont::Normal);
    }
    painter->setFont(title);
    painter->setPen(muted ? AppTheme::muted : m_color);
    painter->drawText(QRect(r.left(), y, r.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.width()));
    if (detail.isEmpty())
        return;
    y += tm.height() + 2;
    painter->setFont(m_detailFont);
    painter->setPen(m_detailColor);
    painter->drawText(QRect(r.left(), y, r.width(), dm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      dm.elidedText(detail, Qt::ElideRight, r.width()));
}

int TwoLineDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &index, int) const
{
    const bool detail = !index.data(ListRoles::Detail).toString().isEmpty();
    return QFontMetrics(m_font).height() + (detail ? 2 + QFontMetrics(m_detailFont).height() : 0);
}

ReportActionsDelegate::ReportActionsDelegate(ReportsTableViews::ActionHandler act, QObject *parent)
    : RecordItemDelegate(AppTheme::font(11), AppTheme::ink, parent), m_act(std::move(act))
{
}

void ReportActionsDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStringList keys = index.data(ReportsTableModel::ActionKeysRole).toStringList();
    const QList<QRect> rects = ReportsTableViews::actionRects(contentRect(option), int(keys.size()));
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal dpr = option.widget ? option.widget->devicePixelRatioF() : 1.0;
    for (int i = 0; i < keys.size(); ++i) {
        const ReportsTableViews::ActionLook look = ReportsTableViews::actionLook(keys[i]);
        const QRectF box = QRectF(rects[i]).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor border = look.ink;
        border.setAlphaF(0.3);
        painter->setPen(QPen(border, 1));
        painter->setBrush(look.ground);
        painter->drawRoundedRect(box, 6, 6);
        const int iconSize = std::max(8, rects[i].width() * 16 / ReportsTableViews::actionSize);
        const QPixmap icon = Icons::pixmap(look.icon, look.ink, iconSize, dpr);
        const QRect target(rects[i].center().x() - iconSize / 2 + 1, rects[i].center().y() - iconSize / 2 + 1, iconSize, iconSize);
        painter->drawPixmap(target, icon);
    }
}

int ReportActionsDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const
{
    return ReportsTableViews::actionSize;
}

int ReportActionsDelegate::hit(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const
{
    const QStringList keys = index.data(ReportsTableModel::ActionKeysRole).toStringList();
    const QList<QRect> rects = ReportsTableViews::actionRects(contentRect(option), int(keys.size()));
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos))
            return i;
    return -1;
}

bool ReportActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const int i = mouse->button() == Qt::LeftButton ? hit(option, index, mouse->position().toPoint()) : -1;
        if (i >= 0 && m_act) {
            const QString key = index.data(ReportsTableModel::ActionKeysRole).toStringList().value(i);
            const int row = index.row();
            // After the view has finished with the click: the action may open a modal layer.
            QMetaObject::invokeMethod(this, [this, key, row] { m_act(key, row); }, Qt::QueuedConnection);
            return true;
        }
    }
    return RecordItemDelegate::editorEvent(event, model, option, index);
}

bool ReportActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    const int i = hit(option, index, event->pos());
    if (event->type() == QEvent::ToolTip && i >= 0) {
        QToolTip::showText(event->globalPos(), index.data(ReportsTableModel::ActionTextsRole).toStringList().value(i), view);
        return true;
    }
    return RecordItemDelegate::helpEvent(event, view, option, index);
}
