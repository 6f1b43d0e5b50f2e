/*
 * Shows one page of reports as a flat table with a number, booking, patient, two status pills,
 * approval and actions. setRows passes the rows to KeyedTableModel and remembers where the page
 * starts; data then looks the report up by row, answers the roles that concern the whole row first
 * and leaves the rest to a switch on the column. The wording and tone of most cells come from
 * ReportListRules. The actions travel as keys with matching texts, both worked out from the report
 * on each request.
 */
#include "models/ReportsTableModel.h"

#include "models/ListRoles.h"
#include "models/ReportListRules.h"

using namespace ReportListRules;

ReportsTableModel::ReportsTableModel(QObject *parent) : KeyedTableModel<ReportModel>(parent) {}

void ReportsTableModel::setRows(QList<ReportModel> rows, int firstPosition)
{
    // The rows are matched by report, not by place: a reload that shifts the reports keeps
    // the selection on the report chosen, never on its neighbour.
    const bool moved = firstPosition != m_first;
    // Set before the rows are replaced, so a view that asks for data while the base class
    // announces the change already gets the new numbers.
    m_first = firstPosition;
    KeyedTableModel<ReportModel>::setRows(std::move(rows));
    // The row number depends on m_first and is no part of a ReportModel, so comparing reports
    // cannot show that it changed; the whole column is announced here. An empty table is skipped
    // because its last row would be -1.
    if (moved && rowCount() > 0)
        Q_EMIT dataChanged(index(0, Position), index(rowCount() - 1, Position));
}

// The order here is the order the actions are offered in. Results, print, whatsapp and delete are
// there for every report; the others depend on the report or on offersPayment.
QStringList ReportsTableModel::actionKeys(const ReportModel &report, bool offersPayment)
{
    QStringList keys;
    if (hasTests(report))
        keys << QStringLiteral("tests");
    keys << QStringLiteral("results");
    if (offersPayment)
        keys << QStringLiteral("payment");
    if (awaitsApproval(report))
        keys << QStringLiteral("approve");
    keys << QStringLiteral("print") << QStringLiteral("whatsapp") << QStringLiteral("delete");
    return keys;
}

// Has a branch for each key that actionKeys can give. A key added there needs one here too, or its
// action gets the empty text at the end.
QString ReportsTableModel::actionText(const ReportModel &report, const QString &key)
{
    if (key == QLatin1String("tests"))
        return testsActionText(report);
    if (key == QLatin1String("results"))
        return entryActionText(report);
    if (key == QLatin1String("payment"))
        return QStringLiteral("Edit Payment");
    if (key == QLatin1String("approve"))
        return QStringLiteral("Approve & Release Report");
    if (key == QLatin1String("print"))
        return QStringLiteral("Print Report PDF");
    if (key == QLatin1String("whatsapp"))
        return QStringLiteral("Send Report via WhatsApp");
    if (key == QLatin1String("delete"))
        return QStringLiteral("Delete Report");
    return {};
}

// The table has no tree below it, so a valid parent has no columns.
int ReportsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

Qt::ItemFlags ReportsTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QStringList ReportsTableModel::columnTitles() const
{
    // The titles are found by column number, so their order must follow the column values used in
    // data. The list is built once and shared by later calls.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("BOOKING # & DATE"),
                                    QStringLiteral("PATIENT DETAILS"), QStringLiteral("REPORT STATUS"),
                                    QStringLiteral("PAYMENT STATUS"), QStringLiteral("APPROVED BY"),
                                    QStringLiteral("ACTIONS")};
    return titles;
}

Qt::Alignment ReportsTableModel::titleAlignment(int column) const
{
    // These are the same four columns that data centres for Qt::TextAlignmentRole; change both
    // together or the headings no longer stand over their cells.
    return column == Position || column == Status || column == Payment || column == Actions ? Qt::AlignHCenter
                                                                                            : Qt::AlignLeft;
}

QVariant ReportsTableModel::data(const QModelIndex &index, int role) const
{
    const ReportModel *report = index.isValid() ? reportAt(index.row()) : nullptr;
    if (!report)
        return {};
    const ReportModel &r = *report;
    const int column = index.column();
    // The roles from here to the alignment are answered before the switch, so the first four give
    // the same value in whichever column of the row they are asked for.
    if (role == ListRoles::RowKey)
        return keyAt(index.row());
    if (role == ListRoles::NoId)
        return !RecordId::usable(r.id);
    if (role == ListRoles::Filter)
        // The booking number, the patient's name and phone: what the search looks in.
        return QStringList{r.booking ? r.booking->bookingNo : QString(), r.booking ? r.booking->patientName : QString(), patientPhone(r)}.join(QLatin1Char('\n'));
    // The status is trimmed and put in lower case so that it compares as a plain key: " Approved "
    // gives "approved".
    if (role == ListRoles::ChipKeys)
        return QStringList{r.status.trimmed().toLower()};
    if (role == Qt::TextAlignmentRole) {
        // The pills stand in the middle of their cells, under their headings.
        const bool centred = column == Position || column == Status || column == Payment || column == Actions;
        return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }

    switch (column) {
    case Position:
        // m_first counts from zero, so a page that starts at 20 numbers its first row 21.
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return m_first + index.row() + 1;
        // The number alone says nothing about the row when read aloud, so the description names
        // the booking and the patient.
        if (role == Qt::AccessibleDescriptionRole)
            return QStringLiteral("Booking %1, %2").arg(bookingLabel(r), patientName(r));
        return {};
    case Booking:
        if (role == Qt::DisplayRole)
            return bookingLabel(r);
        if (role == ListRoles::Detail)
            return bookingDate(r);
        // The cell has two parts, the main text and the detail; a screen reader gets both in one
        // sentence. The patient column does the same.
        if (role == Qt::AccessibleTextRole)
            return bookingLabel(r) + QLatin1String(", ") + bookingDate(r);
        return {};
    case Patient:
        if (role == Qt::DisplayRole)
            return patientName(r);
        if (role == ListRoles::Detail)
            return patientDetail(r);
        if (role == Qt::AccessibleTextRole)
            return patientName(r) + QLatin1String(", ") + patientDetail(r);
        return {};
    case Status:
    case Payment: {
        // Both columns show a pill and differ only in the rule that makes it. The word is also the
        // accessible text, so the meaning does not rest on the tone.
        const Pill pill = column == Status ? statusPill(r) : paymentPill(r);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
        case ListRoles::PillText:
            return pill.word;
        case ListRoles::PillTone:
            return QVariant::fromValue(pill.tone);
        default:
            return {};
        }
    }
    case ApprovedBy: {
        const bool approved = isApproved(r);
        // The list carries no approver's name: saying who signed would invent a person.
        if (role == Qt::DisplayRole)
            return approved ? QStringLiteral("Approved") : QStringLiteral("Pending");
        if (role == ListRoles::Detail)
            return approved ? approvalDate(r) : QString();
        if (role == Qt::AccessibleTextRole)
            return approved ? QStringLiteral("Approved, ") + approvalDate(r) : QStringLiteral("Pending");
        if (role == ListRoles::Muted)
            return !approved;
        return {};
    }
    case Actions: {
        // Keys and texts come from one list, so the text at an index belongs to the key at the
        // same index; whoever reads the two roles can pair them by position.
        const QStringList keys = actionKeys(r, m_offersPayment);
        QStringList texts;
        for (const QString &key : keys)
            texts << actionText(r, key);
        if (role == ActionKeysRole)
            return keys;
        if (role == ActionTextsRole)
            return texts;
        if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole)
            return texts.join(QLatin1String(", "));
        return {};
    }
    default:
        return {};
    }
}
