/*
 * Turns bookings into the words, tones and keys the table shows, and decides which chips and
 * search texts a booking passes. The static functions work only from their arguments, so they can
 * be used without a model. data() chooses among them: roles that concern the whole row are
 * answered first, then the two pill columns, then the remaining cells by role and column.
 * chipKeys() asks statusPasses() for each chip, so the keys a row reports follow the same rules as
 * the filter itself.
 */
#include "models/BookingsTableModel.h"

#include "models/GivenText.h"
#include "models/KeyText.h"
#include "models/ListRoles.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace {

QString lowered(const QString &text) { return text.trimmed().toLower(); }

} // namespace

// ---- BookingsTableModel ----------------------------------------------------------------

BookingsTableModel::Pill BookingsTableModel::paymentPill(PaymentStatus status, const QString &given)
{
    // The server's status keys ("IN_PROCESS", "partial") in the words the other pages use.
    const QString word = KeyText::titleCase(PaymentStatusText::shown(status, given));
    if (status == PaymentStatus::paid)
        return {word, Tone::success};
    if (status == PaymentStatus::partial)
        return {word, Tone::warning};
    // Whatever is neither paid nor partial ends here, a status that is not known included.
    return {word, Tone::danger};
}

BookingsTableModel::Pill BookingsTableModel::reportPill(const QString &reportStatus)
{
    const QString word = KeyText::titleCase(reportStatus);
    if (lowered(reportStatus) == QLatin1String("approved"))
        return {word, Tone::success};
    // Every report status other than approved gets this tone, an empty one too.
    return {word, Tone::warning};
}

QString BookingsTableModel::createdText(const QDateTime &createdAt)
{
    if (!createdAt.isValid())
        return QStringLiteral("---");
    // The clock as written: no conversion to the local zone.
    const QDate date = createdAt.date();
    const QTime time = createdAt.time();
    // Hours 0 and 12 both leave remainder 0 and must read as 12: 00:05 becomes 12:05 AM and 12:05
    // becomes 12:05 PM, while 15:07 becomes 3:07 PM.
    const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // The month comes from the C locale, so it stays English whatever language the computer is set
    // to.
    return QStringLiteral("%1 %2 %3, %4:%5 %6")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLocale::c().monthName(date.month(), QLocale::ShortFormat))
        .arg(date.year())
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString BookingsTableModel::netText(const BookingModel &booking) { return booking.netAmount.text(); }

QString BookingsTableModel::dueText(const BookingModel &booking, DueFigure figure)
{
    // This has to come before the next test, which takes any amount that is not positive as paid;
    // an unknown due must not be shown as settled.
    if (!booking.dueAmount.known())
        return QStringLiteral("Payment not known");
    if (!booking.dueAmount.isPositive())
        return QStringLiteral("✓ Paid");
    const Money &due = booking.dueAmount;
    return QStringLiteral("Due: ")
        + (figure == DueFigure::wholeRupees ? due.wholeText(Money::Grouping::thousands) : due.text());
}

Tone BookingsTableModel::dueTone(const BookingModel &booking)
{
    // Follows the same order of cases as dueText, so that the colour and the words agree.
    return !booking.dueAmount.known() ? Tone::warning : booking.dueAmount.isPositive() ? Tone::danger : Tone::success;
}

QString BookingsTableModel::initialOf(const QString &name)
{
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("P") : trimmed.left(1).toUpper();
}

QString BookingsTableModel::rowName(const BookingModel &booking)
{
    return QStringLiteral("Booking %1, %2").arg(GivenText::orDashes(booking.bookingNo), GivenText::orDashes(booking.patientName));
}

QList<BookingsTableModel::TestTag> BookingsTableModel::testTags(const BookingModel &booking)
{
    // The hash keeps no order, so this list remembers the order in which the groups were first
    // met.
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
        // Asked before the increment below, which inserts the key; afterwards every group would
        // look as if it had been met before.
        if (!counts.contains(group))
            groups << group;
        ++counts[group];
    }
    // Two tests of category "Blood" and one test "X-ray" of category "General" give "Blood (2)"
    // and then "X-ray". Tests without a group are not counted together, so two of the same name
    // give two tags.
    QList<TestTag> tags;
    for (const QString &group : std::as_const(groups))
        tags << TestTag{QStringLiteral("%1 (%2)").arg(group).arg(counts.value(group)), true};
    for (const QString &name : std::as_const(single))
        tags << TestTag{name, false};
    return tags;
}

BookingsTableModel::BookingsTableModel(QObject *parent) : KeyedTableModel<BookingModel>(parent) {}

QString BookingsTableModel::keyOf(const BookingModel &b) const
{
    // Without a usable id, the number and the patient's name have to tell rows apart. The line
    // break between them keeps "12" with "3" from giving the same text as "1" with "23".
    if (!RecordId::usable(b.id))
        return RecordId::noIdKey(b.bookingNo + QLatin1Char('\n') + b.patientName);
    // The number is part of the key, so a booking whose number changes is given a new key even
    // though its id stays the same.
    return QStringLiteral("%1/%2").arg(b.id).arg(b.bookingNo);
}

// Cells of a table have no children, so Qt expects 0 for a valid parent.
int BookingsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BookingsTableModel::data(const QModelIndex &index, int role) const
{
    const BookingModel *row = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!row)
        return {};
    const BookingModel &b = *row;
    const int column = index.column();

    if (role == ListRoles::RowKey)
        return keyAt(index.row());
    if (role == ListRoles::NoId)
        return !RecordId::usable(b.id);
    // The line breaks keep a typed text from matching across the end of one field and the start of
    // the next. These are the same four fields that searchPasses looks in.
    if (role == ListRoles::Filter)
        return QStringList{b.bookingNo, b.patientName, b.doctorName, b.patientPhone}.join(QLatin1Char('\n'));
    if (role == ListRoles::ChipKeys)
        return chipKeys(b);
    if (role == Initial)
        return initialOf(b.patientName);
    if (role == Qt::TextAlignmentRole && column == Position)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));

    // Every role still open for the pill columns is answered in this block, so the switch further
    // down never sees them. A role added there for all columns needs a case here as well.
    if (column == Payment || column == Report) {
        const Pill pill = column == Payment ? paymentPill(b) : reportPill(b.reportStatus);
        switch (role) {
        case ListRoles::PillText:
        case Qt::DisplayRole:
            return pill.word;
        case ListRoles::PillTone:
            return QVariant::fromValue(pill.tone);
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
            return GivenText::orDashes(b.bookingNo);
        case Patient:
            return GivenText::orDashes(b.patientName);
        case Doctor:
            return GivenText::doctorOrWalkIn(b.doctorName);
        case Billing:
            return netText(b);
        // Position and Actions have no display text from the model.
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
            return dueText(b, DueFigure::wholeRupees);
        default:
            return {};
        }
    case ListRoles::DetailTone:
        if (column == Billing)
            return QVariant::fromValue(dueTone(b));
        return {};
    case Qt::AccessibleTextRole: {
        // Built from the model's own answers for the two visible lines, so the spoken text follows
        // what is shown: a patient without a phone is read as the name, then "No phone". Neither
        // of those roles leads back here, so the recursion ends after one step.
        const QString text = data(index, Qt::DisplayRole).toString();
        const QString detail = data(index, ListRoles::Detail).toString();
        // This cell has no display text to read out, so its actions are named instead.
        if (column == Actions)
            return QStringLiteral("Actions: View Booking, Report PDF, Invoice PDF, Update Payment, WhatsApp Dispatch, Email Dispatch");
        // Cells without a second line, such as the doctor's, are read without a trailing comma.
        return detail.isEmpty() ? text : text + QStringLiteral(", ") + detail;
    }
    default:
        return {};
    }
}

QStringList BookingsTableModel::columnTitles() const
{
    // The titles stand in the order of the Column enum; a new column needs its title at the same
    // position.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("BOOKING #"), QStringLiteral("PATIENT DETAILS"),
                                    QStringLiteral("DOCTOR"), QStringLiteral("BILLING AMOUNT"), QStringLiteral("PAYMENT"),
                                    QStringLiteral("REPORT"), QStringLiteral("ACTIONS")};
    return titles;
}

Qt::Alignment BookingsTableModel::titleAlignment(int column) const
{
    // The comparison relies on the enum's order: Payment, Report and Actions are centred, and so
    // would be any column inserted after Payment.
    return column == Position || column >= Payment ? Qt::AlignHCenter : Qt::AlignLeft;
}

// ---- Chips and search ------------------------------------------------------------------

bool BookingsTableModel::statusPasses(const QString &filter, PaymentStatus payment, const QString &reportStatus)
{
    const QString report = reportStatus.toLower();
    // The chips are the server's keys, as the page sends them.
    if (filter == QLatin1String("paid"))
        return payment == PaymentStatus::paid;
    if (filter == QLatin1String("partial"))
        return payment == PaymentStatus::partial;
    if (filter == QLatin1String("unpaid"))
        return payment == PaymentStatus::unpaid || payment == PaymentStatus::due;
    if (filter == QLatin1String("approved"))
        return report == QLatin1String("approved");
    if (filter == QLatin1String("pending"))
        return report == QLatin1String("pending") || report == QLatin1String("in_process");
    // "all" ends up here. A booking whose payment status is not known passes none of the three
    // payment chips, but can still pass a report chip.
    return true;
}

bool BookingsTableModel::searchPasses(const QString &query, const BookingModel &b)
{
    if (query.isEmpty())
        return true;
    return b.bookingNo.contains(query, Qt::CaseInsensitive) || b.patientName.contains(query, Qt::CaseInsensitive)
        || b.doctorName.contains(query, Qt::CaseInsensitive) || b.patientPhone.contains(query);
}

QStringList BookingsTableModel::chipKeys(const BookingModel &b)
{
    QStringList keys;
    // A new chip has to be added both here and in statusPasses. Listed only here, it would reach
    // the final "return true" there and be reported for every booking; handled only there, it
    // would be missing from the keys of the row.
    for (const char *chip : {"paid", "partial", "unpaid", "approved", "pending"})
        if (statusPasses(QLatin1String(chip), b.paymentStatus, b.reportStatus))
            keys << QLatin1String(chip);
    return keys;
}
