#pragma once
#include "models/StaffDraft.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QMap>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class StaffProvider;
class ModalOverlay;

// The add and edit forms of a staff account: name, e-mail, password, phone and the
// permissions granted. A new account starts with nothing ticked. A refused save keeps the
// form open with everything typed and the server's words; an outcome not known closes it
// and says the change may have been made (the list is reloaded by then).
class StaffAccountSheet : public FormSheet {
    Q_OBJECT
public:
    // `accountId`: the account an edit changes (none for a new one, or an account the
    // server listed without an id, whose edit is never sent).
    StaffAccountSheet(StaffProvider &staff, StaffDraft draft, std::optional<RecordId> accountId, QWidget *parent = nullptr);

    static ModalOverlay *openAdd(QWidget *context, StaffProvider &staff);
    static ModalOverlay *openEdit(QWidget *context, StaffProvider &staff, const StaffModel &account);

    StaffDraft draft() const;
    QLineEdit *field(StaffDraft::Field which) const { return m_fields.value(which); }
    QString fieldError(StaffDraft::Field which) const;
    QList<QCheckBox *> permissionBoxes() const { return m_boxes; }

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save();
    void showFieldErrors(const QMap<StaffDraft::Field, QString> &errors);

    StaffProvider &m_staff;
    StaffDraft::Mode m_mode;
    QString m_role;
    std::optional<RecordId> m_accountId;
    QList<RecordId> m_selection;
    QMap<StaffDraft::Field, QLineEdit *> m_fields;
    QMap<StaffDraft::Field, QLabel *> m_errors;
    QList<QCheckBox *> m_boxes;
    // The boxes of permissions with an id: the others are shown, never ticked.
    QList<QCheckBox *> m_tickable;
};
