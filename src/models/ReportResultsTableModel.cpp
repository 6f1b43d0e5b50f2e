/*
 * Flattens groups of results into the rows of one table. setGroups lays out a line for each
 * heading and each result, and later answers go from the row to its line, then to the group and
 * item it names. Lines hold positions, not copies, so both lists must change together, inside one
 * model reset.
 */
#include "models/ReportResultsTableModel.h"

#include "models/GivenText.h"

#include <QFont>

ReportResultsTableModel::ReportResultsTableModel(QObject *parent) : TitledTableModel(parent) {}

void ReportResultsTableModel::setGroups(QList<ReportSheet::ResultGroup> groups)
{
    beginResetModel();
    m_groups = std::move(groups);
    m_lines.clear();
    // Groups of 2 and 1 results give {0,-1}, {0,0}, {0,1}, {1,-1}, {1,0}: five rows. A group
    // without results still gets its heading.
    for (int g = 0; g < m_groups.size(); ++g) {
        m_lines.append({g, -1});
        for (int i = 0; i < m_groups[g].rows.size(); ++i)
            m_lines.append({g, i});
    }
    endResetModel();
}

ReportResultsTableModel::RowKind ReportResultsTableModel::kindOf(int row) const
{
    // A row out of range answers item, so the lookup below only ever runs for an existing heading
    // line.
    if (row < 0 || row >= m_lines.size() || m_lines[row].item >= 0)
        return RowKind::item;
    return m_groups[m_lines[row].group].type == ReportSheet::ResultGroup::Type::profile ? RowKind::profileHeading
                                                                                         : RowKind::groupHeading;
}

int ReportResultsTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : int(m_lines.size());
}

int ReportResultsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

Tone ReportResultsTableModel::resultTone(const QString &flag)
{
    // The match is exact, case included; another flag, or an empty one, is neutral.
    if (flag == QLatin1String("high"))
        return Tone::danger;
    if (flag == QLatin1String("low"))
        return Tone::info;
    return Tone::neutral;
}

QVariant ReportResultsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const Line line = m_lines[index.row()];
    const ReportSheet::ResultGroup &group = m_groups[line.group];
    // Answered before headings and results part ways, as both kinds of row have a kind.
    if (role == KindRole)
        return int(kindOf(index.row()));

    // The heading text sits in the first column only, while the count answers in whichever column
    // is asked.
    if (line.item < 0) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return index.column() == nameColumn ? group.heading : QVariant();
        if (role == CountRole)
            return QStringLiteral("%1 Test(s)").arg(group.rows.size());
        return {};
    }

    const ReportSheet::ResultRow &row = group.rows[line.item];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (index.column()) {
        case nameColumn:
            return GivenText::orDashes(row.name);
        case resultColumn:
            return row.result;
        case unitColumn:
            return row.unit;
        case rangeColumn:
            return row.normalRange;
        }
        return {};
    case Qt::FontRole:
        if (index.column() == resultColumn || (index.column() == nameColumn && row.nameBold)) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case ListRoles::Tone:
        if (index.column() == resultColumn)
            return QVariant::fromValue(resultTone(row.flag));
        return {};
    case StripedRole:
        // item starts at 0 in each group, so items 1 and 3 are striped and the first result under
        // a heading never is.
        return line.item % 2 == 1;
    case Qt::TextAlignmentRole:
        if (index.column() == resultColumn || index.column() == unitColumn)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QStringList ReportResultsTableModel::columnTitles() const
{
    static const QStringList titles{QStringLiteral("TEST NAME"), QStringLiteral("RESULTS"), QStringLiteral("UNITS"),
                                    QStringLiteral("NORMAL RANGE")};
    return titles;
}

Qt::Alignment ReportResultsTableModel::titleAlignment(int column) const
{
    return column == resultColumn || column == unitColumn ? Qt::AlignHCenter : Qt::AlignLeft;
}

