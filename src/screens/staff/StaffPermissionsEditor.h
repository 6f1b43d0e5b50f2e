#pragma once
#include "models/StaffModel.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

class ModalOverlay;
class QCheckBox;
class QLabel;
class StaffProvider;

// The checklist of the laboratory's permissions for one account. Ids the account holds
// outside the catalogue are counted and saved back unless cleared. A permission listed
// without an id is shown, never ticked or sent (PermissionWithoutId). A refused save keeps
// the editor open with the server's words.
class StaffPermissionsEditor : public FormSheet {
    Q_OBJECT
public:
    StaffPermissionsEditor(StaffProvider &staff, StaffModel account, QWidget *parent = nullptr);
    static ModalOverlay *open(QWidget *context, StaffProvider &staff, const StaffModel &account);

    QList<RecordId> selection() const { return m_selection; }
    QList<QCheckBox *> boxes() const { return m_boxes; }
    QString badgeText() const;

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save();
    void refreshBadge();

    StaffProvider &m_staff;
    StaffModel m_account;
    QList<RecordId> m_selection;
    QList<QCheckBox *> m_boxes;
    // The boxes of permissions with an id: the others are shown, never ticked.
    QList<QCheckBox *> m_tickable;
    QLabel *m_badge = nullptr;
    int m_catalogueSize = 0;
};
