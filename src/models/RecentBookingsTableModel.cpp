/*
 * Serves the dashboard's recent bookings to a table view, one booking a row. data() fetches the
 * record from the keyed base model, answers the row key, the filter text and the alignment first,
 * and only then goes by column. Texts, sort values, chips and pills are worked out from the record
 * on request, so no display state is kept here that could fall out of step with it.
 */
#include "models/RecentBookingsTableModel.h"

#include "models/GivenText.h"
#include "models/ListRoles.h"

#include <QSet>
#include <QStringList>

namespace {

// Without an age the detail holds the gender alone: no age stands in for a missing one, and
// no gender for a missing gender.
QString patientDetail(const RecentBookingModel &b)
{
    // Results look like "(Male, 34 yrs)", "(Male)" or, with neither value known, "(---)".
    const QString gender = GivenText::orDashes(b.gender);
    return b.age ? QStringLiteral("(%1, %2 yrs)").arg(gender).arg(*b.age) : QStringLiteral("(%1)").arg(gender);
}

QStringList chipTexts(const RecentBookingModel &b)
{
    QStringList chips;
    for (const RecentBookingModel::Sample &s : b.samples)
        chips << s.text();
    return chips;
}

// Without samples (a booking made here without a barcode) the cell shows the text; without
// either, "---".
QString barcodesText(const RecentBookingModel &b)
{
    // Samples take precedence over the barcode text: two of them read "Serum: A1, Urine: A2". A
    // booking made here with the bare barcode "A100" therefore shows "---: A100", from its sample.
    const QStringList chips = chipTexts(b);
    if (!chips.isEmpty())
        return chips.join(QStringLiteral(", "));
    return GivenText::orDashes(b.barcode);
}

} // namespace

RecentBookingsTableModel::RecentBookingsTableModel(QObject *parent) : KeyedTableModel<RecentBookingModel>(parent) {}

RecentBookingsTableModel::Pill RecentBookingsTableModel::paymentPill(PaymentStatus status)
{
    // Unpaid is the fall-through, so a status added later would show as unpaid until it gets a
    // branch here.
    if (status == PaymentStatus::paid)
        return {QStringLiteral("Paid"), Tone::success};
    if (status == PaymentStatus::partial)
        return {QStringLiteral("Partial"), Tone::warning};
    return {QStringLiteral("Unpaid"), Tone::danger};
}

RecentBookingsTableModel::Pill RecentBookingsTableModel::reportPill(const QString &status)
{
    // The comparison is case-sensitive and relies on the model's lower-case status. Every other
    // word shows as pending, including the "in_process" that madeHere() sets.
    if (status == QLatin1String("approved") || status == QLatin1String("released"))
        return {QStringLiteral("Approved"), Tone::success};
    return {QStringLiteral("Pending"), Tone::warning};
}

QString RecentBookingsTableModel::rowName(const RecentBookingModel &b)
{
    // Both texts go in through one arg() call, so a "%2" inside a booking number is not mistaken
    // for a placeholder.
    return QStringLiteral("Booking %1, %2").arg(GivenText::orDashes(b.bookingNo), GivenText::orDashes(b.patientName));
}

int RecentBookingsTableModel::columnCount(const QModelIndex &parent) const
{
    // Items of a table have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : ColumnCount;
}

Qt::ItemFlags RecentBookingsTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QStringList RecentBookingsTableModel::columnTitles() const
{
    // Titles are found by position, so their order has to follow the column values that data()
    // switches on. The list is built once and shared by later calls.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("BOOKING #"), QStringLiteral("PATIENT"),
                                    QStringLiteral("BARCODES ALLOCATED"), QStringLiteral("AMOUNT"),
                                    QStringLiteral("PAYMENT STATUS"), QStringLiteral("REPORT STATUS"),
                                    QStringLiteral("CREATED AT")};
    return titles;
}

Qt::Alignment RecentBookingsTableModel::titleAlignment(int column) const
{
    // Centres the payment column and everything after it, so a column added behind it gets a
    // centred title too.
    return column == Position || column >= Payment ? Qt::AlignHCenter : Qt::AlignLeft;
}

QVariant RecentBookingsTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index and a row without a record both give an empty value, and the code below can
    // rely on having a booking.
    const RecentBookingModel *row = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!row)
        return {};
    const RecentBookingModel &b = *row;
    const int column = index.column();

    switch (role) {
    case ListRoles::RowKey:
        return b.id;
    case ListRoles::Filter:
        // The booking number and the patient's name go in raw, so a missing one adds no dashes to
        // the searched text.
        return QStringList{b.bookingNo, b.patientName, barcodesText(b)}.join(QLatin1Char(' '));
    case Qt::TextAlignmentRole:
        // Qt::Alignment is a flags type that QVariant does not take directly, hence fromValue().
        return QVariant::fromValue(Qt::Alignment((column == Position || column == Created ? Qt::AlignHCenter : Qt::AlignLeft)
                                                 | Qt::AlignVCenter));
    default:
        break;
    }

    switch (column) {
    case Position:
        // The number is this model's row plus one, so row 0 shows 1. With a sorting proxy on top,
        // it moves along with its booking rather than counting the rows on screen.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::Sort)
            return index.row() + 1;
        // The cell itself shows a bare number, so the description tells a screen reader which
        // booking the row is about.
        if (role == Qt::AccessibleDescriptionRole)
            return rowName(b);
        return {};
    case BookingNo:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return GivenText::orDashes(b.bookingNo);
        // Sorts by the raw number, so bookings without one compare as empty text and not as
        // dashes.
        if (role == ListRoles::Sort)
            return b.bookingNo;
        return {};
    case Patient:
        // Unlike the booking number, a missing name is sorted by the dashes shown for it.
        if (role == Qt::DisplayRole || role == ListRoles::Sort)
            return GivenText::orDashes(b.patientName);
        if (role == ListRoles::Detail)
            return patientDetail(b);
        if (role == Qt::AccessibleTextRole)
            return GivenText::orDashes(b.patientName) + QLatin1Char(' ') + patientDetail(b);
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
        // An amount that is not known gives an empty sort value, which keeps it distinct from a
        // real 0.
        if (role == ListRoles::Sort)
            return b.amount.known() ? QVariant(b.amount.rupees()) : QVariant();
        return {};
    case Payment:
    case Report: {
        // Both status columns share the role handling below and differ in where the pill and the
        // sort value come from.
        const Pill pill = column == Payment ? paymentPill(b.paymentStatus) : reportPill(b.reportStatus);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        case ListRoles::PillText:
            return pill.word;
        case ListRoles::Sort:
            // Sorting goes by the status word, not the pill's: "approved" and "released" look
            // alike but sort apart.
            return column == Payment ? PaymentStatusText::write(b.paymentStatus) : b.reportStatus;
        case ListRoles::PillTone:
            return QVariant::fromValue(pill.tone);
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
