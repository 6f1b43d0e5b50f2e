#include "models/LedgerTableModel.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"

#include <QLocale>
#include <algorithm>

LedgerEntry LedgerEntry::fromIncome(const IncomeModel &row)
{
    LedgerEntry e;
    e.id = row.id;
    e.locked = row.isTestPayment();
    e.category = row.category;
    e.amount = row.amount;
    e.amountKnown = row.amountKnown;
    e.date = row.date;
    e.description = row.description.value_or(QString());
    e.income = row;
    return e;
}

LedgerEntry LedgerEntry::fromExpense(const ExpenseModel &row)
{
    LedgerEntry e;
    e.id = row.id;
    e.category = row.category;
    e.amount = row.amount;
    e.amountKnown = row.amountKnown;
    e.date = row.date;
    e.description = row.description.value_or(QString());
    e.paymentMode = row.paymentMode;
    e.expense = row;
    return e;
}

LedgerTableModel::LedgerTableModel(Kind kind, QObject *parent) : QAbstractTableModel(parent), m_kind(kind) {}

QList<LedgerTableModel::Field> LedgerTableModel::fields() const
{
    if (m_kind == Kind::income)
        return {Field::Position, Field::TypeSource, Field::Category, Field::Amount, Field::Date, Field::Description, Field::Action};
    return {Field::Position, Field::Category, Field::Amount, Field::PaymentMode, Field::Date, Field::Description, Field::Action};
}

void LedgerTableModel::setIncomes(const QList<IncomeModel> &rows)
{
    QList<LedgerEntry> entries;
    entries.reserve(rows.size());
    for (const IncomeModel &row : rows)
        entries.append(LedgerEntry::fromIncome(row));
    setEntries(std::move(entries));
}

void LedgerTableModel::setExpenses(const QList<ExpenseModel> &rows)
{
    QList<LedgerEntry> entries;
    entries.reserve(rows.size());
    for (const ExpenseModel &row : rows)
        entries.append(LedgerEntry::fromExpense(row));
    setEntries(std::move(entries));
}

void LedgerTableModel::setEntries(QList<LedgerEntry> entries)
{
    if (entries == m_entries)
        return;
    const int before = rowCount();
    const bool sameShape = entries.size() == m_entries.size();
    m_entries = std::move(entries);
    if (sameShape && before > 0) {
        // Values only: selection and scroll stay where they were.
        Q_EMIT dataChanged(index(0, 0), index(before - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    endResetModel();
}

void LedgerTableModel::setPage(int page)
{
    const int before = shownPage();
    m_page = std::max(1, page);
    if (shownPage() == before)
        return;
    beginResetModel();
    endResetModel();
}

int LedgerTableModel::pageCount() const
{
    return std::clamp(int((m_entries.size() + pageSize - 1) / pageSize), 1, 999999);
}

int LedgerTableModel::shownPage() const { return std::clamp(m_page, 1, pageCount()); }

QString LedgerTableModel::dateText(const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return QStringLiteral("-");
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date->date(), QStringLiteral("dd MMM yyyy"));
}

QString LedgerTableModel::modeText(const std::optional<QString> &mode)
{
    if (!mode || mode->trimmed().isEmpty())
        return {};
    return QString(*mode).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

QString LedgerTableModel::money(double amount, bool known)
{
    if (!known)
        return QStringLiteral("---");
    return QStringLiteral("\u20B9") + QString::number(amount, 'f', 2);
}

int LedgerTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return std::clamp(int(m_entries.size()) - firstRow(), 0, pageSize);
}

int LedgerTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(fields().size()); }

QVariant LedgerTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const LedgerEntry &e = entryAt(index.row());
    const Field field = fieldAt(index.column());
    const int position = firstRow() + index.row() + 1;
    switch (role) {
    case EntryIdRole:
        return e.id;
    case LockedRole:
        return e.locked;
    case ListRoles::RowKey:
        return QString::number(e.id);
    case Qt::TextAlignmentRole:
        if (field == Field::Position || field == Field::Action)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (field == Field::Amount)
            return !e.amountKnown ? AppTheme::muted : (m_kind == Kind::income ? AppTheme::success : AppTheme::danger);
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
            word = mode.isEmpty() ? QStringLiteral("CASH") : mode;
        } else if (field == Field::Action && e.locked) {
            word = QStringLiteral("Auto-Synced");
        } else {
            return {};
        }
        if (role == ListRoles::PillText)
            return word;
        return QVariant::fromValue(tone);
    }
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        break;
    default:
        return {};
    }
    switch (field) {
    case Field::Position:
        return QString::number(position);
    case Field::TypeSource:
        return e.locked ? QStringLiteral("Test Payment") : QStringLiteral("Custom Income");
    case Field::Category:
        return e.category;
    case Field::Amount:
        return money(e.amount, e.amountKnown);
    case Field::PaymentMode: {
        const QString mode = modeText(e.paymentMode);
        return mode.isEmpty() ? QStringLiteral("CASH") : mode;
    }
    case Field::Date:
        return dateText(e.date);
    case Field::Description:
        return e.description.trimmed().isEmpty() ? QStringLiteral("-") : e.description;
    case Field::Action:
        if (e.locked)
            return QStringLiteral("Auto-Synced");
        return role == Qt::AccessibleTextRole ? QStringLiteral("Edit, Delete") : QString();
    }
    return {};
}

QVariant LedgerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (fieldAt(section)) {
    case Field::Position:
        return QStringLiteral("#");
    case Field::TypeSource:
        return QStringLiteral("Type Source");
    case Field::Category:
        return QStringLiteral("Category");
    case Field::Amount:
        return QStringLiteral("Amount");
    case Field::PaymentMode:
        return QStringLiteral("Payment Mode");
    case Field::Date:
        return QStringLiteral("Date");
    case Field::Description:
        return QStringLiteral("Description");
    case Field::Action:
        return QStringLiteral("Action");
    }
    return {};
}
