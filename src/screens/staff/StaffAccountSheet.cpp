/*
 * Builds one form for both adding and editing a staff account, and sends what it holds as a
 * StaffDraft. m_mode, set once from the draft, decides the labels, the eye button and which
 * request goes out. Typed text lives in the line edits, but the granted permissions live in
 * m_selection, which the checkboxes keep up to date as they are toggled. save() gathers both
 * through draft(), stops at the first failed check, and closes the sheet unless the server
 * refused.
 */
#include "screens/staff/StaffAccountSheet.h"

#include "models/GivenText.h"
#include "models/KeyText.h"
#include "models/StaffTableModel.h"
#include "providers/StaffProvider.h"
#include "screens/staff/PermissionWithoutId.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_selection starts as the draft's permissions, not as the ticked boxes. An id that the catalogue
// does not offer has no box, yet stays in the selection and is sent back on save, until "Clear
// All" empties it.
StaffAccountSheet::StaffAccountSheet(StaffProvider &staff, StaffDraft draft, std::optional<RecordId> accountId, QWidget *parent)
    : FormSheet(parent), m_staff(staff), m_mode(draft.mode), m_role(draft.role), m_accountId(accountId),
      m_selection(draft.permissions)
{
    const bool adding = m_mode == StaffDraft::Mode::add;
    setObjectName(adding ? QStringLiteral("addStaffSheet") : QStringLiteral("editStaffSheet"));
    setAccessibleName(adding ? QStringLiteral("Add New Staff Account") : QStringLiteral("Edit Staff Account"));
    // A press beside the dialog never closes it: only the close box, "Cancel" or a save do.
    setStrayPress(StrayPress::keepsOpen);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(errorBox());

    // One row of the table below; the order of the rows is the order of the fields on the form.
    struct Spec {
        StaffDraft::Field field;
        QString label;
        QString hint;
        QString icon;
        QString text;
    };
    // The password row starts with empty text in both modes: an edit never shows a password, and
    // its label tells the user that blank means unchanged.
    const QList<Spec> specs{
        {StaffDraft::Field::name, QStringLiteral("Full Name *"), QStringLiteral("e.g. Priya Sharma"), QStringLiteral("person"), draft.name},
        {StaffDraft::Field::email, QStringLiteral("Email Address *"), QStringLiteral("e.g. priya@citylab.in"), QStringLiteral("mail"), draft.email},
        {StaffDraft::Field::password, adding ? QStringLiteral("Password *") : QStringLiteral("Password (Leave blank to keep unchanged)"),
         QStringLiteral("Minimum 6 characters"), QStringLiteral("lock"), QString()},
        {StaffDraft::Field::phone, adding ? QStringLiteral("Phone Number (Optional)") : QStringLiteral("Phone Number"),
         QStringLiteral("e.g. +91 9876543210"), QStringLiteral("call"), draft.phone},
    };
    for (const Spec &spec : specs) {
        auto *edit = new QLineEdit(spec.text, this);
        // The name carries the number of the enum value, and the error label adds a suffix: value
        // 2 gives "staffField_2" and "staffField_2_error". Reordering the enum therefore renames
        // the widgets.
        edit->setObjectName(QStringLiteral("staffField_%1").arg(int(spec.field)));
        edit->setPlaceholderText(spec.hint);
        edit->addAction(Icons::icon(spec.icon, AppTheme::inkSecondary), QLineEdit::LeadingPosition);
        markSheetInput(edit);
        addBusyControl(edit);
        if (spec.field == StaffDraft::Field::password) {
            edit->setEchoMode(QLineEdit::Password);
            if (adding) {
                QAction *eye = edit->addAction(Icons::icon(QStringLiteral("visibility_off"), AppTheme::inkSecondary), QLineEdit::TrailingPosition);
                eye->setToolTip(QStringLiteral("Show password"));
                // The line edit is the context object, so the connection ends with it, and the
                // lambda cannot run on a deleted field.
                connect(eye, &QAction::triggered, edit, [edit, eye] {
                    const bool hidden = edit->echoMode() == QLineEdit::Password;
                    edit->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
                    eye->setIcon(Icons::icon(hidden ? QStringLiteral("visibility") : QStringLiteral("visibility_off"), AppTheme::inkSecondary));
                    eye->setToolTip(hidden ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
                });
            }
        }
        if (spec.field == StaffDraft::Field::email)
            edit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        if (spec.field == StaffDraft::Field::phone)
            edit->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        connect(edit, &QLineEdit::returnPressed, this, [this] { primaryAction(); });
        addField(layout, spec.label, edit);
        auto *error = new QLabel(this);
        error->setObjectName(edit->objectName() + QStringLiteral("_error"));
        AppStyle::setTextRole(error, AppTheme::TextRole::error);
        error->hide();
        layout->addWidget(error);
        // Both maps get the same keys. showFieldErrors() looks up the edit by the label's key, and
        // draft() uses the four edits without a null check, so a field dropped from the table must
        // be dropped there too.
        m_fields.insert(spec.field, edit);
        m_errors.insert(spec.field, error);
    }

    // The role a new account gets is said on the form, so nothing is sent that the desk did
    // not see.
    if (adding && !draft.role.isEmpty()) {
        auto *role = new QLabel(QStringLiteral("Role: ") + KeyText::role(draft.role), this);
        role->setObjectName(QStringLiteral("staffRole"));
        AppStyle::setTextRole(role, AppTheme::TextRole::caption);
        layout->addWidget(role);
    }

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    AppStyle::setStyleProperty(rule, "surface", QStringLiteral("rule"));
    layout->addWidget(rule);
    auto *headingRow = new QHBoxLayout();
    auto *heading = new QLabel(adding ? QStringLiteral("Assign Staff Permissions *") : QStringLiteral("Update Module Permissions"), this);
    AppStyle::setTextRole(heading, AppTheme::TextRole::label);
    headingRow->addWidget(heading, 1);
    auto *all = new QPushButton(QStringLiteral("Select All"), this);
    auto *none = new QPushButton(QStringLiteral("Clear All"), this);
    for (QPushButton *b : {all, none}) {
        b->setObjectName(b == all ? QStringLiteral("selectAllPermissions") : QStringLiteral("clearAllPermissions"));
        b->setAccessibleName(b->text());
        AppStyle::setStyleProperty(b, "variant", QStringLiteral("link"));
        addBusyControl(b);
        headingRow->addWidget(b);
    }
    layout->addLayout(headingRow);

    // Read once, while the form is built: permissions that arrive later do not add boxes to an
    // open form.
    const QList<PermissionModel> catalogue = m_staff.availablePermissions();
    if (catalogue.isEmpty()) {
        auto *none = new QLabel(QStringLiteral("No permissions are offered by the laboratory yet."), this);
        AppStyle::setTextRole(none, AppTheme::TextRole::caption);
        layout->addWidget(none);
    }
    for (const PermissionModel &p : catalogue) {
        auto *box = new QCheckBox(p.name, this);
        box->setObjectName(QStringLiteral("permission_") + RecordId::rowKey(p.id, p.name));
        box->setAccessibleName(p.name);
        // m_boxes takes each box, m_tickable further down only those with an id, which is the list
        // "Select All" works on.
        m_boxes << box;
        const std::optional<RecordId> id = p.recordId();
        PermissionWithoutId::place(layout, box, id.has_value());
        if (!id)
            continue;
        box->setProperty("permissionId", id->value());
        // Ticked before the handler is connected, so that opening the form leaves m_selection just
        // as the draft gave it.
        box->setChecked(m_selection.contains(*id));
        addBusyControl(box);
        // The id is captured by value, as the optional it comes from ends with this turn of the
        // loop. The contains() test keeps an id from being added twice, and removeAll() drops
        // every copy should the draft have brought more than one.
        connect(box, &QCheckBox::toggled, this, [this, id = *id](bool on) {
            if (on && !m_selection.contains(id))
                m_selection.append(id);
            else if (!on)
                m_selection.removeAll(id);
        });
        m_tickable << box;
    }
    // setChecked() also works on disabled boxes, so going through m_boxes would tick permissions
    // that have no id. A box already ticked emits nothing: with 3 selected and boxes 3 and 5, only
    // 5 is appended.
    connect(all, &QPushButton::clicked, this, [this] {
        for (QCheckBox *box : std::as_const(m_tickable))
            box->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        // Emptied directly, because the selection can hold ids that have no box; the toggles that
        // follow then find nothing left to remove.
        m_selection.clear();
        for (QCheckBox *box : std::as_const(m_boxes))
            box->setChecked(false);
    });
}

ModalOverlay *StaffAccountSheet::openAdd(QWidget *context, StaffProvider &staff)
{
    auto *form = new StaffAccountSheet(staff, StaffDraft::forNew(), std::nullopt);
    StandardDialog::Options options;
    options.title = QStringLiteral("Add New Staff Account");
    options.icon = QStringLiteral("person_add");
    options.primaryActionText = QStringLiteral("Create Account");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(context, form, options);
}

ModalOverlay *StaffAccountSheet::openEdit(QWidget *context, StaffProvider &staff, const StaffModel &account)
{
    // An account without an id still opens here with an empty accountId; save() is what stops it.
    auto *form = new StaffAccountSheet(staff, StaffDraft::forEdit(account), account.recordId());
    StandardDialog::Options options;
    options.title = QStringLiteral("Edit Staff Account");
    options.subtitle = GivenText::orDashes(account.name);
    options.icon = QStringLiteral("manage_accounts");
    options.iconColor = AppTheme::info;
    options.iconBackground = AppTheme::infoWash;
    options.primaryActionText = QStringLiteral("Save Changes");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(context, form, options);
}

// Mode and role come back unchanged from the constructor, and the texts go out as typed, without
// trimming here.
StaffDraft StaffAccountSheet::draft() const
{
    StaffDraft d;
    d.mode = m_mode;
    d.role = m_role;
    d.name = m_fields.value(StaffDraft::Field::name)->text();
    d.email = m_fields.value(StaffDraft::Field::email)->text();
    d.password = m_fields.value(StaffDraft::Field::password)->text();
    d.phone = m_fields.value(StaffDraft::Field::phone)->text();
    d.permissions = m_selection;
    return d;
}

QString StaffAccountSheet::fieldError(StaffDraft::Field which) const
{
    QLabel *label = m_errors.value(which);
    // isHidden() tells whether the label itself was hidden. isVisible() would also be false while
    // the dialog is not on screen, and would lose the message then.
    return label && !label->isHidden() ? label->text() : QString();
}

void StaffAccountSheet::showFieldErrors(const QMap<StaffDraft::Field, QString> &errors)
{
    // Goes over all the labels and not just the new errors: a field missing from `errors` gets an
    // empty text, which clears and hides its message from the last try.
    for (auto it = m_errors.cbegin(); it != m_errors.cend(); ++it) {
        const QString text = errors.value(it.key());
        it.value()->setText(text);
        it.value()->setVisible(!text.isEmpty());
        m_fields.value(it.key())->setAccessibleDescription(text);
    }
    // QMap keeps its keys sorted, so the focus goes to the failing field with the lowest enum
    // value.
    if (!errors.isEmpty())
        m_fields.value(errors.firstKey())->setFocus();
}

void StaffAccountSheet::primaryAction()
{
    // The task runs on by itself after this local is gone; save() guards against a second start.
    auto run = save();
}

QCoro::Task<void> StaffAccountSheet::save()
{
    if (isBusy())
        co_return;
    // Taken once, so that what is checked is also what is sent, even if something on the form
    // changes during the request.
    const StaffDraft d = draft();
    const auto errors = d.fieldErrors();
    showFieldErrors(errors);
    if (!errors.isEmpty())
        co_return;
    if (d.permissions.isEmpty()) {
        setError(StaffDraft::kNoPermissions);
        MessageBar::show(this, StaffDraft::kNoPermissions, MessageBar::Kind::failure);
        co_return;
    }
    const bool adding = m_mode == StaffDraft::Mode::add;
    // The change names the account by its id: one without is never sent as a new account.
    if (!adding && !m_accountId) {
        setError(StaffTableModel::noIdReason());
        co_return;
    }
    setError(std::nullopt);
    const QString done = adding ? QStringLiteral("Staff account created successfully!") : QStringLiteral("Staff account updated successfully!");
    const QString failed = adding ? QStringLiteral("Failed to create staff account") : QStringLiteral("Failed to update staff account");
    const QString maybe = adding ? QStringLiteral("the account may have been created") : QStringLiteral("the change may have been saved");
    // Only the chosen branch is evaluated, so one request starts, and m_accountId is read only for
    // an edit, where the test above has shown it is set.
    QCoro::Task<WriteOutcome> request = adding ? m_staff.createStaff(d) : m_staff.updateStaff(*m_accountId, d);
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(request), OutcomeWords::withMaybe(done, failed, maybe));
    // Refused, the sheet stays with what was typed; closed while it ran, the page has said it.
    if (outcome && !outcome->refused())
        closeSheet();
}
