/*
 * Shows a checkbox for each permission the provider lists and writes the chosen ids to one
 * account. The list of chosen ids, not the boxes, is what gets counted and saved: it is filled
 * from the account first, the boxes are ticked from it, and each later tick or untick changes it
 * and redraws the badge. The dialog's primary button starts a save, which closes the sheet unless
 * the write was refused.
 */
#include "screens/staff/StaffPermissionsEditor.h"

#include "models/GivenText.h"
#include "models/StaffRules.h"
#include "models/StaffTableModel.h"
#include "providers/StaffProvider.h"
#include "screens/staff/PermissionWithoutId.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StaffPermissionsEditor::StaffPermissionsEditor(StaffProvider &staff, StaffModel account, QWidget *parent)
    : FormSheet(parent), m_staff(staff), m_account(std::move(account))
{
    setObjectName(QStringLiteral("permissionsEditor"));
    setAccessibleName(QStringLiteral("Permissions: ") + GivenText::orDashes(m_account.name));
    // Entries without an id are passed over and a repeated id is taken once: ids 3, 3, 7 give a
    // selection of 3, 7.
    for (const PermissionModel &p : m_account.permissions)
        if (const std::optional<RecordId> id = p.recordId(); id && !m_selection.contains(*id))
            m_selection.append(*id);
    const QList<PermissionModel> catalogue = m_staff.availablePermissions();
    // Entries without an id count here too, so with 12 listed and one lacking an id, Select All on
    // an empty selection reads "11 / 12 Enabled".
    m_catalogueSize = int(catalogue.size());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(errorBox());
    auto *bar = new QHBoxLayout();
    auto *heading = new QLabel(QStringLiteral("Accessible Modules"), this);
    AppStyle::setTextRole(heading, AppTheme::TextRole::label);
    bar->addWidget(heading);
    m_badge = new QLabel(this);
    m_badge->setObjectName(QStringLiteral("permissionsEnabledBadge"));
    AppStyle::setTextRole(m_badge, AppTheme::TextRole::accent);
    bar->addWidget(m_badge, 1);
    auto *all = new QPushButton(QStringLiteral("Select All"), this);
    all->setObjectName(QStringLiteral("selectAllPermissions"));
    auto *none = new QPushButton(QStringLiteral("Clear None"), this);
    none->setObjectName(QStringLiteral("clearPermissions"));
    for (QPushButton *b : {all, none}) {
        b->setAccessibleName(b->text());
        AppStyle::setStyleProperty(b, "variant", QStringLiteral("link"));
        addBusyControl(b);
        bar->addWidget(b);
    }
    layout->addLayout(bar);

    for (const PermissionModel &p : catalogue) {
        auto *box = new QCheckBox(p.name, this);
        box->setObjectName(QStringLiteral("permission_") + RecordId::rowKey(p.id, p.name));
        box->setAccessibleName(p.name);
        box->setIcon(Icons::icon(StaffRules::permissionIcon(p.name), AppTheme::accent));
        AppStyle::setStyleProperty(box, "surface", QStringLiteral("permissionRow"));
        m_boxes << box;
        const std::optional<RecordId> id = p.recordId();
        // Placed before the id is tested, so an entry without one still gets its row; it then
        // skips the handler and the list Select All walks.
        PermissionWithoutId::place(layout, box, id.has_value());
        if (!id)
            continue;
        // Ticked before the handler is connected, so filling in the starting state does not run
        // it.
        box->setChecked(m_selection.contains(*id));
        addBusyControl(box);
        // The id is captured by value because the loop's own copy ends with each pass. The
        // contains test keeps an id in the selection once.
        connect(box, &QCheckBox::toggled, this, [this, id = *id](bool on) {
            if (on && !m_selection.contains(id))
                m_selection.append(id);
            else if (!on)
                m_selection.removeAll(id);
            refreshBadge();
        });
        m_tickable << box;
    }
    // A box emits toggled only when its state changes, so just the unticked ones add their id. Ids
    // outside the catalogue stay as they were.
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : std::as_const(m_tickable))
            box->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        // Emptying the list also drops ids that have no box, which unticking alone would leave in.
        m_selection.clear();
        for (QCheckBox *box : std::as_const(m_boxes))
            box->setChecked(false);
        // Needed when no box changed state, for instance when the selection held only ids outside
        // the catalogue.
        refreshBadge();
    });
    refreshBadge();
}

ModalOverlay *StaffPermissionsEditor::open(QWidget *context, StaffProvider &staff, const StaffModel &account)
{
    auto *form = new StaffPermissionsEditor(staff, account);
    StandardDialog::Options options;
    options.title = QStringLiteral("Permissions: ") + GivenText::orDashes(account.name);
    options.subtitle = QStringLiteral("Configure accessible modules & authorization rules");
    options.icon = QStringLiteral("tune");
    options.primaryActionText = QStringLiteral("Save Permissions");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(context, form, options);
}

// The first number is the selection, which may hold ids outside the catalogue, so it is not
// bounded by the second.
QString StaffPermissionsEditor::badgeText() const
{
    return QStringLiteral("%1 / %2 Enabled").arg(m_selection.size()).arg(m_catalogueSize);
}

void StaffPermissionsEditor::refreshBadge()
{
    m_badge->setText(badgeText());
    m_badge->setAccessibleName(badgeText());
}

void StaffPermissionsEditor::primaryAction()
{
    // A QCoro task starts at once and runs on after its Task object is gone, so the local can be
    // dropped here.
    auto run = save();
}

QCoro::Task<void> StaffPermissionsEditor::save()
{
    // A second press during a running save ends here, before a second request is made.
    if (isBusy())
        co_return;
    setError(std::nullopt);
    const QString done = QStringLiteral("Permissions updated successfully!");
    const QString failed = QStringLiteral("Failed to update permissions");
    const QString maybe = QStringLiteral("the permissions may have been changed");
    // The editor opens only for an account with an id; one without is never written to.
    const std::optional<RecordId> account = m_account.recordId();
    if (!account) {
        setError(StaffTableModel::noIdReason());
        co_return;
    }
    // Sends the whole selection rather than the changes; an empty one is sent as well.
    QCoro::Task<WriteOutcome> request = m_staff.updatePermissions(*account, m_selection);
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(request), OutcomeWords::withMaybe(done, failed, maybe));
    // Refused, the sheet stays with what was typed; closed while it ran, the page has said it.
    if (outcome && !outcome->refused())
        closeSheet();
}
