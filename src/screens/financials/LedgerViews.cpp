/*
 * Sets up a ledger's two displays, rows of a table and cards, and the edit and delete actions that
 * both offer. setUpTable chooses a delegate for each column from the model's field there and gives
 * the table a rule for its widths, while a card builds its labels once and setEntry fills them
 * straight from an entry. Both displays draw on the RowActions the caller passes, and an action is
 * tied to a card's button by using the LedgerCard::Button value as its id. Whether an entry may be
 * changed comes from the model's role for a table row and from the entry itself for a card.
 */
#include "screens/financials/LedgerViews.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/ListRoles.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/ToneTextDelegate.h"
#include "widgets/list/TwoLineTextDelegate.h"
#include "widgets/WrapLabel.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Field = LedgerTableModel::Field;

// Anything but edit takes the danger colour and the delete icon, so a further Button value needs
// its own case here and in actionIcon.
QColor actionColour(LedgerCard::Button button) { return button == LedgerCard::edit ? AppTheme::info : AppTheme::danger; }
QString actionIcon(LedgerCard::Button button) { return button == LedgerCard::edit ? QStringLiteral("notes") : QStringLiteral("delete"); }

// A ledger's amount: an income in the gain colour, an expense in the loss colour, one not
// known quiet.
QColor ledgerAmountColour(Tone tone)
{
    return tone == Tone::success ? AppTheme::success : tone == Tone::danger ? AppTheme::danger : AppTheme::muted;
}

} // namespace

namespace LedgerViews {

QList<qreal> columnWidths(LedgerTableModel::Kind kind, qreal availableWidth)
{
    // At the smallest width, 960, the fixed columns take 36 + 150 + 120 + 130 = 436 and leave r =
    // 524, shared as 178.16, 115.28 and 230.56.
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    if (kind == LedgerTableModel::Kind::income) {
        const qreal r = w - 36 - 150 - 120 - 130;
        return {36, 150, 0.34 * r, 120, 0.22 * r, 0.44 * r, 130};
    }
    // The same 436 comes off for expenses, but here the 120 and 150 columns stand side by side
    // after the first shared one.
    const qreal r = w - 36 - 120 - 150 - 130;
    return {36, 0.34 * r, 120, 150, 0.22 * r, 0.44 * r, 130};
}

// The table is the parent of every delegate made here, because setItemDelegateForColumn does not
// take ownership and the delegates have to live as long as the view.
void setUpTable(RecordTableView *table, const LedgerTableModel &model, const RowActions &actions)
{
    const bool income = model.kind() == LedgerTableModel::Kind::income;
    table->setObjectName(income ? QStringLiteral("incomeTable") : QStringLiteral("expenseTable"));
    table->setAccessibleName(income ? QStringLiteral("Income Ledger") : QStringLiteral("Expense Ledger"));
    QFont heading = AppTheme::font(10.5, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading, AppTheme::tableHeadingStrong);
    // The switch has no default: a new Field without a case leaves the delegate null, and the
    // column then falls back to the table's general delegate.
    for (int c = 0; c < model.columnCount(); ++c) {
        QStyledItemDelegate *delegate = nullptr;
        switch (model.fieldAt(c)) {
        case Field::Position:
            delegate = new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table);
            break;
        case Field::TypeSource:
        case Field::PaymentMode:
            delegate = new PillDelegate(AppTheme::font(10.5, QFont::ExtraBold), table);
            break;
        case Field::Category:
            delegate = new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, table);
            break;
        case Field::Amount:
            delegate = new ToneTextDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, &ledgerAmountColour, table);
            break;
        case Field::Date:
            delegate = new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table);
            break;
        case Field::Description:
            delegate = new TwoLineTextDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table);
            break;
        case Field::Action:
            // Edit and Delete, or the badge of an entry they do not apply to: "Auto-Synced"
            // for a test payment, "No Entry ID" (its tooltip says why) for one without an id.
            delegate = new ActionsDelegate(actions, table);
            break;
        }
        table->setItemDelegateForColumn(c, delegate);
    }
    // The kind is copied into the rule because the table keeps the rule after this call returns,
    // while the model is only borrowed here.
    const LedgerTableModel::Kind kind = model.kind();
    table->setColumnWidthRule([kind](qreal available) { return columnWidths(kind, available); });
    // Only a window too narrow for the columns scrolls them sideways.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Every row is as tall as the description's two lines (the tallest cell), so a page is
    // laid out without asking each cell for its size.
    const int content = std::max({2 * QFontMetrics(AppTheme::font(12.5)).height(), ActionsDelegate::buttonSize,
                                  RecordItemDelegate::lineHeight});
    // The 12.5 font measured above is the one given to the Description delegate; if one changes
    // without the other, the second line is cut or the rows stand too tall. The padding counts
    // twice, for top and bottom.
    table->setFixedRowHeight(content + 2 * RecordItemDelegate::verticalPadding);
}

// Both functions are moved into the actions, so the caller's copies are spent afterwards.
QList<RowActions::Action> rowActions(RowActions::Run edit, RowActions::Run remove)
{
    // The Button value near the end of each action is the id a card looks up with indexOf, and
    // actionAllowed is the test for its row. Edit gets no key sequence here, while Delete is bound
    // to the platform's delete key.
    return {RowActions::Action{QStringLiteral("edit"), QStringLiteral("Edit"), {}, actionIcon(LedgerCard::edit), Tone::info,
                               std::move(edit), LedgerCard::edit, &actionAllowed},
            RowActions::Action{QStringLiteral("delete"), QStringLiteral("Delete"), QKeySequence(QKeySequence::Delete),
                               actionIcon(LedgerCard::remove), Tone::danger, std::move(remove), LedgerCard::remove, &actionAllowed}};
}

// An invalid index is refused before the model is asked, which covers a persistent index whose row
// has since been removed.
bool actionAllowed(const QModelIndex &row) { return row.isValid() && row.data(LedgerTableModel::ChangeableRole).toBool(); }

} // namespace LedgerViews

// Builds the widgets without any entry; setEntry has to follow before the card shows something
// useful. The actions are kept by reference, so they must outlive the card.
LedgerCard::LedgerCard(const RowActions &actions, QWidget *parent) : QFrame(parent), m_actions(actions)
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
    // Ignored lets the category shrink below the width of its text, so a long one cannot force the
    // card wider; the stretch of 1 gives it what the two pills leave.
    m_category->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(m_category, 1);
    m_mode = new QLabel(this);
    m_mode->setObjectName(QStringLiteral("ledgerModePill"));
    head->addWidget(m_mode);
    texts->addLayout(head);
    m_description = new WrapLabel(this);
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
    // Only a starting text: setEntry sets the badge's wording, tooltip and visibility for each
    // entry.
    m_badge = new QLabel(QStringLiteral("Auto-Synced"), this);
    m_badge->setObjectName(QStringLiteral("autoSyncedBadge"));
    m_badge->setAccessibleName(QStringLiteral("Auto-Synced"));
    right->addWidget(m_badge, 0, Qt::AlignRight);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(6);
    // The row is read on each click, so a card filled again acts on the entry it shows.
    for (const Button which : {edit, remove}) {
        QPushButton *button = actions.makeButton(actions.indexOf(which), this, [this] { return QModelIndex(m_row); });
        if (!button)
            continue;
        // The label is saved as the tooltip before it is cleared on the next line; in the other
        // order the tooltip would be empty. The button then shows its icon alone.
        button->setToolTip(button->text());
        button->setText(QString());
        button->setIcon(Icons::icon(actionIcon(which), actionColour(which)));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(30, 30);
        buttons->addWidget(button);
        m_buttons << button;
        (which == edit ? m_edit : m_delete) = button;
    }
    right->addLayout(buttons);
    // The stretch holds the amount, badge and buttons at the top when a long description makes the
    // card tall.
    right->addStretch(1);
    row->addLayout(right);
}

// Each part is either set or hidden on every call, so a card can be reused without showing
// anything of its previous entry.
void LedgerCard::setEntry(LedgerTableModel::Kind kind, int position, const LedgerEntry &entry, const QModelIndex &row)
{
    // The persistent index follows the row when others are inserted or removed above it, and turns
    // invalid when the row itself goes.
    m_row = row;
    const bool income = kind == LedgerTableModel::Kind::income;
    m_id = entry.id;
    m_number->setText(QString::number(position));
    m_pill->setVisible(income);
    if (income) {
        m_pill->setText(entry.locked ? QStringLiteral("Test Payment (Auto)") : QStringLiteral("Custom Income"));
        AppStyle::setStyleProperty(m_pill, "tone", entry.locked ? QStringLiteral("info") : QStringLiteral("success"));
    }
    m_category->setText(GivenText::orDashes(entry.category));
    // For an income the mode is empty whatever the entry holds, which hides the pill below.
    const QString mode = income ? QString() : LedgerTableModel::modeText(entry.paymentMode);
    m_mode->setText(mode);
    m_mode->setVisible(!mode.isEmpty());
    const QString description = entry.description.trimmed();
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
    // A missing date and an invalid one are treated alike: the label is emptied as well as hidden,
    // since its text goes into the card's accessible name at the end.
    const bool dated = entry.date && entry.date->isValid();
    m_date->setText(dated ? LedgerTableModel::dateText(entry.date) : QString());
    m_date->setVisible(dated);
    m_amount->setText(entry.amount.text());
    // Whether the amount is known is tested before the kind, so an unknown figure is muted in both
    // ledgers.
    AppStyle::setStyleProperty(m_amount, "tone", !entry.amount.known() ? QStringLiteral("muted")
                                                 : income           ? QStringLiteral("success")
                                                                    : QStringLiteral("danger"));
    // A test payment is booked by the server; an entry without an id cannot be named to it.
    const bool changeable = entry.changeable();
    m_badge->setVisible(!changeable);
    // Being locked comes first: an entry that is locked and also has no id reads "Auto-Synced" and
    // gets no tooltip.
    m_badge->setText(entry.locked ? QStringLiteral("Auto-Synced") : LedgerTableModel::kNoIdBadge);
    m_badge->setAccessibleName(m_badge->text());
    m_badge->setToolTip(entry.locked ? QString() : LedgerTableModel::kNoIdReason);
    m_badge->setAccessibleDescription(m_badge->toolTip());
    // The buttons are updated for the row first and their visibility is set afterwards, so
    // changeable() has the last word on whether they show.
    m_actions.updateButtons(m_buttons, row);
    for (QPushButton *button : std::as_const(m_buttons))
        button->setVisible(changeable);
    const QString name = entry.category + QStringLiteral(", ") + m_amount->text();
    m_edit->setAccessibleName(QStringLiteral("Edit ") + name);
    m_delete->setAccessibleName(QStringLiteral("Delete ") + name);
    // The position is filled in first, then the name and date in a single pass, so a category that
    // happens to contain "%3" is left as it is. Position 3 with "Rent, ₹12,000.00" gives "3. Rent,
    // ₹12,000.00" followed by the date.
    setAccessibleName(QStringLiteral("%1. %2 %3").arg(position).arg(name, m_date->text()));
}
