#include "models/DoctorsTableModel.h"

#include "config/AppTheme.h"
#include "models/DoctorRules.h"
#include "models/ListRoles.h"

#include <QColor>

DoctorsTableModel::DoctorsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void DoctorsTableModel::setRows(const QList<DoctorModel> &rows)
{
    const bool sameRecords = rows.size() == m_rows.size()
        && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                      [](const DoctorModel &a, const DoctorModel &b) { return a.id == b.id; });
    if (!sameRecords) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    m_rows = rows;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, ColumnCount - 1));
}

int DoctorsTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int DoctorsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant DoctorsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == Position || section == Actions ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList labels{"#", "DOCTOR NAME", "CLINIC", "CONTACT", "COMMISSION STRUCTURE", "UNPAID COMMISSION", "ACTIONS"};
    return labels.value(section);
}

QVariant DoctorsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DoctorModel &d = m_rows.at(index.row());
    if (role == ListRoles::RowKey)
        return d.id ? QString::number(*d.id) : d.name;
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (index.column()) {
    case Position:
        if (text)
            return QString::number(index.row() + 1);
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case Name:
        if (role == Qt::AccessibleTextRole && d.email && !d.email->isEmpty())
            return d.name + QStringLiteral(", ") + *d.email;
        if (text)
            return d.name;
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
        if (role == ListRoles::PillTone)
            return QVariant::fromValue(due ? Tone::warning : Tone::success);
        return {};
    }
    case Actions:
        return text ? QVariant(QStringLiteral("View, Pay Commission, Edit, Delete")) : QVariant();
    default:
        return {};
    }
}
