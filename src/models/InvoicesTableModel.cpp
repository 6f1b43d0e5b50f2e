/*
 * Shows invoices as table rows. data() fetches the row's record, answers the roles that concern
 * the whole row and the alignment first, then goes by column and role, taking wording and
 * thresholds from InvoiceRules and GivenText. actionsFor is the one source of the row's actions:
 * its keys go out under ActionsRole and its labels as the text of the Actions cell. chipKeys asks
 * the same rule as the status filter, so a row's tabs agree with it.
 */
#include "models/InvoicesTableModel.h"

#include "models/GivenText.h"
#include "models/InvoiceRules.h"
#include "models/ListRoles.h"

#include <QStringList>

namespace {

QString doctorText(const InvoiceModel &inv)
{
    return GivenText::doctorOrWalkIn(inv.doctorName);
}

QString phoneText(const InvoiceModel &inv)
{
    return inv.patientPhone.isEmpty() ? QStringLiteral("No phone") : inv.patientPhone;
}

// An overpaid invoice owes nothing: what was paid beyond the total is the patient's credit.
QString dueText(const InvoiceModel &inv)
{
    // A due of -50 gives a credit of 50 and reads "Credit" with that amount. A due that is 0,
    // positive or not known has no credit and is written as it stands.
    const Money credit = InvoiceRules::creditOf(inv);
    if (credit.isPositive())
        return QStringLiteral("Credit ") + credit.text();
    return inv.dueAmount.text();
}

} // namespace

QList<QPair<QString, QString>> InvoicesTableModel::actionsFor(const InvoiceModel &invoice)
{
    QList<QPair<QString, QString>> actions{{QStringLiteral("breakdown"), QStringLiteral("View Financial Breakdown")},
                                           {QStringLiteral("print"), QStringLiteral("Print Receipt")}};
    // Goes by the due alone, with the limit tableStatus uses: 0.01 due offers no payment, an
    // unknown due does, and so does 500 due under a status of paid.
    if (InvoiceRules::offersPayment(invoice, 0.01))
        actions.append({QStringLiteral("pay"), QStringLiteral("Record Payment")});
    actions.append({QStringLiteral("whatsapp"), QStringLiteral("WhatsApp Receipt")});
    return actions;
}

InvoicesTableModel::InvoicesTableModel(QObject *parent) : KeyedTableModel<InvoiceModel>(parent) {}

QStringList InvoicesTableModel::chipKeys(const InvoiceModel &invoice)
{
    QStringList keys;
    // An invoice may get both keys, as the two rules overlap, or none when its due is not known.
    for (const char *tab : {"due", "paid"})
        if (InvoiceRules::matchesStatus(invoice, QLatin1String(tab)))
            keys << QLatin1String(tab);
    return keys;
}

QString InvoicesTableModel::rowName(const InvoiceModel &inv)
{
    // Both values go into one arg() call, so a "%2" inside an invoice number is not taken for a
    // placeholder.
    return QStringLiteral("Invoice %1, %2").arg(GivenText::orDashes(inv.invoiceNo), GivenText::orDashes(inv.patientName));
}

// A table has no child rows, so a valid parent has no columns.
int InvoicesTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

Qt::ItemFlags InvoicesTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

QStringList InvoicesTableModel::columnTitles() const
{
    // The titles stand in the order of the Column enum: a column added or moved there must be
    // added or moved here too.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("PATIENT DETAILS"), QStringLiteral("DOCTOR"),
                                    QStringLiteral("NET PAYABLE"), QStringLiteral("PAID AMOUNT"),
                                    QStringLiteral("DUE AMOUNT"), QStringLiteral("STATUS"), QStringLiteral("DATE"),
                                    QStringLiteral("ACTIONS")};
    return titles;
}

Qt::Alignment InvoicesTableModel::titleAlignment(int column) const
{
    // The same three columns are centred in data() under Qt::TextAlignmentRole; change both
    // together to keep titles above their cells.
    return column == Position || column == Status || column == Actions ? Qt::AlignHCenter : Qt::AlignLeft;
}

QVariant InvoicesTableModel::data(const QModelIndex &index, int role) const
{
    const InvoiceModel *row = index.isValid() ? recordAt(index.row()) : nullptr;
    // Covers an invalid index as well as a row for which there is no record.
    if (!row)
        return {};
    const InvoiceModel &inv = *row;
    const int column = index.column();

    switch (role) {
    case ListRoles::RowKey:
        return keyAt(index.row());
    case ListRoles::NoId:
        return !RecordId::usable(inv.id);
    case ListRoles::Filter:
        // The line breaks keep a one-line search text from matching across the end of one field
        // and the start of the next.
        return QStringList{inv.invoiceNo, inv.patientName, inv.patientPhone}.join(QLatin1Char('\n'));
    case ListRoles::ChipKeys:
        return chipKeys(inv);
    case InvoiceIdRole:
        return inv.id;
    case ActionsRole: {
        QStringList keys;
        for (const auto &action : actionsFor(inv))
            keys << action.first;
        return keys;
    }
    case Qt::TextAlignmentRole: {
        const bool centred = column == Position || column == Status || column == Actions;
        return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    // The remaining roles, such as the tones and the pill, depend on the column and are answered
    // below.
    default:
        break;
    }

    // Display and accessible text are the same in every column but Patient, which splits them.
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (column) {
    case Position:
        // The place in the table counted from 1, not an id: it changes when the row moves.
        if (text)
            return index.row() + 1;
        if (role == Qt::AccessibleDescriptionRole)
            return rowName(inv);
        return {};
    case Patient:
        if (role == Qt::DisplayRole)
            return GivenText::orDashes(inv.patientName);
        if (role == ListRoles::Detail)
            return phoneText(inv);
        // The phone is a separate detail on screen, so the accessible text joins it to the name;
        // otherwise it would go unread.
        if (role == Qt::AccessibleTextRole)
            return GivenText::orDashes(inv.patientName) + QStringLiteral(", ") + phoneText(inv);
        return {};
    case Doctor:
        return text ? QVariant(doctorText(inv)) : QVariant();
    case NetPayable:
        if (text)
            return inv.totalAmount.text();
        return {};
    case Paid:
        if (text)
            return inv.paidAmount.text();
        // Any known amount has the success tone, 0 included.
        return role == ListRoles::Tone ? QVariant::fromValue(inv.paidAmount.known() ? Tone::success : Tone::neutral) : QVariant();
    case Due:
        if (text)
            return dueText(inv);
        if (role != ListRoles::Tone)
            return {};
        // Unknown is tested first so that it cannot pass for settled. The tone follows the due
        // alone: 500 due is danger even when the status pill says PAID.
        return QVariant::fromValue(!inv.dueAmount.known() ? Tone::neutral : inv.dueAmount.rupees() > 0.01 ? Tone::danger : Tone::success);
    case Status: {
        // Word and tone come from one result, so the pill's colour cannot disagree with its text.
        const InvoiceRules::Status status = InvoiceRules::tableStatus(inv);
        if (text || role == ListRoles::PillText)
            return status.word;
        if (role == ListRoles::PillTone)
            return QVariant::fromValue(status.tone);
        return {};
    }
    case Date:
        return text ? QVariant(InvoiceRules::tableDate(inv.createdAt)) : QVariant();
    case Actions:
        if (text) {
            QStringList labels;
            for (const auto &action : actionsFor(inv))
                labels << action.second;
            return labels.join(QStringLiteral(", "));
        }
        return {};
    default:
        return {};
    }
}
