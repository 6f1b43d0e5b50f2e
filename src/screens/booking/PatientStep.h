#pragma once
#include "models/DoctorModel.h"
#include "models/PatientItem.h"
#include "widgets/ModalOverlay.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BookingWizardState;
class DoctorsProvider;
class PatientsProvider;
class QComboBox;
class QLineEdit;
class QPushButton;

// The wizard's first step: the patient, picked from the directory or typed in, and the
// referring doctor.
class PatientStep : public QWidget {
    Q_OBJECT
public:
    PatientStep(BookingWizardState &state, DoctorsProvider &doctors, PatientsProvider &patients, QWidget *parent = nullptr);

    // Opens the sheet of registered patients.
    void openPatientPicker();
    ModalOverlay *pickerSheet() const { return m_sheet; }
    // Fills the form from a directory record, as picking its row does.
    void pick(const PatientItem &patient);
    void clearPatient();
    // Shows the state's values (after a change elsewhere).
    void refresh();
    QLineEdit *firstField() const { return m_name; }

    // "Name (specialization)", or the name alone for a blank specialization.
    static QString doctorEntry(const QString &name, const QString &specialization);
    // A patient matches on name or display id in any letter case, or on the phone as typed.
    static QList<PatientItem> matching(const QList<PatientItem> &patients, const QString &search);

Q_SIGNALS:
    // Enter in a field: the user wants to move on.
    void submitRequested();

private:
    // Male, Female, Other: the genders the box always lists.
    static constexpr int kGenders = 3;
    void showGender();
    void fillDoctors();

    BookingWizardState &m_state;
    DoctorsProvider &m_doctors;
    QList<DoctorModel> m_offeredDoctors;   // as the doctor box lists them, after walk-in
    PatientsProvider &m_patients;
    QPushButton *m_clear = nullptr;
    QPushButton *m_picker = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_age = nullptr;
    QComboBox *m_gender = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_address = nullptr;
    QComboBox *m_doctor = nullptr;
    QPointer<ModalOverlay> m_sheet;
};
