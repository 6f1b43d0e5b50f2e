#pragma once
#include "models/DoctorModel.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>
#include <optional>

class BottomSheet;
class CustomButton;
class DoctorAvatar;
class DoctorsProvider;
class QComboBox;
class QLabel;
class QLineEdit;

// Registers a referring doctor or changes one: photo, name, specialization, clinic,
// phone, e-mail and commission terms. The sheet stays open, busy, until the server has
// answered: only then does the page say the doctor was saved, refused (in red, with the
// server's words, the sheet still open) or not known (the list reloads).
//
// The photo is uploaded only when picked here; a stored photo goes back as it came. A
// doctor the server sent without a record id is not saved: the save would add another.
class DoctorFormSheet : public FormSheet {
    Q_OBJECT
public:
    DoctorFormSheet(DoctorsProvider &doctors, std::optional<DoctorModel> doctor, QWidget *parent = nullptr);
    // Opens over the window of `page`, which hears the outcome when the sheet has gone.
    static BottomSheet *open(QWidget *page, DoctorsProvider &doctors, std::optional<DoctorModel> doctor = std::nullopt);

    bool isEditing() const { return m_doctor.has_value(); }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *valueField() const { return m_value; }
    QLabel *valueLabel() const { return m_valueLabel; }
    QComboBox *typeField() const { return m_type; }
    std::optional<QString> pickedImage() const { return m_picked; }
    // A picture chosen by the person (the image picker answers it).
    void pickImage(const QString &path);

private:
    QCoro::Task<void> choosePhoto();
    QCoro::Task<void> save();
    void followType();

    DoctorsProvider &m_doctors;
    std::optional<DoctorModel> m_doctor;
    std::optional<QString> m_picked;
    DoctorAvatar *m_avatar = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_specialization = nullptr;
    QLineEdit *m_clinic = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_valueLabel = nullptr;
    QLineEdit *m_value = nullptr;
    CustomButton *m_save = nullptr;
};
