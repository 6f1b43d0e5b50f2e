#pragma once
#include "models/ExpenseModel.h"
#include "models/FinanceEntryDraft.h"
#include "models/IncomeModel.h"
#include "models/KeyedTableModel.h"
#include "models/RecordId.h"

#include <QList>
#include <optional>

// One ledger entry as the financials page shows it. It holds what the page and the entry
// forms read and no more: the page makes one for each of a ledger's rows when it shows it.
struct LedgerEntry {
    qint64 id = 0;
    // A test payment: booked by the server, neither edited nor deleted here.
    bool locked = false;
    QString category;
    Money amount;
    std::optional<QDateTime> date;
    QString description;
    std::optional<QString> paymentMode;

    // The server gave the entry an id its routes can take (RecordId::usable). A missing or
    // unreadable id reads as 0.
    bool hasId() const { return recordId().has_value(); }
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    // Edit and Delete apply: an entry made by hand that has an id of its own.
    bool changeable() const { return !locked && hasId(); }
    // What the edit form starts from: the amount with two decimals (1500 -> "1500.00"),
    // empty when the entry's amount is not known.
    FinanceEntryDraft draft() const;

    // Takes the record's fields over an entry made empty.
    void take(const IncomeModel &row);
    void take(const ExpenseModel &row);
    bool operator==(const LedgerEntry &) const = default;
};

// The income or the expense ledger as a table, kept by entry: a reload keeps the
// selection, the current row and the cards on the same entries. The income ledger holds
// test payments and entries made by hand, whose ids come from two tables and may repeat,
// so its key says which kind the id belongs to. The list page shows it fifty rows a page.
class LedgerTableModel : public KeyedTableModel<LedgerEntry> {
    Q_OBJECT
public:
    enum class Kind { income, expense };
    enum class Field { Position, TypeSource, Category, Amount, PaymentMode, Date, Description, Action };
    enum Role {
        // The entry's id (qint64).
        EntryIdRole = Qt::UserRole + 70,
        // True for a test payment.
        LockedRole,
        // True when Edit and Delete apply to the row (LedgerEntry::changeable).
        ChangeableRole,
    };

    // The Action cell of an entry the server sent without a usable id, and why it offers
    // neither Edit nor Delete.
    static inline const QString kNoIdBadge = RecordId::kBadge;
    static inline const QString kNoIdReason = RecordId::reason(QStringLiteral("entry"));

    explicit LedgerTableModel(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QList<Field> fields() const;
    Field fieldAt(int column) const { return fields().value(column); }
    int columnOf(Field field) const { return int(fields().indexOf(field)); }

    void setIncomes(const QList<IncomeModel> &rows);
    void setExpenses(const QList<ExpenseModel> &rows);
    QString keyOf(const LedgerEntry &entry) const override;

    // "05 Mar 2025" from the date's own calendar fields; "-" without one.
    static QString dateText(const std::optional<QDateTime> &date);
    // "BANK TRANSFER" for "bank_transfer"; empty for none.
    static QString modeText(const std::optional<QString> &mode);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;

private:
    // The columns whose cells stand in the middle (the number, the pills, the actions), and
    // whose headings stand over them.
    static bool centred(Field field);

    Kind m_kind;
    // The list last handed in, kept shared: the same list handed in again (as the page does
    // on every change it shows) holds the same entries, and any change of it by its holder
    // would have made it another list.
    QList<IncomeModel> m_incomesGiven;
    QList<ExpenseModel> m_expensesGiven;
};
