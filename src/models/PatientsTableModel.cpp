#include "models/PatientsTableModel.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/PatientRules.h"

#include <QColor>

PatientsTableModel::PatientsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void PatientsTableModel::setRows(const QList<PatientItem> &rows)
{
    if (rows.isSharedWith(m_rows) && rows.size() == m_rows.size())
        return;
    beginResetModel();
    m_rows = rows;
    m_folded.clear();
    m_folded.reserve(m_rows.size());
    for (const PatientItem &p : std::as_const(m_rows))
        m_folded.append({p.name.toLower(), p.patientIdStr.toLower()});
    endResetModel();
}

int PatientsTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int PatientsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PatientsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::TextAlignmentRole)
        return section == Position || section == Visits || section == Actions ? int(Qt::AlignCenter)
                                                                               : int(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList labels{"#", "PATIENT ID", "PATIENT NAME", "AGE / GENDER", "PHONE", "TOTAL VISITS", "REGISTERED ON", "ACTIONS"};
    return labels.value(section);
}

QVariant PatientsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const PatientItem &p = m_rows.at(index.row());
    if (role == ListRoles::RowKey)
        return p.patientIdStr;
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (index.column()) {
    case Position:
        if (text)
            return QString::number(index.row() + 1);
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case PatientId:
        return text ? QVariant(p.patientIdStr) : QVariant();
    case Name:
        return text ? QVariant(p.name) : QVariant();
    case AgeGender:
        return text ? QVariant(PatientRules::ageGender(p)) : QVariant();
    case Phone:
        return text ? QVariant(p.phone.isEmpty() ? QStringLiteral("---") : p.phone) : QVariant();
    case Visits:
        if (text || role == ListRoles::PillText)
            return PatientRules::visitsPill(p);
        if (role == ListRoles::PillBackground)
            return AppTheme::tealWash;
        if (role == ListRoles::PillForeground)
            return AppTheme::tealInk;
        return {};
    case Registered:
        return text ? QVariant(PatientRules::registeredOn(p.createdAt)) : QVariant();
    case Actions:
        return text ? QVariant(QStringLiteral("View, History, Edit, Delete")) : QVariant();
    default:
        return {};
    }
}

PatientFilterProxy::PatientFilterProxy(QObject *parent) : QSortFilterProxyModel(parent) {}

void PatientFilterProxy::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    m_search = text;
    m_folded = text.toLower();
    invalidateRowsFilter();
}

bool PatientFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (m_search.isEmpty())
        return true;
    const auto *model = static_cast<const PatientsTableModel *>(sourceModel());
    if (sourceRow >= model->rows().size())
        return false;
    return model->foldedName(sourceRow).contains(m_folded) || model->foldedId(sourceRow).contains(m_folded)
        || model->rows().at(sourceRow).phone.contains(m_search);
}
