#pragma once
#include <QString>

class QBoxLayout;
class QCheckBox;

// A permission the server listed without a usable id, in the staff forms' checklists: a
// body names each permission by its id, so such a permission is shown, with the
// "No Entry ID" badge and the reason, but cannot be ticked, and is never sent.
namespace PermissionWithoutId {

// "The server sent this permission without an id, so it cannot be granted here."
QString reason();
// Puts `box` in `layout`: as it is for a permission with an id; otherwise unticked and
// disabled, the reason as its tooltip and description, the badge beside it.
void place(QBoxLayout *layout, QCheckBox *box, bool hasId);

} // namespace PermissionWithoutId
