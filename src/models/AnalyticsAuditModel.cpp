/*
 * Serves one of four analytics lists, for tests, doctors, staff or stock, as a flat table and as
 * cards. The kind given at construction steers it: setData() picks the matching list, wraps each
 * item with its position and passes the rows to setRows(). text() supplies the words of the table
 * cells, while data() adds alignment, tones, pills and the card roles. Column numbers are written
 * out in several methods, so columnTitles(), columnCount(), text(), pillColumn() and the column
 * tests in data() must change together.
 */
#include "models/AnalyticsAuditModel.h"

#include "models/AnalyticsRules.h"
#include "models/CountText.h"
#include "models/ListRoles.h"

#include <QSize>
#include <algorithm>

namespace {
QString orDefault(const QString &value, const QString &fallback) { return value.isEmpty() ? fallback : value; }
QString count(qint64 n) { return QString::number(n); }

QString bookings(qint64 n) { return CountText::of(n, QStringLiteral("Booking"), QStringLiteral("Bookings")); }

struct Pill {
    QString text;
    Tone tone;
};

// The bookings count alone decides the demand level, and the level gives both the text and the
// tone, so the two stay in step. Low demand takes the return after the switch.
Pill demandPill(qint64 bookings)
{
    const auto demand = AnalyticsRules::demand(bookings);
    switch (demand) {
    case AnalyticsRules::Demand::high:
        return {AnalyticsRules::demandText(demand), Tone::success};
    case AnalyticsRules::Demand::moderate:
        return {AnalyticsRules::demandText(demand), Tone::info};
    case AnalyticsRules::Demand::low:
        break;
    }
    return {AnalyticsRules::demandText(demand), Tone::neutral};
}

Pill stockPill(const AnalyticsStockItem &item)
{
    return AnalyticsRules::isLowStock(item) ? Pill{QStringLiteral("LOW STOCK ALERT"), Tone::danger}
                                            : Pill{QStringLiteral("ADEQUATE"), Tone::success};
}
} // namespace

AnalyticsAuditModel::AnalyticsAuditModel(Kind kind, QObject *parent) : KeyedTableModel<AnalyticsAuditRow>(parent), m_kind(kind) {}

namespace {
// Works for each of the four item types because the row's item can hold any of them. The position,
// counted from 0, is stored as the row's place, which text() uses for the rank of a test.
template <typename Item>
QList<AnalyticsAuditRow> auditRows(const QList<Item> &items)
{
    QList<AnalyticsAuditRow> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        rows << AnalyticsAuditRow{int(i), items[i]};
    return rows;
}
} // namespace

void AnalyticsAuditModel::setData(const AnalyticsDataModel *data)
{
    // Null data is read as a default-made AnalyticsDataModel. It is declared out here because
    // figures may refer to it until the function ends.
    const AnalyticsDataModel none;
    const AnalyticsDataModel &figures = data ? *data : none;
    switch (m_kind) {
    case Kind::tests:
        setRows(auditRows(figures.tests));
        return;
    case Kind::doctors:
        setRows(auditRows(figures.doctors));
        return;
    case Kind::staff:
        setRows(auditRows(figures.staff));
        return;
    case Kind::stock:
        break;
    }
    setRows(auditRows(figures.stock));
}

// Builds the key from the item's own fields rather than its position, so the key stays the same
// when the list is reordered.
QString AnalyticsAuditModel::keyOf(const AnalyticsAuditRow &row) const
{
    return std::visit(
        [](const auto &item) -> QString {
            using Item = std::decay_t<decltype(item)>;
            // Doctors may share a name, so the clinic is part of the key after a line break: name
            // "A" and clinic "B" give "A\nB". With if constexpr only the branch for the item's own
            // type is compiled, so a field need exist only in the type that uses it.
            if constexpr (std::is_same_v<Item, AnalyticsDoctorItem>)
                return item.name + QLatin1Char('\n') + item.clinic;
            else if constexpr (std::is_same_v<Item, AnalyticsStaffItem>)
                return item.email.isEmpty() ? item.name : item.email;
            else
                return item.name;
        },
        row.item);
}

QString AnalyticsAuditModel::emptyText() const
{
    switch (m_kind) {
    case Kind::tests:
        return QStringLiteral("No test volume analytics data recorded.");
    case Kind::doctors:
        return QStringLiteral("No doctor referral records logged.");
    case Kind::staff:
        return QStringLiteral("No staff performance data logged.");
    case Kind::stock:
        break;
    }
    return QStringLiteral("No inventory items in database.");
}

// Gives -1 for doctors and staff, which have no pill. No valid column equals -1, so data() returns
// nothing for their pill roles and titleAlignment() centres none of their titles.
int AnalyticsAuditModel::pillColumn() const
{
    switch (m_kind) {
    case Kind::tests:
        return 6;
    case Kind::stock:
        return 5;
    default:
        return -1;
    }
}

Qt::Alignment AnalyticsAuditModel::titleAlignment(int column) const
{
    return column == pillColumn() ? Qt::AlignHCenter : Qt::AlignLeft;
}

// A valid parent is a cell, and cells have no children here, so the table stays flat.
int AnalyticsAuditModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    switch (m_kind) {
    case Kind::tests:
    case Kind::doctors:
        return 7;
    case Kind::staff:
        return 5;
    case Kind::stock:
        break;
    }
    return 6;
}

QStringList AnalyticsAuditModel::columnTitles() const
{
    static const QStringList tests{QStringLiteral("Rank"), QStringLiteral("Diagnostic Test Name"), QStringLiteral("Category / Dept"),
                                   QStringLiteral("Standard Price"), QStringLiteral("Total Bookings"),
                                   QStringLiteral("Est. Revenue Generated"), QStringLiteral("Demand Status")};
    static const QStringList doctors{QStringLiteral("Doctor Name"), QStringLiteral("Specialization"),
                                     QStringLiteral("Hospital / Clinic"), QStringLiteral("Referred Bookings"),
                                     QStringLiteral("Total Commission Earned"), QStringLiteral("Paid Out"),
                                     QStringLiteral("Pending Payable")};
    static const QStringList staff{QStringLiteral("Staff Member"), QStringLiteral("Email Address"), QStringLiteral("Assigned Role"),
                                   QStringLiteral("Total Bookings Handled"), QStringLiteral("Workload Activity Share")};
    static const QStringList stock{QStringLiteral("Stock Item Name"), QStringLiteral("Category"), QStringLiteral("Vendor / Supplier"),
                                   QStringLiteral("Current Stock"), QStringLiteral("Reorder Level"), QStringLiteral("Stock Status")};
    // The order of each list is the order of the cells in text(), and its length must agree with
    // columnCount(): 7, 7, 5 and 6.
    return m_kind == Kind::tests ? tests : m_kind == Kind::doctors ? doctors : m_kind == Kind::staff ? staff : stock;
}

// Builds all the cells of the row and takes one by its position, so a column past the end gives an
// empty string.
QString AnalyticsAuditModel::text(int row, int column) const
{
    switch (m_kind) {
    case Kind::tests: {
        // The place is the row's position from 0; shownRank() decides which number follows the #.
        const AnalyticsTestItem &t = test(row);
        const QStringList cells{QLatin1Char('#') + count(AnalyticsRules::shownRank(t, record(row).place)), t.name,
                                orDefault(t.category, QStringLiteral("General")), AnalyticsRules::amount(t.price),
                                bookings(t.bookingsCount), AnalyticsRules::amount(t.revenue),
                                demandPill(t.bookingsCount).text};
        return cells.value(column);
    }
    case Kind::doctors: {
        const AnalyticsDoctorItem &d = doctor(row);
        const QStringList cells{d.name, orDefault(d.specialization, QStringLiteral("General Physician")),
                                orDefault(d.clinic, QStringLiteral("Independent Practice")), count(d.bookingsCount),
                                AnalyticsRules::amount(d.earned), AnalyticsRules::amount(d.paid), AnalyticsRules::amount(d.due)};
        return cells.value(column);
    }
    case Kind::staff: {
        const AnalyticsStaffItem &s = staff(row);
        const QStringList cells{s.name, orDefault(s.email, QStringLiteral("---")), AnalyticsRules::roleText(s.role),
                                bookings(s.bookingsCount), count(s.percentage) + QLatin1Char('%')};
        return cells.value(column);
    }
    case Kind::stock:
        break;
    }
    const AnalyticsStockItem &s = stock(row);
    const QString vendor = s.vendor && !s.vendor->isEmpty() ? *s.vendor : QStringLiteral("---");
    const QStringList cells{s.name, orDefault(s.category, QStringLiteral("General")), vendor,
                            count(s.currentStock) + QLatin1Char(' ') + s.unit, count(s.reorderLevel) + QLatin1Char(' ') + s.unit,
                            stockPill(s).text};
    return cells.value(column);
}

QVariant AnalyticsAuditModel::data(const QModelIndex &index, int role) const
{
    // An index may outlive the rows it was made for, so the row is checked against the present
    // count before an item is read.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return text(row, column);
    case ListRoles::RowKey:
        return keyOf(record(row));
    case Qt::SizeHintRole:
        return QSize(0, 52);
    case Qt::TextAlignmentRole: {
        // Money is right-aligned: columns 3 and 5 of the tests, and columns 4, 5 and 6 of the
        // doctors.
        const bool amountColumn = (m_kind == Kind::tests && (column == 3 || column == 5))
                                  || (m_kind == Kind::doctors && column >= 4);
        if (amountColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Of the rest, the test rank, the bookings counts and the pills are centred; other cells,
        // stock quantities among them, stay left.
        const bool centred = (m_kind == Kind::tests && (column == 0 || column == 4 || column == 6))
                             || (m_kind == Kind::doctors && column == 3) || (m_kind == Kind::staff && column == 3)
                             || (m_kind == Kind::stock && column == 5);
        return int((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case ListRoles::Tone:
        if (m_kind == Kind::tests && column == 1)
            return QVariant::fromValue(Tone::accent);
        if (m_kind == Kind::tests && column == 5)
            return QVariant::fromValue(Tone::gain);
        if (m_kind == Kind::doctors && column == 0)
            return QVariant::fromValue(Tone::link);
        if (m_kind == Kind::doctors && column == 5)
            return QVariant::fromValue(Tone::gain);
        // Only money still owed stands out: a due of zero or less is shown quiet.
        if (m_kind == Kind::doctors && column == 6)
            return QVariant::fromValue(doctor(row).due.isPositive() ? Tone::loss : Tone::quiet);
        if (m_kind == Kind::stock && column == 0)
            return QVariant::fromValue(Tone::accent);
        return {};
    case ListRoles::PillText:
    case ListRoles::PillTone: {
        // Also keeps the lines below to the right kinds: past this check the kind is tests or
        // stock, since pillColumn() is -1 for the others and a valid index has a column of 0 or
        // more. That is why a single conditional is enough to choose the pill.
        if (column != pillColumn())
            return {};
        const Pill pill = m_kind == Kind::tests ? demandPill(test(row).bookingsCount) : stockPill(stock(row));
        return role == ListRoles::PillText ? QVariant(pill.text) : QVariant::fromValue(pill.tone);
    }
    // The card roles describe the whole row and ignore the column, so any cell of the row gives
    // the same answer. The name is in column 0 except for tests, where the rank comes first.
    case CardTitle:
        return m_kind == Kind::tests ? text(row, 1) : text(row, 0);
    case CardDetail:
        switch (m_kind) {
        case Kind::tests: {
            const AnalyticsTestItem &t = test(row);
            return t.category + QStringLiteral(" \u2022 Std Price: ") + AnalyticsRules::amount(t.price);
        }
        case Kind::doctors:
            return doctor(row).specialization + QStringLiteral(" \u2022 ") + doctor(row).clinic;
        case Kind::staff:
            return staff(row).role + QStringLiteral(" \u2022 ") + staff(row).email;
        case Kind::stock:
            // Taken through text(), so an empty category shows as General and an absent vendor as
            // ---.
            return text(row, 1) + QStringLiteral(" \u2022 Vendor: ") + text(row, 2);
        }
        return {};
    case CardFigures:
        switch (m_kind) {
        case Kind::tests: {
            const AnalyticsTestItem &t = test(row);
            return QStringList{bookings(t.bookingsCount), AnalyticsRules::amount(t.revenue)};
        }
        case Kind::doctors: {
            const AnalyticsDoctorItem &d = doctor(row);
            QStringList lines{CountText::of(d.bookingsCount, QStringLiteral("Referral"), QStringLiteral("Referrals")), QStringLiteral("Earned: ") + AnalyticsRules::amount(d.earned)};
            // The due line appears only when something is owed, so the list has two or three
            // entries: with 500 earned and 0 due it ends after the earned line.
            if (d.due.isPositive())
                lines << QStringLiteral("Due: ") + AnalyticsRules::amount(d.due);
            return lines;
        }
        case Kind::staff: {
            const AnalyticsStaffItem &s = staff(row);
            return QStringList{bookings(s.bookingsCount), count(s.percentage) + QStringLiteral("% share")};
        }
        case Kind::stock: {
            const AnalyticsStockItem &s = stock(row);
            return QStringList{count(s.currentStock) + QLatin1Char(' ') + s.unit,
                               QStringLiteral("Reorder: ") + count(s.reorderLevel) + QLatin1Char(' ') + s.unit};
        }
        }
        return {};
    // Follows the same demand and low-stock rules as the pills, but with other tones: moderate
    // demand is info on the pill and link here. Doctors and staff get no accent.
    case Accent:
        if (m_kind == Kind::tests) {
            const auto demand = AnalyticsRules::demand(test(row).bookingsCount);
            return QVariant::fromValue(demand == AnalyticsRules::Demand::high       ? Tone::gain
                                       : demand == AnalyticsRules::Demand::moderate ? Tone::link
                                                                                    : Tone::quiet);
        }
        if (m_kind == Kind::stock)
            return QVariant::fromValue(AnalyticsRules::isLowStock(stock(row)) ? Tone::loss : Tone::gain);
        return {};
    }
    return {};
}
