#pragma once
#include "models/StaffModel.h"

#include <functional>

class ModalOverlay;
class QWidget;

// The read-only list of what one staff account may do, with a way on to the editor.
namespace StaffPermissionsPopup {

// `modify` runs after the popup has closed, when the person asks to change the permissions.
ModalOverlay *open(QWidget *context, const StaffModel &account, int catalogueSize, std::function<void()> modify);
// "3 Granted Permissions", "3 of 12 Total Modules".
QString grantedText(const StaffModel &account);
QString totalText(const StaffModel &account, int catalogueSize);

} // namespace StaffPermissionsPopup
