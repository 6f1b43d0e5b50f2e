#include "models/PatientsTableModel.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/PatientRules.h"

#include <QColor>
#include <algorithm>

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
    match();
    endResetModel();
}

void PatientsTableModel::setSearch(const QString &text)
{
    if (text == m_search)
        return;
    beginResetModel();
    m_search = text;
    m_foldedSearch = text.toLower();
    match();
    endResetModel();
}

void PatientsTableModel::match()
{
    m_matches.clear();
    m_matches.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_search.isEmpty() || m_folded.at(i).name.contains(m_foldedSearch) || m_folded.at(i).id.contains(m_foldedSearch)
            || m_rows.at(i).phone.contains(m_search))
            m_matches.append(i);
    }
}

void PatientsTableModel::setPage(int page)
{
    if (page == m_page)
        return;
    const int before = shownPage();
    m_page = page;
    if (shownPage() == before)
        return;
    beginResetModel();
    endResetModel();
}

int PatientsTableModel::pageCount() const { return std::max(1, (matchCount() + pageSize - 1) / pageSize); }
int PatientsTableModel::shownPage() const { return std::clamp(m_page, 1, pageCount()); }

const PatientItem *PatientsTableModel::patientAt(int row) const
{
    const int at = first() + row;
    if (row < 0 || at >= m_matches.size())
        return nullptr;
    return &m_rows.at(m_matches.at(at));
}

int PatientsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::clamp(matchCount() - first(), 0, int(pageSize));
}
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
    const PatientItem *shown = index.isValid() ? patientAt(index.row()) : nullptr;
    if (!shown)
        return {};
    const PatientItem &p = *shown;
    if (role == ListRoles::RowKey)
        return p.patientIdStr;
    const bool text = role == Qt::DisplayRole || role == Qt::AccessibleTextRole;
    switch (index.column()) {
    case Position:
        if (text)
            return QString::number(first() + index.row() + 1);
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
        if (role == ListRoles::PillTone)
            return QVariant::fromValue(Tone::info);
        return {};
    case Registered:
        return text ? QVariant(PatientRules::registeredOn(p.createdAt)) : QVariant();
    case Actions:
        return text ? QVariant(QStringLiteral("View, History, Edit, Delete")) : QVariant();
    default:
        return {};
    }
}
