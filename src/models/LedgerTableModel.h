#pragma once
#include "models/ExpenseModel.h"
#include "models/IncomeModel.h"

#include <QAbstractTableModel>
#include <QList>
#include <optional>

// One ledger entry as the financials page shows it, with the record it came from (for the
// entry forms).
struct LedgerEntry {
    qint64 id = 0;
    // A test payment: booked by the server, neither edited nor deleted here.
    bool locked = false;
    QString category;
    double amount = 0;
    bool amountKnown = true;
    std::optional<QDateTime> date;
    QString description;
    std::optional<QString> paymentMode;
    IncomeModel income;
    ExpenseModel expense;

    static LedgerEntry fromIncome(const IncomeModel &row);
    static LedgerEntry fromExpense(const ExpenseModel &row);
    bool operator==(const LedgerEntry &) const = default;
};

// One page (fifty rows) of the income or the expense ledger as a table. It holds the
// whole ledger and shows only the page asked for, so a page change touches fifty rows
// whatever the ledger's length; the "#" column counts in the whole ledger (page 2
// begins at 51). The page asked for is kept as asked: when a reload leaves fewer pages,
// the last one shows, and the page asked for comes back when the rows do.
class LedgerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Kind { income, expense };
    enum class Field { Position, TypeSource, Category, Amount, PaymentMode, Date, Description, Action };
    enum Role {
        // The entry's id (qint64).
        EntryIdRole = Qt::UserRole + 70,
        // True for a test payment.
        LockedRole,
    };
    static constexpr int pageSize = 50;

    explicit LedgerTableModel(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QList<Field> fields() const;
    Field fieldAt(int column) const { return fields().value(column); }
    int columnOf(Field field) const { return int(fields().indexOf(field)); }

    void setIncomes(const QList<IncomeModel> &rows);
    void setExpenses(const QList<ExpenseModel> &rows);
    const QList<LedgerEntry> &entries() const { return m_entries; }
    int totalRows() const { return int(m_entries.size()); }

    // The page (from 1) to show.
    void setPage(int page);
    int requestedPage() const { return m_page; }
    // The page asked for, brought into 1 .. pageCount().
    int shownPage() const;
    int pageCount() const;
    // The entry of a row of the page shown.
    const LedgerEntry &entryAt(int row) const { return m_entries[firstRow() + row]; }

    // "05 Mar 2025" from the date's own calendar fields; "-" without one.
    static QString dateText(const std::optional<QDateTime> &date);
    // "BANK TRANSFER" for "bank_transfer"; empty for none.
    static QString modeText(const std::optional<QString> &mode);
    // "₹" and two decimals, no separators; "---" when not known.
    static QString money(double amount, bool known = true);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void setEntries(QList<LedgerEntry> entries);
    int firstRow() const { return (shownPage() - 1) * pageSize; }

    Kind m_kind;
    QList<LedgerEntry> m_entries;
    int m_page = 1;
};
