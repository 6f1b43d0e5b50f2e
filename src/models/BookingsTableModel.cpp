#include "models/BookingsTableModel.h"

#include "models/ListRoles.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

const QColor green(0x15, 0x80, 0x3D);
const QColor greenGround(0xDC, 0xFC, 0xE7);
const QColor amber(0xB4, 0x53, 0x09);
const QColor amberGround(0xFE, 0xF3, 0xC7);
const QColor red(0xDC, 0x26, 0x26);
const QColor redGround(0xFE, 0xE2, 0xE2);

QString lowered(const QString &text) { return text.trimmed().toLower(); }

// The server's status keys ("IN_PROCESS", "partial") in words a person reads: "In process",
// "Partial".
QString statusWords(const QString &key)
{
    QString words = lowered(key);
    words.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    words = words.simplified();
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

} // namespace

// ---- BookingsTableModel ----------------------------------------------------------------

BookingsTableModel::Pill BookingsTableModel::paymentPill(const QString &paymentStatus)
{
    const QString status = lowered(paymentStatus);
    const QString word = statusWords(paymentStatus);
    if (status == QLatin1String("paid"))
        return {word, greenGround, green};
    if (status == QLatin1String("partial"))
        return {word, amberGround, amber};
    return {word, redGround, red};
}

BookingsTableModel::Pill BookingsTableModel::reportPill(const QString &reportStatus)
{
    const QString word = statusWords(reportStatus);
    if (lowered(reportStatus) == QLatin1String("approved"))
        return {word, greenGround, green};
    return {word, amberGround, amber};
}

QString BookingsTableModel::createdText(const QDateTime &createdAt)
{
    if (!createdAt.isValid())
        return QStringLiteral("---");
    // The clock as written: no conversion to the local zone.
    const QDate date = createdAt.date();
    const QTime time = createdAt.time();
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1 %2 %3, %4:%5 %6")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLocale::c().monthName(date.month(), QLocale::ShortFormat))
        .arg(date.year())
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString BookingsTableModel::money(double amount, int decimals)
{
    return QStringLiteral("₹") + QString::number(amount, 'f', decimals);
}

QString BookingsTableModel::netText(const BookingModel &booking)
{
    return booking.dueKnown ? money(booking.netAmount) : QStringLiteral("---");
}

QString BookingsTableModel::dueText(const BookingModel &booking, int decimals)
{
    if (!booking.dueKnown)
        return QStringLiteral("Payment not known");
    return booking.dueAmount > 0 ? QStringLiteral("Due: ") + money(booking.dueAmount, decimals) : QStringLiteral("✓ Paid");
}

QString BookingsTableModel::initialOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("P") : trimmed.left(1).toUpper();
}

QString BookingsTableModel::rowName(const BookingModel &booking)
{
    return QStringLiteral("Booking %1, %2").arg(booking.bookingNo, booking.patientName);
}

QList<BookingsTableModel::TestTag> BookingsTableModel::testTags(const BookingModel &booking)
{
    QStringList groups;
    QHash<QString, int> counts;
    QStringList single;
    for (const TestModel &test : booking.tests) {
        QString group = test.testPackageName.value_or(QString()).trimmed();
        if (group.isEmpty()) {
            const QString raw = test.category.value_or(QString());
            const QString category = raw.trimmed();
            if (!category.isEmpty() && raw != QLatin1String("General"))
                group = category;
        }
        if (group.isEmpty()) {
            single << test.name;
            continue;
        }
        if (!counts.contains(group))
            groups << group;
        ++counts[group];
    }
    QList<TestTag> tags;
    for (const QString &group : std::as_const(groups))
        tags << TestTag{QStringLiteral("%1 (%2)").arg(group).arg(counts.value(group)), true};
    for (const QString &name : std::as_const(single))
        tags << TestTag{name, false};
    return tags;
}

BookingsTableModel::BookingsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void BookingsTableModel::setRows(QList<BookingModel> rows)
{
    bool sameKeys = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = rows[i].id == m_rows[i].id && rows[i].bookingNo == m_rows[i].bookingNo;
    if (sameKeys) {
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int BookingsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BookingsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BookingsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const BookingModel &b = m_rows[index.row()];
    const int column = index.column();

    if (role == ListRoles::RowKey)
        return QStringLiteral("%1/%2").arg(b.id).arg(b.bookingNo);
    if (role == Initial)
        return initialOf(b.patientName);
    if (role == Qt::TextAlignmentRole && column == Position)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));

    if (column == Payment || column == Report) {
        const Pill pill = column == Payment ? paymentPill(b.paymentStatus) : reportPill(b.reportStatus);
        switch (role) {
        case ListRoles::PillText:
        case Qt::DisplayRole:
            return pill.word;
        case ListRoles::PillBackground:
            return pill.background;
        case ListRoles::PillForeground:
            return pill.text;
        case Qt::AccessibleTextRole:
            return (column == Payment ? QStringLiteral("Payment ") : QStringLiteral("Report ")) + pill.word;
        case Qt::ToolTipRole:
            return column == Payment ? QStringLiteral("Update Payment") : QVariant();
        default:
            return {};
        }
    }

    switch (role) {
    case Qt::DisplayRole:
        switch (column) {
        case Booking:
            return b.bookingNo;
        case Patient:
            return b.patientName;
        case Doctor:
            return b.doctorName.trimmed().isEmpty() ? QStringLiteral("Self / Walk-in") : b.doctorName;
        case Billing:
            return netText(b);
        default:
            return {};
        }
    case ListRoles::Detail:
        switch (column) {
        case Booking:
            return createdText(b.createdAt);
        case Patient:
            return b.patientPhone.trimmed().isEmpty() ? QStringLiteral("No phone") : b.patientPhone;
        case Billing:
            return dueText(b, 0);
        default:
            return {};
        }
    case DetailColor:
        if (column == Billing)
            return !b.dueKnown ? amber : b.dueAmount > 0 ? red : green;
        return {};
    case Qt::AccessibleTextRole: {
        const QString text = data(index, Qt::DisplayRole).toString();
        const QString detail = data(index, ListRoles::Detail).toString();
        if (column == Actions)
            return QStringLiteral("Actions: View Booking, Report PDF, Invoice PDF, Update Payment, WhatsApp Dispatch, Email Dispatch");
        return detail.isEmpty() ? text : text + QStringLiteral(", ") + detail;
    }
    default:
        return {};
    }
}

QVariant BookingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    static const QStringList labels{QStringLiteral("#"),       QStringLiteral("BOOKING #"), QStringLiteral("PATIENT DETAILS"),
                                    QStringLiteral("DOCTOR"),  QStringLiteral("BILLING AMOUNT"), QStringLiteral("PAYMENT"),
                                    QStringLiteral("REPORT"),  QStringLiteral("ACTIONS")};
    if (section < 0 || section >= labels.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return labels[section];
    if (role == Qt::TextAlignmentRole) {
        const bool centred = section == Position || section >= Payment;
        return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    return {};
}

// ---- BookingsFilterModel ---------------------------------------------------------------

BookingsFilterModel::BookingsFilterModel(QObject *parent) : QSortFilterProxyModel(parent) {}

bool BookingsFilterModel::statusPasses(const QString &filter, const QString &paymentStatus, const QString &reportStatus)
{
    const QString payment = paymentStatus.toLower();
    const QString report = reportStatus.toLower();
    if (filter == QLatin1String("paid"))
        return payment == QLatin1String("paid");
    if (filter == QLatin1String("partial"))
        return payment == QLatin1String("partial");
    if (filter == QLatin1String("unpaid"))
        return payment == QLatin1String("unpaid") || payment == QLatin1String("due");
    if (filter == QLatin1String("approved"))
        return report == QLatin1String("approved");
    if (filter == QLatin1String("pending"))
        return report == QLatin1String("pending") || report == QLatin1String("in_process");
    return true;
}

bool BookingsFilterModel::searchPasses(const QString &query, const BookingModel &b)
{
    if (query.isEmpty())
        return true;
    return b.bookingNo.contains(query, Qt::CaseInsensitive) || b.patientName.contains(query, Qt::CaseInsensitive)
        || b.doctorName.contains(query, Qt::CaseInsensitive) || b.patientPhone.contains(query);
}

void BookingsFilterModel::setSearch(const QString &query)
{
    if (query == m_search)
        return;
    m_search = query;
    // One layout change rather than a signal per range of rows that came or went: a chip
    // over thousands of rows would otherwise send thousands.
    invalidate();
}

void BookingsFilterModel::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    invalidate();
}

bool BookingsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const auto *model = qobject_cast<const BookingsTableModel *>(sourceModel());
    if (!model || sourceRow >= model->rowCount())
        return false;
    const BookingModel &b = model->booking(sourceRow);
    return statusPasses(m_status, b.paymentStatus, b.reportStatus) && searchPasses(m_search, b);
}

// ---- BookingsPageModel -----------------------------------------------------------------

BookingsPageModel::BookingsPageModel(QObject *parent) : QSortFilterProxyModel(parent) {}

void BookingsPageModel::setSourceModel(QAbstractItemModel *source)
{
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QSortFilterProxyModel::setSourceModel(source);
    if (!source)
        return;
    // Which rows make the page depends on their positions, which any change of the
    // filtered rows moves: the window is worked out again after the proxy's own handling.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(source, signal, this, &BookingsPageModel::recompute);
    connect(source, &QAbstractItemModel::modelReset, this, &BookingsPageModel::recompute);
    connect(source, &QAbstractItemModel::layoutChanged, this, &BookingsPageModel::recompute);
    recompute();
}

void BookingsPageModel::setRequestedPage(int page)
{
    m_requested = std::max(1, page);
    recompute();
}

int BookingsPageModel::filteredCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

int BookingsPageModel::pageCount() const { return std::max(1, (filteredCount() + pageSize - 1) / pageSize); }

int BookingsPageModel::shownPage() const { return std::clamp(m_requested, 1, pageCount()); }

int BookingsPageModel::positionOf(int row) const { return m_first + row; }

void BookingsPageModel::recompute()
{
    const int first = (shownPage() - 1) * pageSize;
    const int end = std::min(first + pageSize, filteredCount());
    m_first = first;
    m_end = end;
    invalidateRowsFilter();
    Q_EMIT pageChanged();
}

bool BookingsPageModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return sourceRow >= m_first && sourceRow < m_end;
}

QVariant BookingsPageModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && index.column() == BookingsTableModel::Position
        && (role == Qt::DisplayRole || role == Qt::AccessibleTextRole))
        return QString::number(mapToSource(index).row() + 1);
    return QSortFilterProxyModel::data(index, role);
}
