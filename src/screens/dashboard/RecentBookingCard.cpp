/*
 * Builds the widgets of a card once and then fills them from a model row as often as needed. The
 * constructor leaves the texts empty, so setRow has to run before the card shows anything. setRow
 * stores the row, and the buttons and the tap handler read that stored row when they fire, so they
 * act on the latest booking without being connected again. Chips are the one part created and
 * destroyed after construction.
 */
#include "screens/dashboard/RecentBookingCard.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "models/ListRoles.h"
#include "models/RecentBookingsTableModel.h"
#include "screens/dashboard/RecentBookingsViews.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/StatusPill.h"
#include "widgets/list/ChipFlow.h"
#include "widgets/list/RowActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using RecentModel = RecentBookingsTableModel;

// Reads another column of the same row, so a caller can pass an index from whichever column it
// has. An invalid index yields an empty QVariant, which turns into empty text instead of failing.
QVariant cell(const QModelIndex &row, int column, int role = Qt::DisplayRole)
{
    return row.sibling(row.row(), column).data(role);
}

StatusPill *pillLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new StatusPill(parent);
    label->setObjectName(objectName);
    label->setFont(AppTheme::font(9.5, QFont::ExtraBold));
    label->setAlignment(Qt::AlignCenter);
    // Fixed in both directions keeps the pill at its size hint; the stretch in the first line
    // takes the spare width.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// Text and tone come from two roles of the same cell. Upper case is applied here, so the model's
// own wording stays as it is.
void setPill(StatusPill *label, const QModelIndex &row, int column)
{
    label->setPill(cell(row, column, ListRoles::PillText).toString().toUpper(), cell(row, column, ListRoles::PillTone).value<Tone>());
}

} // namespace

// The card keeps a reference to the actions and does not own them, so they must outlive it.
RecentBookingCard::RecentBookingCard(const RowActions &actions, QWidget *parent)
    : CustomCard(new QWidget(), QMargins(12, 12, 12, 12), parent), m_actions(actions)
{
    setBorder(QPen(AppTheme::inputBorder, 1));
    QWidget *content = child();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *first = new QHBoxLayout();
    first->setSpacing(6);
    m_number = new QLabel(content);
    m_number->setObjectName(QStringLiteral("bookingNo"));
    m_number->setFont(AppTheme::font(11.5, QFont::Bold));
    first->addWidget(m_number);
    m_payment = pillLabel(QStringLiteral("paymentPill"), content);
    first->addWidget(m_payment);
    first->addStretch(1);
    m_report = pillLabel(QStringLiteral("reportPill"), content);
    first->addWidget(m_report);
    column->addLayout(first);

    auto *second = new QHBoxLayout();
    second->setSpacing(8);
    auto *who = new QVBoxLayout();
    who->setSpacing(1);
    m_name = new ElidedLabel(QString(), content);
    m_name->setObjectName(QStringLiteral("patientName"));
    m_name->setFont(AppTheme::font(14, QFont::Bold));
    m_name->setColor(AppTheme::ink);
    who->addWidget(m_name);
    m_detail = new ElidedLabel(QString(), content);
    m_detail->setFont(AppTheme::font(11.5, QFont::Normal));
    m_detail->setColor(AppTheme::muted);
    who->addWidget(m_detail);
    second->addLayout(who, 1);
    auto *money = new QVBoxLayout();
    money->setSpacing(1);
    m_amount = AppStyle::label(QString(), AppTheme::TextRole::accent, content, LabelLook(14, QFont::Bold).named(QStringLiteral("amountText")));
    m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    money->addWidget(m_amount);
    m_time = AppStyle::label(QString(), AppTheme::TextRole::caption, content, LabelLook(11.5).named(QStringLiteral("timeText")));
    m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    money->addWidget(m_time);
    second->addLayout(money);
    column->addLayout(second);

    // The chips, then the row's actions at the right.
    auto *bottom = new QHBoxLayout();
    bottom->setSpacing(8);
    auto *chipHolder = new QWidget(content);
    // The holder expands even while it has no chips, which keeps the buttons at the right edge.
    chipHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_chipColumn = new QVBoxLayout(chipHolder);
    m_chipColumn->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(chipHolder, 1);
    // The lambda reads m_row at the time of the call. Passing the index itself would tie the
    // buttons to the row known during construction, which is still invalid.
    m_buttons = actions.makeButtons(content, [this] { return QModelIndex(m_row); });
    for (QPushButton *button : std::as_const(m_buttons)) {
        button->setFont(AppTheme::font(11.5, QFont::DemiBold));
        AppStyle::setStyleProperty(button, "variant", QStringLiteral("rowAction"));
        bottom->addWidget(button, 0, Qt::AlignBottom);
    }
    column->addLayout(bottom);

    const RowActions *acting = &actions;
    setOnTap([this, acting] { acting->trigger(0, m_row); });
}

void RecentBookingCard::setRow(const QModelIndex &row)
{
    // The stored index is persistent: it follows its booking when the model inserts or moves rows,
    // and turns invalid when the row is removed.
    m_row = row;
    const QString name = cell(row, RecentModel::Position, Qt::AccessibleDescriptionRole).toString();
    // The name carries the zero-based row, so the first card is recentCard_0. It is set here alone
    // and does not follow a later move of the row.
    setObjectName(QStringLiteral("recentCard_%1").arg(row.row()));
    setAccessibleName(name);
    RowActions::describe(m_buttons, name);
    // "Track Sample" is greyed for a booking that carries no barcode.
    m_actions.updateButtons(m_buttons, row);
    m_number->setText(cell(row, RecentModel::BookingNo).toString());
    setPill(m_payment, row, RecentModel::Payment);
    setPill(m_report, row, RecentModel::Report);
    m_name->setText(cell(row, RecentModel::Patient).toString());
    m_detail->setText(cell(row, RecentModel::Patient, ListRoles::Detail).toString());
    m_amount->setText(cell(row, RecentModel::Amount).toString());
    m_time->setText(cell(row, RecentModel::Created).toString());

    // The chips are made again only when the samples themselves change.
    const QStringList chips = cell(row, RecentModel::Barcodes, ListRoles::Chips).toStringList();
    // The comparison covers text and order. This return leaves setRow, so anything that must run
    // on each fill belongs above it.
    if (m_chips && chips == m_chipTexts)
        return;
    // Deleting the widget also takes it out of the layout and destroys its chips. The pointer is
    // cleared because a booking without samples returns before a new one is made.
    delete m_chips;
    m_chips = nullptr;
    m_chipTexts = chips;
    if (chips.isEmpty())
        return;
    m_chips = new ChipFlow(4, 4, m_chipColumn->parentWidget());
    m_chips->setObjectName(QStringLiteral("sampleChips"));
    for (const QString &text : chips)
        m_chips->addChip(RecentBookingsViews::sampleChip(text, m_chips));
    m_chipColumn->addWidget(m_chips);
}
