#include "screens/financials/LedgerViews.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

using Field = LedgerTableModel::Field;

QColor actionColour(const QString &key) { return key == QLatin1String("edit") ? AppTheme::blue : AppTheme::danger; }
QString actionIcon(const QString &key) { return key == QLatin1String("edit") ? QStringLiteral("notes") : QStringLiteral("delete"); }
QString actionText(const QString &key) { return key == QLatin1String("edit") ? QStringLiteral("Edit") : QStringLiteral("Delete"); }

// A money cell in the colour its model gives.
class AmountDelegate : public RecordItemDelegate {
public:
    using RecordItemDelegate::RecordItemDelegate;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QVariant colour = index.data(Qt::ForegroundRole);
        painter->setFont(m_font);
        painter->setPen(colour.isValid() ? colour.value<QColor>() : m_color);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(m_font).elidedText(index.data().toString(), Qt::ElideRight, r.width()));
    }
};

// At most two lines, the second cut with an ellipsis.
class TwoLineDelegate : public RecordItemDelegate {
public:
    using RecordItemDelegate::RecordItemDelegate;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QFontMetrics fm(m_font);
        const QString text = index.data().toString().simplified();
        painter->setFont(m_font);
        painter->setPen(m_color);
        // The first line takes the words that fit; the second the rest, elided.
        QString first = text;
        QString rest;
        if (fm.horizontalAdvance(text) > r.width()) {
            int cut = text.size();
            while (cut > 0 && fm.horizontalAdvance(text.left(cut)) > r.width())
                cut = int(text.lastIndexOf(QLatin1Char(' '), cut - 1));
            if (cut <= 0)
                cut = int(std::max<qsizetype>(1, fm.elidedText(text, Qt::ElideNone, r.width()).size()));
            first = text.left(cut);
            rest = text.mid(cut).trimmed();
        }
        if (rest.isEmpty()) {
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(first, Qt::ElideRight, r.width()));
            return;
        }
        const int lineH = fm.height();
        const int top = r.center().y() - lineH;
        painter->drawText(QRect(r.left(), top, r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, first);
        painter->drawText(QRect(r.left(), top + lineH, r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(rest, Qt::ElideRight, r.width()));
    }
    int contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const override { return 2 * QFontMetrics(m_font).height(); }
};

} // namespace

namespace LedgerViews {

QList<qreal> columnWidths(LedgerTableModel::Kind kind, qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    if (kind == LedgerTableModel::Kind::income) {
        const qreal r = w - 36 - 150 - 120 - 130;
        return {36, 150, 0.34 * r, 120, 0.22 * r, 0.44 * r, 130};
    }
    const qreal r = w - 36 - 120 - 150 - 130;
    return {36, 0.34 * r, 120, 150, 0.22 * r, 0.44 * r, 130};
}

RecordTableView *makeTable(LedgerTableModel *model, QWidget *parent)
{
    const bool income = model->kind() == LedgerTableModel::Kind::income;
    auto *table = new RecordTableView(parent);
    table->setObjectName(income ? QStringLiteral("incomeTable") : QStringLiteral("expenseTable"));
    table->setAccessibleName(income ? QStringLiteral("Income Ledger") : QStringLiteral("Expense Ledger"));
    QFont heading = AppTheme::font(10.5, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading, AppTheme::slateDeep, AppTheme::surface);
    for (int c = 0; c < model->columnCount(); ++c) {
        QStyledItemDelegate *delegate = nullptr;
        switch (model->fieldAt(c)) {
        case Field::Position:
            delegate = new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::slate, table);
            break;
        case Field::TypeSource:
        case Field::PaymentMode:
            delegate = new PillDelegate(AppTheme::font(10.5, QFont::ExtraBold), table);
            break;
        case Field::Category:
            delegate = new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, table);
            break;
        case Field::Amount:
            delegate = new AmountDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, table);
            break;
        case Field::Date:
            delegate = new RecordItemDelegate(AppTheme::font(12.5), AppTheme::slate, table);
            break;
        case Field::Description:
            delegate = new TwoLineDelegate(AppTheme::font(12.5), AppTheme::slate, table);
            break;
        case Field::Action:
            delegate = new LedgerActionsDelegate(table);
            break;
        }
        table->setItemDelegateForColumn(c, delegate);
    }
    table->setModel(model);
    const LedgerTableModel::Kind kind = model->kind();
    table->setColumnWidthRule([kind](qreal available) { return columnWidths(kind, available); });
    table->setMouseTracking(true);
    return table;
}

} // namespace LedgerViews

LedgerActionsDelegate::LedgerActionsDelegate(QObject *parent) : RecordItemDelegate(AppTheme::font(11, QFont::Bold), AppTheme::slate, parent) {}

QList<QRect> LedgerActionsDelegate::buttonRects(const QRect &cell)
{
    const int total = 2 * buttonSize + gap;
    const int x = cell.center().x() - total / 2;
    const int y = cell.center().y() - buttonSize / 2;
    return {QRect(x, y, buttonSize, buttonSize), QRect(x + buttonSize + gap, y, buttonSize, buttonSize)};
}

QString LedgerActionsDelegate::keyAt(const QRect &cell, const QPoint &pos, const QModelIndex &index)
{
    if (index.data(LedgerTableModel::LockedRole).toBool())
        return {};
    const QList<QRect> rects = buttonRects(cell);
    if (rects[0].contains(pos))
        return QStringLiteral("edit");
    if (rects[1].contains(pos))
        return QStringLiteral("delete");
    return {};
}

void LedgerActionsDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal ratio = painter->device()->devicePixelRatioF();
    if (index.data(LedgerTableModel::LockedRole).toBool()) {
        const QString word = index.data(ListRoles::PillText).toString();
        const QFontMetrics fm(m_font);
        const int w = fm.horizontalAdvance(word) + 14 + 18;
        const QRect pill(option.rect.center().x() - w / 2, option.rect.center().y() - 12, w, 24);
        painter->setPen(Qt::NoPen);
        painter->setBrush(AppTheme::mutedGround);
        painter->drawRoundedRect(pill, 12, 12);
        painter->drawPixmap(pill.left() + 7, pill.center().y() - 6, Icons::pixmap(QStringLiteral("lock"), AppTheme::slate, 12, ratio));
        painter->setFont(m_font);
        painter->setPen(AppTheme::slate);
        painter->drawText(pill.adjusted(22, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, word);
        return;
    }
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    const QPoint pointer = view ? view->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    const QList<QRect> rects = buttonRects(option.rect);
    const QStringList keys{QStringLiteral("edit"), QStringLiteral("delete")};
    for (int i = 0; i < 2; ++i) {
        const QColor colour = actionColour(keys[i]);
        QColor ground = colour;
        ground.setAlpha(rects[i].contains(pointer) ? 50 : 22);
        QColor line = colour;
        line.setAlpha(77);
        painter->setPen(QPen(line, 1));
        painter->setBrush(ground);
        painter->drawRoundedRect(QRectF(rects[i]).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->drawPixmap(rects[i].center().x() - 8 + 1, rects[i].center().y() - 8 + 1, Icons::pixmap(actionIcon(keys[i]), colour, 16, ratio));
    }
}

int LedgerActionsDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const { return buttonSize; }

bool LedgerActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QString key = mouse->button() == Qt::LeftButton ? keyAt(option.rect, mouse->position().toPoint(), index) : QString();
        if (!key.isEmpty()) {
            Q_EMIT actionClicked(key, index);
            return true;
        }
    }
    return RecordItemDelegate::editorEvent(event, model, option, index);
}

bool LedgerActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const QString key = keyAt(option.rect, event->pos(), index);
        if (!key.isEmpty()) {
            QToolTip::showText(event->globalPos(), actionText(key), view);
            return true;
        }
    }
    return RecordItemDelegate::helpEvent(event, view, option, index);
}

LedgerCard::LedgerCard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("ledgerCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("ledgerCardNumber"));
    m_number->setAlignment(Qt::AlignCenter);
    m_number->setFixedSize(32, 32);
    AppStyle::setTextRole(m_number, AppTheme::TextRole::caption, 12, QFont::Bold);
    row->addWidget(m_number, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout();
    texts->setSpacing(4);
    auto *head = new QHBoxLayout();
    head->setSpacing(8);
    m_pill = new QLabel(this);
    m_pill->setObjectName(QStringLiteral("ledgerKindPill"));
    head->addWidget(m_pill);
    m_category = new QLabel(this);
    m_category->setObjectName(QStringLiteral("ledgerCardCategory"));
    AppStyle::setTextRole(m_category, AppTheme::TextRole::title, 14.5, QFont::Bold);
    m_category->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(m_category, 1);
    m_mode = new QLabel(this);
    m_mode->setObjectName(QStringLiteral("ledgerModePill"));
    head->addWidget(m_mode);
    texts->addLayout(head);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("ledgerCardDescription"));
    m_description->setWordWrap(true);
    AppStyle::setTextRole(m_description, AppTheme::TextRole::paragraph);
    texts->addWidget(m_description);
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("ledgerCardDate"));
    AppStyle::setTextRole(m_date, AppTheme::TextRole::caption);
    texts->addWidget(m_date);
    row->addLayout(texts, 1);

    auto *right = new QVBoxLayout();
    right->setSpacing(6);
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("ledgerCardAmount"));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(m_amount, 0, Qt::AlignRight);
    m_badge = new QLabel(QStringLiteral("Auto-Synced"), this);
    m_badge->setObjectName(QStringLiteral("autoSyncedBadge"));
    m_badge->setAccessibleName(QStringLiteral("Auto-Synced"));
    right->addWidget(m_badge, 0, Qt::AlignRight);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    for (const QString &key : {QStringLiteral("edit"), QStringLiteral("delete")}) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("ledgerCard_") + key);
        button->setProperty("ledgerAction", key);
        button->setToolTip(actionText(key));
        button->setIcon(Icons::icon(actionIcon(key), actionColour(key)));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(30, 30);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, [this, key] { Q_EMIT actionClicked(key, m_id); });
        buttons->addWidget(button);
        (key == QLatin1String("edit") ? m_edit : m_delete) = button;
    }
    right->addLayout(buttons);
    right->addStretch(1);
    row->addLayout(right);
}

void LedgerCard::setEntry(LedgerTableModel::Kind kind, int position, const LedgerEntry &entry)
{
    const bool income = kind == LedgerTableModel::Kind::income;
    m_id = entry.id;
    m_number->setText(QString::number(position));
    m_pill->setVisible(income);
    if (income) {
        m_pill->setText(entry.locked ? QStringLiteral("Test Payment (Auto)") : QStringLiteral("Custom Income"));
        AppStyle::setStyleProperty(m_pill, "tone", entry.locked ? QStringLiteral("info") : QStringLiteral("success"));
    }
    m_category->setText(entry.category);
    const QString mode = income ? QString() : LedgerTableModel::modeText(entry.paymentMode);
    m_mode->setText(mode);
    m_mode->setVisible(!mode.isEmpty());
    const QString description = entry.description.trimmed();
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
    const bool dated = entry.date && entry.date->isValid();
    m_date->setText(dated ? LedgerTableModel::dateText(entry.date) : QString());
    m_date->setVisible(dated);
    m_amount->setText(LedgerTableModel::money(entry.amount, entry.amountKnown));
    AppStyle::setStyleProperty(m_amount, "tone", !entry.amountKnown ? QStringLiteral("muted")
                                                 : income           ? QStringLiteral("success")
                                                                    : QStringLiteral("danger"));
    m_badge->setVisible(entry.locked);
    m_edit->setVisible(!entry.locked);
    m_delete->setVisible(!entry.locked);
    const QString name = entry.category + QStringLiteral(", ") + m_amount->text();
    m_edit->setAccessibleName(QStringLiteral("Edit ") + name);
    m_delete->setAccessibleName(QStringLiteral("Delete ") + name);
    setAccessibleName(QStringLiteral("%1. %2 %3").arg(position).arg(name, m_date->text()));
}
