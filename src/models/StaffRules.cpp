/*
 * Works out the staff page's rows, counts, wording and page numbers as plain functions that keep
 * no state between calls, so they can be called in any order. Rows come from the search text and
 * the status filter together, while the counts cover whatever list is handed in. An account whose
 * status is not known belongs to neither the active nor the deactivated group, in the filter and
 * the counts alike.
 */
#include "models/StaffRules.h"

#include "models/CountText.h"
#include "models/GivenText.h"

#include <algorithm>

namespace StaffRules {

bool matchesQuery(const StaffModel &account, const QString &query)
{
    if (query.isEmpty())
        return true;
    const QString lower = query.toLower();
    if (account.name.toLower().contains(lower) || account.email.toLower().contains(lower))
        return true;
    // The query goes in as typed here, not lowered; an account without a phone does not match on
    // it.
    return account.phone && account.phone->contains(query);
}

QList<StaffModel> filtered(const QList<StaffModel> &staff, const QString &query, const QString &statusFilter)
{
    QList<StaffModel> rows;
    for (const StaffModel &account : staff) {
        if (!matchesQuery(account, query))
            continue;
        // A known status other than "active" passes as deactivated, whatever its word; an account
        // of unknown status shows under "all" alone.
        const bool passes = statusFilter == QLatin1String("all")
            || (statusFilter == QLatin1String("active") && account.isActive())
            || (statusFilter == QLatin1String("deactivated") && account.statusKnown() && !account.isActive());
        if (passes)
            rows.append(account);
    }
    return rows;
}

Counts counts(const QList<StaffModel> &staff)
{
    Counts c;
    c.all = int(staff.size());
    c.active = int(std::count_if(staff.cbegin(), staff.cend(), [](const StaffModel &s) { return s.isActive(); }));
    // The same test as in filtered(), so a count agrees with the rows its filter gives when there
    // is no search text. The two groups need not add up to `all`: statuses "active", "deactivated"
    // and "" give 3, 1 and 1.
    c.deactivated = int(std::count_if(staff.cbegin(), staff.cend(),
                                      [](const StaffModel &s) { return s.statusKnown() && !s.isActive(); }));
    return c;
}

QString countLine(int filteredCount)
{
    return filteredCount == 1 ? QStringLiteral("1 Staff Account Registered")
                              : QStringLiteral("%1 Staff Accounts Registered").arg(filteredCount);
}

QString permissionsLabel(int granted)
{
    if (granted < 1)
        return QStringLiteral("No Permissions");
    return CountText::of(granted, QStringLiteral("Permission"), QStringLiteral("Permissions"));
}

QString toggleVerb(const StaffModel &account)
{
    // An account of unknown status gets "Activate" too, as it is not active.
    return account.isActive() ? QStringLiteral("Deactivate") : QStringLiteral("Activate");
}

namespace {

// A name in a sentence, its words held together.
QString quotedName(const QString &name)
{
    // 0x00A0 is the no-break space: a line may not wrap there, so a name of several words stays
    // whole. A missing name is quoted as dashes.
    return QLatin1Char('"') + GivenText::orDashes(name).replace(QLatin1Char(' '), QChar(0x00A0)) + QLatin1Char('"');
}

} // namespace

QString toggleQuestion(const StaffModel &account)
{
    return QStringLiteral("Are you sure you want to %1 staff account for %2?").arg(toggleVerb(account), quotedName(account.name));
}

QString deleteQuestion(const StaffModel &account)
{
    return QStringLiteral("Are you sure you want to permanently delete staff account for %1? This action cannot be undone.")
        .arg(quotedName(account.name));
}

QString phoneText(const StaffModel &account)
{
    return account.phone && !account.phone->isEmpty() ? *account.phone : QStringLiteral("---");
}

QString avatarLetter(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("S") : name.left(1).toUpper();
}

int pageCount(int rows)
{
    // Rounds up: 50 rows give 99 / 50 = 1 page, 51 give 100 / 50 = 2. No rows give 49 / 50 = 0,
    // which the lower bound lifts to 1.
    return std::clamp((rows + pageSize - 1) / pageSize, 1, 999999);
}

int shownPage(int wanted, int rows)
{
    // Page 5 of 120 rows becomes 3, the last there is; this keeps the page valid when a filter
    // shortens the list.
    return std::clamp(wanted, 1, pageCount(rows));
}

QString permissionIcon(const QString &permissionName)
{
    struct Rule {
        QStringList words;
        const char *icon;
    };
    // The order decides: the first rule with a word found anywhere in the name wins. "Patient
    // Reports" gets "groups", because the patient rule stands before the report one. The words
    // must be in lower case, since they are compared with the lowered name.
    static const QList<Rule> rules{
        {{"staff", "user", "employee"}, "manage_accounts"},
        {{"patient"}, "groups"},
        {{"test"}, "science"},
        {{"sample"}, "biotech"},
        {{"sms"}, "chat"},
        {{"email", "mail"}, "mail"},
        {{"analytics", "report"}, "analytics"},
        {{"api"}, "account_tree"},
        {{"invoice", "bill"}, "receipt_long"},
        {{"doctor"}, "medical_services"},
        {{"stock", "inventory", "reagent"}, "inventory_2"},
        {{"setting"}, "tune"},
    };
    const QString lower = permissionName.toLower();
    for (const Rule &rule : rules)
        for (const QString &word : rule.words)
            if (lower.contains(word))
                return QString::fromLatin1(rule.icon);
    return QStringLiteral("verified");
}

QString permissionDetail(const PermissionModel &permission)
{
    // An empty description counts as none, so the slug still gets its turn.
    if (permission.description && !permission.description->isEmpty())
        return *permission.description;
    if (permission.slug && !permission.slug->isEmpty())
        return QStringLiteral("System key: ") + *permission.slug;
    return QString();
}

} // namespace StaffRules
