#include "models/StaffTableModel.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/StaffRules.h"

StaffTableModel::StaffTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void StaffTableModel::setRows(const QList<StaffModel> &rows, int firstNumber)
{
    bool sameKeys = rows.size() == m_rows.size();
    for (qsizetype i = 0; sameKeys && i < rows.size(); ++i)
        sameKeys = rows[i].id == m_rows[i].id;
    if (sameKeys) {
        if (rows == m_rows && firstNumber == m_first)
            return;
        m_rows = rows;
        m_first = firstNumber;
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
        return;
    }
    beginResetModel();
    m_rows = rows;
    m_first = firstNumber;
    endResetModel();
}

std::optional<StaffModel> StaffTableModel::account(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return std::nullopt;
    return m_rows[index.row()];
}

int StaffTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StaffTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StaffTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StaffModel &s = m_rows[index.row()];
    if (role == ListRoles::RowKey)
        return QString::number(s.id);
    if (role == StaffIdRole)
        return s.id;
    const int granted = int(s.permissions.size());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == ListRoles::PillText) {
        switch (index.column()) {
        case Position: return QString::number(m_first + index.row());
        case Name: return s.name;
        case Email: return s.email;
        case Phone: return StaffRules::phoneText(s);
        case Permissions: return StaffRules::permissionsLabel(granted);
        case Status: return s.isActive() ? QStringLiteral("Active") : QStringLiteral("Deactivated");
        default: return {};
        }
    }
    if (role == ListRoles::PillTone) {
        if (index.column() == Permissions)
            return QVariant::fromValue(granted > 0 ? Tone::info : Tone::neutral);
        if (index.column() == Status)
            return QVariant::fromValue(s.isActive() ? Tone::success : Tone::danger);
    }
    return {};
}

QVariant StaffTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    static const QStringList titles{QStringLiteral("#"), QStringLiteral("Staff Name"), QStringLiteral("Email"),
                                    QStringLiteral("Phone"), QStringLiteral("Granted Permissions"), QStringLiteral("Status")};
    return titles.value(section);
}
