/*
 * Turns doctor records into table cells: a cell is asked for by column and role, and the
 * commission and unpaid wording, the due test and the chip and search matching come from
 * DoctorRules, while this class adds the titles, the alignment and the badge tones. The chip list
 * given to setChips is the one piece of state kept here, and cell() works out a row's chips from
 * it on each request. Row identity, search text and matching reach the DirectoryTableModel base
 * through overrides.
 */
#include "models/DoctorsTableModel.h"

#include "models/DoctorRules.h"
#include "models/GivenText.h"
#include "models/ListRoles.h"


DoctorsTableModel::DoctorsTableModel(QObject *parent) : DirectoryTableModel<DoctorModel>(parent) {}

QString DoctorsTableModel::keyOf(const DoctorModel &doctor) const
{
    return RecordId::rowKey(doctor.id, doctor.name);
}

void DoctorsTableModel::setChips(const QStringList &chips)
{
    // An unchanged list returns early, so views are not told to read the chip keys again for
    // nothing.
    if (chips == m_chips)
        return;
    m_chips = chips;
    // Without rows there is no last index to name. Column 0 is enough for the signal, since cell()
    // gives the same chip keys whichever column is asked.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {ListRoles::ChipKeys});
}

int DoctorsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QStringList DoctorsTableModel::columnTitles() const
{
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("DOCTOR NAME"), QStringLiteral("CLINIC"),
                                    QStringLiteral("CONTACT"), QStringLiteral("COMMISSION STRUCTURE"),
                                    QStringLiteral("UNPAID COMMISSION"), QStringLiteral("ACTIONS")};
    return titles;
}

Qt::Alignment DoctorsTableModel::titleAlignment(int column) const
{
    return column == Position || column == Actions ? Qt::AlignHCenter : Qt::AlignLeft;
}

bool DoctorsTableModel::hasId(const DoctorModel &doctor) const { return DoctorRules::hasRecordId(doctor); }

QString DoctorsTableModel::searchText(int row) const
{
    const DoctorModel &d = record(row);
    // The line feed keeps the end of one field from running into the start of the next; a missing
    // clinic leaves an empty line.
    return QStringList{d.name, d.specialization, d.clinic.value_or(QString()), d.phone}.join(QLatin1Char('\n'));
}

bool DoctorsTableModel::matchesTyped(const DoctorModel &doctor, const QString &typed) const
{
    return DoctorRules::matchesSearch(doctor, typed);
}

QVariant DoctorsTableModel::cell(const DoctorModel &d, const QModelIndex &index, int role) const
{
    // Answered before the column switch, because the chips belong to the row and not to one
    // column.
    if (role == ListRoles::ChipKeys) {
        QStringList keys;
        for (const QString &chip : m_chips)
            if (DoctorRules::matchesChip(d, chip))
                keys << chip;
        return keys;
    }
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (index.column()) {
    case Name:
        // Has to come before the plain text case, which covers the accessible role too and would
        // leave the e-mail out.
        if (role == Qt::AccessibleTextRole && d.email && !d.email->isEmpty())
            return GivenText::orDashes(d.name) + QStringLiteral(", ") + *d.email;
        if (text)
            return GivenText::orDashes(d.name);
        if (role == ListRoles::Detail)
            return d.email.value_or(QString());
        return {};
    case Clinic:
        return text ? QVariant(d.clinic && !d.clinic->isEmpty() ? *d.clinic : QStringLiteral("---")) : QVariant();
    case Contact:
        return text ? QVariant(d.phone.isEmpty() ? QStringLiteral("---") : d.phone) : QVariant();
    case Commission:
        if (text || role == ListRoles::PillText)
            return DoctorRules::commissionText(d);
        if (role == ListRoles::PillTone)
            return QVariant::fromValue(Tone::info);
        return {};
    case Unpaid: {
        const bool due = DoctorRules::isDue(d);
        if (text || role == ListRoles::PillText)
            return DoctorRules::unpaidText(d);
        // The unknown figure is tested first, so it gets the neutral tone and not the success tone
        // of a balance that is not due.
        if (role == ListRoles::PillTone)
            return QVariant::fromValue(!d.unpaidCommission.known() ? Tone::neutral : due ? Tone::warning : Tone::success);
        return {};
    }
    case Actions:
        return text ? QVariant(QStringLiteral("View, Pay Commission, Edit, Delete")) : QVariant();
    default:
        // Position has no case of its own, so its cells get an empty value here.
        return {};
    }
}
