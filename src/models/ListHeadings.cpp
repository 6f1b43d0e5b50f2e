/*
 * Answers one heading cell for a table's header by role, with an empty variant for a section
 * outside the list or a role it does not serve.
 */
#include "models/ListHeadings.h"

namespace ListHeadings {

QVariant data(const QStringList &headings, int section, int role, bool centred, int positionColumn)
{
    if (section < 0 || section >= headings.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return headings[section];
    case Qt::AccessibleTextRole:
        // Only the spoken text changes; the column still shows its own heading.
        return section == positionColumn ? QStringLiteral("Row") : headings[section];
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter));
    default:
        return {};
    }
}

} // namespace ListHeadings
