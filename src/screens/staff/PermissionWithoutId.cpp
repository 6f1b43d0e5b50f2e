/*
 * Adds a permission's checkbox to a form's layout, and for one without an id locks the box and
 * puts a badge beside it, with one reason text shared by both.
 */
#include "screens/staff/PermissionWithoutId.h"

#include "models/ListRoles.h"
#include "models/RecordId.h"
#include "widgets/StatusPill.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace PermissionWithoutId {

QString reason() { return RecordId::reason(QStringLiteral("permission"), QStringLiteral("granted")); }

void place(QBoxLayout *layout, QCheckBox *box, bool hasId)
{
    if (hasId) {
        layout->addWidget(box);
        return;
    }
    const QString why = reason();
    // Unticked as well as disabled, because a disabled box keeps its tick and would look granted.
    box->setChecked(false);
    box->setEnabled(false);
    box->setToolTip(why);
    box->setAccessibleDescription(why);
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    row->addWidget(box, 1);
    auto *badge = new StatusPill(box->parentWidget());
    badge->setObjectName(QStringLiteral("permissionNoId"));
    badge->setPill(RecordId::kBadge, Tone::neutral);
    badge->setToolTip(why);
    badge->setAccessibleName(RecordId::kBadge + QStringLiteral(": ") + why);
    row->addWidget(badge);
    layout->addLayout(row);
}

} // namespace PermissionWithoutId
