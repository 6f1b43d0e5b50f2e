#pragma once
#include "models/PatientItem.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

class ModalOverlay;
class PatientsProvider;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Changes one patient's record: name, age, gender, phone, e-mail and address. The checks
// run on "Update Patient"; the change goes to the server and the dialog waits, busy, for
// its answer: done closes it with a teal bar, a refusal keeps it open and says so in red
// with the server's words, no clear answer closes it and reloads the directory.
//
// The gender is the patient's own value: matched to the offered ones in any letter case,
// and kept as it is when it is none of them.
class PatientEditDialog : public FormSheet {
    Q_OBJECT
public:
    PatientEditDialog(PatientsProvider &patients, PatientItem patient, QWidget *parent = nullptr);
    // Opens over the window of `page`, which hears the outcome when the dialog has gone.
    static ModalOverlay *open(QWidget *page, PatientsProvider &patients, const PatientItem &patient);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *ageField() const { return m_age; }
    QComboBox *genderField() const { return m_gender; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *emailField() const { return m_email; }
    QPlainTextEdit *addressField() const { return m_address; }
    QString ageError() const;

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save();
    QLabel *fieldError(const QString &name);

    PatientsProvider &m_patients;
    PatientItem m_patient;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_age = nullptr;
    QComboBox *m_gender = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QPlainTextEdit *m_address = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_ageError = nullptr;
    QLabel *m_genderError = nullptr;
    QLabel *m_phoneError = nullptr;
};
