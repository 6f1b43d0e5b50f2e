/*
 * Answers the view for one cell and one role at a time, from the record that stands at the index's
 * row. Roles that concern the whole row (key, missing id, search text, status chip) give the same
 * answer in each column; text and pill tones depend on the column. The wording and the status
 * groups come from StaffRules and StaffModel, so the table agrees with the page around it.
 */
#include "models/StaffTableModel.h"

#include "models/GivenText.h"
#include "models/ListRoles.h"
#include "models/StaffRules.h"

StaffTableModel::StaffTableModel(QObject *parent) : KeyedTableModel<StaffModel>(parent) {}

int StaffTableModel::columnCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StaffTableModel::data(const QModelIndex &index, int role) const
{
    const StaffModel *account = index.isValid() ? recordAt(index.row()) : nullptr;
    if (!account)
        return {};
    const StaffModel &s = *account;
    // Answered before the badge check below, so that the Actions cell of a row without an id still
    // gives the row's key.
    if (role == ListRoles::RowKey)
        return keyAt(index.row());
    if (role == ListRoles::NoId)
        return !RecordId::usable(s.id);
    // The badge replaces only the roles badgeCell has a value for; for the others the answers
    // below hold.
    if (index.column() == Actions && !RecordId::usable(s.id))
        if (const std::optional<QVariant> cell = RecordId::badgeCell(role, noIdReason()))
            return *cell;
    // The phone as the server keeps it: a search by digits finds it, "---" does not.
    if (role == ListRoles::Filter)
        return QStringList{s.name, s.email, s.phone.value_or(QString())}.join(QLatin1Char('\n'));
    // No key for an unknown status: the account then falls under neither chip, as in
    // StaffRules::filtered().
    if (role == ListRoles::ChipKeys)
        return !s.statusKnown() ? QStringList{}
                                : QStringList{s.isActive() ? QStringLiteral("active") : QStringLiteral("deactivated")};
    const int granted = int(s.permissions.size());
    // One switch for three roles, so that the pill and a screen reader say the same as the cell.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::PillText) {
        switch (index.column()) {
        // Counted from the row, not taken from the account: the first row shows 1, and the number
        // changes when the order does.
        case Position: return index.row() + 1;
        case Name: return GivenText::orDashes(s.name);
        case Email: return s.email;
        case Phone: return StaffRules::phoneText(s);
        case Permissions: return StaffRules::permissionsLabel(granted);
        case Status:
            if (!s.statusKnown())
                return GivenText::kNotGiven;
            return s.isActive() ? QStringLiteral("Active") : QStringLiteral("Deactivated");
        case Actions:
            // The list of actions is text to read, not a pill, so this role gets nothing.
            if (role == ListRoles::PillText)
                return {};
            return QStringLiteral("Edit, Reset, Permissions, %1, Delete").arg(StaffRules::toggleVerb(s));
        default: return {};
        }
    }
    if (role == ListRoles::PillTone) {
        if (index.column() == Permissions)
            return QVariant::fromValue(granted > 0 ? Tone::info : Tone::neutral);
        if (index.column() == Status)
            return QVariant::fromValue(!s.statusKnown() ? Tone::neutral : s.isActive() ? Tone::success : Tone::danger);
    }
    return {};
}

QStringList StaffTableModel::columnTitles() const
{
    // In the order of the Column enum: a column added or moved there needs its title at the same
    // place here.
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Staff Name"), QStringLiteral("Email"),
                                    QStringLiteral("Phone"), QStringLiteral("Granted Permissions"), QStringLiteral("Status"),
                                    QStringLiteral("Actions")};
    return titles;
}

Qt::Alignment StaffTableModel::titleAlignment(int column) const
{
    // The pills stand in the middle of their cells, under their headings.
    return column == Permissions || column == Status || column == Actions ? Qt::AlignHCenter : Qt::AlignLeft;
}

