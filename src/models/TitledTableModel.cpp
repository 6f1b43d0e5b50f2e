/*
 * Answers horizontal header requests from the titles and alignment a subclass supplies, and leaves
 * vertical headers to Qt's default.
 */
#include "models/TitledTableModel.h"

QVariant TitledTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QStringList titles = columnTitles();
    // A column beyond the titles gets an empty answer, so the list may be shorter than the column
    // count.
    if (section < 0 || section >= titles.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return titles[section];
    case Qt::AccessibleTextRole:
        return titles[section] == QLatin1String("#") ? QStringLiteral("Row") : titles[section];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(titleAlignment(section) | Qt::AlignVCenter);
    default:
        return {};
    }
}
