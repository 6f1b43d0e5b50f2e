/*
 * Builds a read-only view of one account's permissions and opens it in a standard dialog. The
 * account's own list gives the count, the rows and the wording of the primary button; the
 * catalogue size only adds a total. Nothing is written here: the primary button closes the popup
 * and then hands over to the caller's callback.
 */
#include "screens/staff/StaffPermissionsPopup.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/StaffRules.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/StandardDialog.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace StaffPermissionsPopup {

// Counts the list as it stands, so a repeated entry or one without an id counts too, unlike the
// editor's badge, which counts distinct ids.
QString grantedText(const StaffModel &account)
{
    return QStringLiteral("%1 Granted Permissions").arg(account.permissions.size());
}

QString totalText(const StaffModel &account, int catalogueSize)
{
    return QStringLiteral("%1 of %2 Total Modules").arg(account.permissions.size()).arg(catalogueSize);
}

ModalOverlay *open(QWidget *context, const StaffModel &account, int catalogueSize, std::function<void()> modify)
{
    // Made without a parent and handed to the dialog as its body; the labels and rows below are
    // its children.
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("permissionsPopup"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *strip = new QHBoxLayout();
    // Decides the badge's colour, whether the empty notice is shown, and whether the button says
    // Modify or Configure.
    const bool any = !account.permissions.isEmpty();
    auto *granted = new QLabel(grantedText(account), body);
    granted->setObjectName(QStringLiteral("grantedBadge"));
    AppStyle::setTextRole(granted, any ? AppTheme::TextRole::success : AppTheme::TextRole::error);
    strip->addWidget(granted, 1);
    // With a catalogue size of 0 the total is left out, as it would read "3 of 0 Total Modules"
    // for an account with three.
    if (catalogueSize > 0) {
        auto *total = new QLabel(totalText(account, catalogueSize), body);
        total->setObjectName(QStringLiteral("totalModules"));
        AppStyle::setTextRole(total, AppTheme::TextRole::caption);
        strip->addWidget(total);
    }
    column->addLayout(strip);

    if (!any) {
        auto *icon = Icons::label(QStringLiteral("verified"), AppTheme::muted, 40, body);
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *title = new QLabel(QStringLiteral("No Permissions Granted"), body);
        AppStyle::setTextRole(title, AppTheme::TextRole::title);
        column->addWidget(title, 0, Qt::AlignHCenter);
        auto *line = new WrapLabel(QStringLiteral("This staff member currently does not have access to any restricted modules."), body);
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignCenter);
        AppStyle::setTextRole(line, AppTheme::TextRole::paragraph);
        column->addWidget(line);
    }
    // Runs no pass for an empty list, so the notice above then stands alone.
    for (const PermissionModel &p : account.permissions) {
        auto *row = new QFrame(body);
        row->setObjectName(QStringLiteral("grantedPermission"));
        AppStyle::setStyleProperty(row, "surface", QStringLiteral("stateCard"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(10, 8, 10, 8);
        line->addWidget(Icons::label(StaffRules::permissionIcon(p.name), AppTheme::accent, 22, row));
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *name = new QLabel(p.name, row);
        AppStyle::setTextRole(name, AppTheme::TextRole::label);
        texts->addWidget(name);
        const QString detail = StaffRules::permissionDetail(p);
        if (!detail.isEmpty()) {
            auto *sub = new WrapLabel(detail, row);
            sub->setWordWrap(true);
            AppStyle::setTextRole(sub, AppTheme::TextRole::caption);
            texts->addWidget(sub);
        }
        // The stretch gives the texts the spare width and keeps "Active" at the row's far end.
        line->addLayout(texts, 1);
        auto *active = new QLabel(QStringLiteral("Active"), row);
        AppStyle::setTextRole(active, AppTheme::TextRole::success);
        line->addWidget(active);
        // Gives the row one spoken name, such as "Name, detail, Active", or "Name, Active" when
        // there is no detail. The row takes the Tab focus, so its parts are reached as one.
        row->setAccessibleName(p.name + (detail.isEmpty() ? QString() : QStringLiteral(", ") + detail) + QStringLiteral(", Active"));
        row->setFocusPolicy(Qt::TabFocus);
        column->addWidget(row);
    }

    StandardDialog::Options options;
    options.title = QStringLiteral("Staff Permissions");
    options.subtitle = GivenText::orDashes(account.name) + QStringLiteral("  \u2022  ") + account.email;
    options.icon = QStringLiteral("verified");
    options.body = body;
    options.primaryActionText = any ? QStringLiteral("Modify Permissions") : QStringLiteral("Configure Permissions");
    // The button's handler outlives this function, so it holds the body through a QPointer, which
    // turns null if the body is destroyed first. The close is then skipped, but the callback is
    // still scheduled.
    QPointer<QWidget> guard(body);
    options.onPrimaryAction = [guard, modify] {
        if (guard)
            StandardDialog::closeWith(guard, QVariant());
        // Opened once this one has gone, so the two never stand together.
        QTimer::singleShot(0, [modify] {
            // This lambda owns its copy of the callback and uses no widget of the popup, so it can
            // run after they are gone. An empty std::function is skipped, since calling one
            // throws.
            if (modify)
                modify();
        });
    };
    options.secondaryActionText = QStringLiteral("Close");
    options.size = StandardDialogSize::medium;
    return StandardDialog::open(context, options);
}

} // namespace StaffPermissionsPopup
