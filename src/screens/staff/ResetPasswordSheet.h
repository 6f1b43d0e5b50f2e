#pragma once
#include "models/StaffModel.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

class ModalOverlay;
class QLineEdit;
class StaffProvider;

// A new password for one staff account, sent as typed. A refused reset keeps the form open
// with the server's words.
class ResetPasswordSheet : public FormSheet {
    Q_OBJECT
public:
    ResetPasswordSheet(StaffProvider &staff, StaffModel account, QWidget *parent = nullptr);
    static ModalOverlay *open(QWidget *context, StaffProvider &staff, const StaffModel &account);

    QLineEdit *passwordField() const { return m_password; }

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save();

    StaffProvider &m_staff;
    StaffModel m_account;
    QLineEdit *m_password = nullptr;
};
