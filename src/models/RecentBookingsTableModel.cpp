#include "models/RecentBookingsTableModel.h"

#include "models/ListRoles.h"

#include <QSet>
#include <QStringList>

namespace {

QString patientDetail(const RecentBookingModel &b) { return QStringLiteral("(%1, %2 yrs)").arg(b.gender).arg(b.age); }

QStringList chipTexts(const RecentBookingModel &b)
{
    QStringList chips;
    for (const RecentBookingModel::Sample &s : b.samples)
        chips << s.type + QStringLiteral(": ") + s.barcode;
    return chips;
}

// Without samples (a booking made here without a barcode) the cell shows the text.
QString barcodesText(const RecentBookingModel &b)
{
    const QStringList chips = chipTexts(b);
    if (!chips.isEmpty())
        return chips.join(QStringLiteral(", "));
    return b.barcode.isEmpty() ? QStringLiteral("-") : b.barcode;
}

bool uniqueKeys(const QList<RecentBookingModel> &rows)
{
    QSet<QString> seen;
    for (const RecentBookingModel &b : rows) {
        if (b.id.isEmpty() || seen.contains(b.id))
            return false;
        seen.insert(b.id);
    }
    return true;
}

} // namespace

RecentBookingsTableModel::RecentBookingsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

RecentBookingsTableModel::Pill RecentBookingsTableModel::paymentPill(const QString &status)
{
    if (status == QLatin1String("paid"))
        return {QStringLiteral("Paid"), QColor(0xD1, 0xFA, 0xE5), QColor(0x06, 0x5F, 0x46)};
    if (status == QLatin1String("partial"))
        return {QStringLiteral("Partial"), QColor(0xFE, 0xF0, 0x8A), QColor(0x85, 0x4D, 0x0E)};
    return {QStringLiteral("Unpaid"), QColor(0xFE, 0xE2, 0xE2), QColor(0x99, 0x1B, 0x1B)};
}

RecentBookingsTableModel::Pill RecentBookingsTableModel::reportPill(const QString &status)
{
    if (status == QLatin1String("approved") || status == QLatin1String("released"))
        return {QStringLiteral("Approved"), QColor(0xD1, 0xFA, 0xE5), QColor(0x06, 0x5F, 0x46)};
    return {QStringLiteral("Pending"), QColor(0xFE, 0xF0, 0x8A), QColor(0x85, 0x4D, 0x0E)};
}

QString RecentBookingsTableModel::rowName(const RecentBookingModel &b)
{
    return QStringLiteral("Booking %1, %2").arg(b.bookingNo, b.patientName);
}

void RecentBookingsTableModel::setRows(const QList<RecentBookingModel> &rows)
{
    // Without one key per row there is nothing to keep a row by.
    if (!uniqueKeys(rows) || !uniqueKeys(m_rows)) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    QSet<QString> incoming;
    for (const RecentBookingModel &b : rows)
        incoming.insert(b.id);

    // 1. Rows whose booking is gone.
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        if (incoming.contains(m_rows[i].id))
            continue;
        beginRemoveRows(QModelIndex(), i, i);
        m_rows.removeAt(i);
        endRemoveRows();
    }

    // 2. The rows that stay, in their new order.
    QSet<QString> staying;
    for (const RecentBookingModel &b : std::as_const(m_rows))
        staying.insert(b.id);
    QList<RecentBookingModel> ordered;
    for (const RecentBookingModel &b : rows)
        if (staying.contains(b.id))
            ordered << b;
    bool moved = false;
    for (int i = 0; i < ordered.size() && !moved; ++i)
        moved = ordered[i].id != m_rows[i].id;
    if (moved) {
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QHash<QString, int> newRow;
        for (int i = 0; i < ordered.size(); ++i)
            newRow.insert(ordered[i].id, i);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex &index : before)
            after << this->index(newRow.value(m_rows[index.row()].id), index.column());
        m_rows = ordered;
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // 3. New bookings where they stand.
    for (int i = 0; i < rows.size(); ++i) {
        if (i < m_rows.size() && m_rows[i].id == rows[i].id)
            continue;
        beginInsertRows(QModelIndex(), i, i);
        m_rows.insert(i, rows[i]);
        endInsertRows();
    }

    // 4. What the kept rows show.
    m_rows = rows;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int RecentBookingsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RecentBookingsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags RecentBookingsTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QVariant RecentBookingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    static const QStringList headings{QStringLiteral("#"), QStringLiteral("BOOKING #"), QStringLiteral("PATIENT"),
                                      QStringLiteral("BARCODES ALLOCATED"), QStringLiteral("AMOUNT"),
                                      QStringLiteral("PAYMENT STATUS"), QStringLiteral("REPORT STATUS"), QStringLiteral("CREATED AT")};
    if (section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return headings[section];
    case Qt::AccessibleTextRole:
        // "#" read aloud says nothing.
        return section == Position ? QStringLiteral("Row") : headings[section];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((section == Position || section >= Payment ? Qt::AlignHCenter : Qt::AlignLeft)
                                                 | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant RecentBookingsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const RecentBookingModel &b = m_rows[index.row()];
    const int column = index.column();

    switch (role) {
    case ListRoles::RowKey:
        return b.id;
    case ListRoles::Filter:
        return QStringList{b.bookingNo, b.patientName, barcodesText(b)}.join(QLatin1Char(' '));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((column == Position || column == Created ? Qt::AlignHCenter : Qt::AlignLeft)
                                                 | Qt::AlignVCenter));
    default:
        break;
    }

    switch (column) {
    case Position:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::Sort)
            return index.row() + 1;
        if (role == Qt::AccessibleDescriptionRole)
            return rowName(b);
        return {};
    case BookingNo:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::Sort)
            return b.bookingNo;
        return {};
    case Patient:
        if (role == Qt::DisplayRole || role == ListRoles::Sort)
            return b.patientName;
        if (role == ListRoles::Detail)
            return patientDetail(b);
        if (role == Qt::AccessibleTextRole)
            return b.patientName + QLatin1Char(' ') + patientDetail(b);
        return {};
    case Barcodes:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::Sort)
            return barcodesText(b);
        if (role == ListRoles::Chips)
            return chipTexts(b);
        return {};
    case Amount:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return b.amountText;
        if (role == ListRoles::Sort)
            return b.amount;
        return {};
    case Payment:
    case Report: {
        const Pill pill = column == Payment ? paymentPill(b.paymentStatus) : reportPill(b.reportStatus);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        case ListRoles::PillText:
            return pill.word;
        case ListRoles::Sort:
            return column == Payment ? b.paymentStatus : b.reportStatus;
        case ListRoles::PillBackground:
            return pill.background;
        case ListRoles::PillForeground:
            return pill.text;
        default:
            return {};
        }
    }
    case Created:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return b.timeText;
        // The server sends the newest first; the time text itself does not sort.
        if (role == ListRoles::Sort)
            return index.row();
        return {};
    default:
        return {};
    }
}
