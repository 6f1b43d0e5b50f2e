#pragma once
#include "models/StaffModel.h"

#include <QList>
#include <QString>

// What the staff page shows of the accounts, worked out from the loaded list alone.
namespace StaffRules {

constexpr int pageSize = 50;

// The accounts that pass the search text (as typed: name and e-mail in any case, the phone
// exactly) and the status filter ("all", "active", "deactivated"; any other word passes none).
QList<StaffModel> filtered(const QList<StaffModel> &staff, const QString &query, const QString &statusFilter);
bool matchesQuery(const StaffModel &account, const QString &query);

struct Counts {
    int all = 0;
    int active = 0;
    int deactivated = 0;
};
Counts counts(const QList<StaffModel> &staff);

// "1 Staff Account Registered", "3 Staff Accounts Registered".
QString countLine(int filteredCount);
// "2 Permissions", "No Permissions".
QString permissionsLabel(int granted);
// "Deactivate" for an active account, else "Activate".
QString toggleVerb(const StaffModel &account);
// The questions before deactivating (activating) and deleting an account. The account's
// name stands on one line however the dialog wraps the question.
QString toggleQuestion(const StaffModel &account);
QString deleteQuestion(const StaffModel &account);
QString phoneText(const StaffModel &account);
QString avatarLetter(const QString &name);

// Pages of `pageSize`: at least one; the page asked for is brought into range.
int pageCount(int rows);
int shownPage(int wanted, int rows);

// The icon name of a permission, by words in its name.
QString permissionIcon(const QString &permissionName);
// What stands under a permission's name in the popup: its description, else
// "System key: <slug>", else nothing.
QString permissionDetail(const PermissionModel &permission);

} // namespace StaffRules
