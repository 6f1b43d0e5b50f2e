/*
 * Turns income or expense records into LedgerEntry rows and answers a view's questions about them.
 * setIncomes and setExpenses convert a whole list and pass it to setRows of the keyed base, for
 * which keyOf names each entry. The kind given at construction picks the list of fields, and that
 * list decides the columns: data(), the titles and the alignment go from a column number to a
 * Field before they choose an answer.
 */
#include "models/LedgerTableModel.h"

#include "models/GivenText.h"
#include "models/ListRoles.h"

#include <QLocale>

void LedgerEntry::take(const IncomeModel &row)
{
    id = row.id;
    locked = row.isTestPayment();
    category = row.category;
    amount = row.amount;
    // Without a description the entry keeps the empty string it was made with, which is why take()
    // expects a fresh entry.
    date = row.date;
    if (row.description)
        description = *row.description;
}

void LedgerEntry::take(const ExpenseModel &row)
{
    id = row.id;
    category = row.category;
    amount = row.amount;
    date = row.date;
    if (row.description)
        description = *row.description;
    // Only expenses carry a payment mode; an income entry leaves it unset.
    paymentMode = row.paymentMode;
}

namespace {

// The entries of a ledger's records, each written in its place: a ledger holds thousands.
template <typename Record>
QList<LedgerEntry> entriesOf(const QList<Record> &rows)
{
    // The list is made at full size first, so the pointer below stays good for the whole loop and
    // nothing is reallocated.
    QList<LedgerEntry> entries(rows.size());
    LedgerEntry *entry = entries.data();
    for (const Record &row : rows)
        (entry++)->take(row);
    return entries;
}

} // namespace

FinanceEntryDraft LedgerEntry::draft() const
{
    // An amount not known stays empty: a save would otherwise send a figure nobody typed.
    return {category, amount.plainText(), description};
}

LedgerTableModel::LedgerTableModel(Kind kind, QObject *parent) : KeyedTableModel<LedgerEntry>(parent), m_kind(kind) {}

QList<LedgerTableModel::Field> LedgerTableModel::fields() const
{
    // Made once: every cell asks for its field.
    static const QList<Field> income{Field::Position, Field::TypeSource, Field::Category, Field::Amount,
                                     Field::Date,     Field::Description, Field::Action};
    // The order here is the column order. An expense has no TypeSource and an income no
    // PaymentMode, so the same column number can mean different fields in the two kinds.
    static const QList<Field> expense{Field::Position, Field::Category,    Field::Amount, Field::PaymentMode,
                                      Field::Date,     Field::Description, Field::Action};
    return m_kind == Kind::income ? income : expense;
}

void LedgerTableModel::setIncomes(const QList<IncomeModel> &rows)
{
    // Same buffer and same size means the same list, found without comparing a record.
    // m_incomesGiven holds a share of that buffer, so its address cannot be reused for another
    // list in the meantime. A first list without a buffer also stops here, with the table still
    // empty.
    if (rows.constData() == m_incomesGiven.constData() && rows.size() == m_incomesGiven.size())
        return;
    m_incomesGiven = rows;
    setRows(entriesOf(rows));
}

void LedgerTableModel::setExpenses(const QList<ExpenseModel> &rows)
{
    if (rows.constData() == m_expensesGiven.constData() && rows.size() == m_expensesGiven.size())
        return;
    m_expensesGiven = rows;
    setRows(entriesOf(rows));
}

QString LedgerTableModel::keyOf(const LedgerEntry &entry) const
{
    // The prefix keeps apart a payment and a hand-made entry with the same number: "payment:7" and
    // "entry:7" are two rows.
    const QString kind = entry.locked ? QStringLiteral("payment:") : QStringLiteral("entry:");
    if (entry.hasId())
        return kind + QString::number(entry.id);
    // Entries without an id are told apart by what they show, numbered where that repeats.
    return RecordId::noIdKey(kind + entry.category + QLatin1Char('\n') + dateText(entry.date) + QLatin1Char('\n')
                             + entry.amount.text() + QLatin1Char('\n') + entry.description);
}

QString LedgerTableModel::dateText(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("-");
    // The locale is fixed, so the month's short name does not change with the system's language.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date->date(), QStringLiteral("dd MMM yyyy"));
}

QString LedgerTableModel::modeText(const std::optional<QString> &mode)
{
    if (!mode || mode->trimmed().isEmpty())
        return {};
    // Works on a copy, since replace() changes the string it is called on.
    return QString(*mode).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}


int LedgerTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(fields().size()); }

QVariant LedgerTableModel::data(const QModelIndex &index, int role) const
{
    const LedgerEntry *entry = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!entry)
        return {};
    const LedgerEntry &e = *entry;
    // A column outside the list reads as Field::Position, the enum's first value, because
    // fields().value() then gives a default Field.
    const Field field = fieldAt(index.column());
    switch (role) {
    case EntryIdRole:
        return e.id;
    case LockedRole:
        return e.locked;
    case ChangeableRole:
        return e.changeable();
    case ListRoles::RowKey:
        return keyAt(index.row());
    case ListRoles::NoId:
        return !e.hasId();
    case Qt::ToolTipRole:
        // A locked entry gets no such reason even without an id: it could not be edited or deleted
        // anyway.
        if (field == Field::Action && !e.locked && !e.hasId())
            return kNoIdReason;
        return {};
    case Qt::TextAlignmentRole:
        return int(centred(field) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    case ListRoles::Tone:
        // An unknown amount stays neutral, so the colour does not suggest a gain or a loss that
        // nobody recorded.
        if (field == Field::Amount)
            return QVariant::fromValue(!e.amount.known() ? Tone::neutral : (m_kind == Kind::income ? Tone::success : Tone::danger));
        return {};
    case ListRoles::PillText:
    case ListRoles::PillTone: {
        QString word;
        Tone tone = Tone::neutral;
        if (field == Field::TypeSource) {
            word = e.locked ? QStringLiteral("Test Payment") : QStringLiteral("Custom Income");
            tone = e.locked ? Tone::info : Tone::success;
        } else if (field == Field::PaymentMode) {
            const QString mode = modeText(e.paymentMode);
            word = GivenText::orDashes(mode);
        } else if (field == Field::Action && e.locked) {
            word = QStringLiteral("Auto-Synced");
        } else if (field == Field::Action && !e.hasId()) {
            word = kNoIdBadge;
        } else {
            // An empty answer means the cell has no pill. The Action cell of a changeable entry
            // ends here.
            return {};
        }
        if (role == ListRoles::PillText)
            return word;
        return QVariant::fromValue(tone);
    }
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Both text roles go on to the switch over fields below, where only the Action cell tells
        // them apart.
        break;
    default:
        return {};
    }
    switch (field) {
    case Field::Position:
        // Counts the rows of this model, from 1. A page proxy above can answer its position column
        // with a number of its own.
        return QString::number(index.row() + 1);
    case Field::TypeSource:
        return e.locked ? QStringLiteral("Test Payment") : QStringLiteral("Custom Income");
    case Field::Category:
        return GivenText::orDashes(e.category);
    case Field::Amount:
        return e.amount.text();
    case Field::PaymentMode: {
        const QString mode = modeText(e.paymentMode);
        // A mode nobody gave is not known, never taken for cash.
        return GivenText::orDashes(mode);
    }
    case Field::Date:
        return dateText(e.date);
    case Field::Description:
        return e.description.trimmed().isEmpty() ? QStringLiteral("-") : e.description;
    case Field::Action:
        if (e.locked)
            return QStringLiteral("Auto-Synced");
        // The screen gets the short badge, while a screen reader also hears the reason that
        // sighted users find in the tooltip.
        if (!e.hasId())
            return role == Qt::AccessibleTextRole ? kNoIdBadge + QStringLiteral(": ") + kNoIdReason : kNoIdBadge;
        // The display text is empty and only the accessible text names the two actions.
        return role == Qt::AccessibleTextRole ? QStringLiteral("Edit, Delete") : QString();
    }
    return {};
}

QStringList LedgerTableModel::columnTitles() const
{
    // In the order of Field.
    static const QStringList byField{QStringLiteral("#"),      QStringLiteral("Type Source"),  QStringLiteral("Category"),
                                     QStringLiteral("Amount"), QStringLiteral("Payment Mode"), QStringLiteral("Date"),
                                     QStringLiteral("Description"), QStringLiteral("Action")};
    QStringList titles;
    // The enum's value is the index into byField, so a new Field needs its title at the same place
    // in that list.
    for (const Field field : fields())
        titles << byField.value(int(field));
    return titles;
}

bool LedgerTableModel::centred(Field field)
{
    // The pills and the action buttons are drawn in the middle of their cells.
    return field == Field::Position || field == Field::TypeSource || field == Field::PaymentMode || field == Field::Action;
}

Qt::Alignment LedgerTableModel::titleAlignment(int column) const
{
    return centred(fieldAt(column)) ? Qt::AlignHCenter : Qt::AlignLeft;
}
