/*
 * Lets the user edit one patient's record and sends the changes to the provider. open() wraps the
 * form in a standard dialog, whose primary button leads through primaryAction() to the coroutine
 * save(). There PatientRules checks the typed texts against the stored copy of the patient; errors
 * go to the labels under the fields, and only a passed check starts the write. The outcome then
 * decides whether the sheet closes or stays open with the user's input.
 */
#include "screens/patients/PatientEditDialog.h"

#include "config/AppTheme.h"
#include "models/PatientRules.h"
#include "providers/PatientsProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

// The patient is taken by value and moved into m_patient, so everything below must read m_patient:
// the parameter has been moved from. The member stays as the record was when the dialog opened,
// and save() compares the fields with it.
PatientEditDialog::PatientEditDialog(PatientsProvider &patients, PatientItem patient, QWidget *parent)
    : FormSheet(parent), m_patients(patients), m_patient(std::move(patient))
{
    setObjectName(QStringLiteral("patientEditDialog"));
    setAccessibleName(QStringLiteral("Edit Patient (") + PatientRules::idText(m_patient) + QLatin1Char(')'));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(errorBox());

    // Makes a prefilled line edit and registers it as a busy control, as is done separately for
    // the gender box and the address. A new input field needs the same registration.
    const auto line = [this](const QString &name, const QString &text, const QString &hint) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setPlaceholderText(hint);
        markSheetInput(edit);
        addBusyControl(edit);
        return edit;
    };
    m_name = addField(layout, QStringLiteral("Full Name *"), line(QStringLiteral("patientName"), m_patient.name, QStringLiteral("Enter full patient name")));
    m_nameError = fieldError(QStringLiteral("patientNameError"));
    layout->addWidget(m_nameError);

    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    auto *ageColumn = new QVBoxLayout();
    // A missing age gives an empty field and not "0". The digits hint below only steers on-screen
    // keyboards; other text can still be typed, so checkEdit() has to judge it.
    m_age = addField(ageColumn, QStringLiteral("Age (Yrs) *"), line(QStringLiteral("patientAge"), m_patient.age ? QString::number(*m_patient.age) : QString(), QStringLiteral("e.g. 35")));
    m_age->setInputMethodHints(Qt::ImhDigitsOnly);
    m_ageError = fieldError(QStringLiteral("patientAgeError"));
    ageColumn->addWidget(m_ageError);
    auto *genderColumn = new QVBoxLayout();
    m_gender = new QComboBox(this);
    m_gender->setObjectName(QStringLiteral("patientGender"));
    m_gender->addItems(PatientRules::genderChoices(m_patient.gender));
    m_gender->setCurrentText(PatientRules::genderChoice(m_patient.gender));
    // A combo box selects its first entry when items are added, and setCurrentText() changes
    // nothing without a match. Index -1 clears that, so an unknown gender is not shown, or saved,
    // as the first choice; currentText() is then empty.
    if (PatientRules::genderChoice(m_patient.gender).isEmpty())
        m_gender->setCurrentIndex(-1);
    addBusyControl(m_gender);
    addField(genderColumn, QStringLiteral("Gender *"), m_gender);
    m_genderError = fieldError(QStringLiteral("patientGenderError"));
    genderColumn->addWidget(m_genderError);
    row->addLayout(ageColumn, 3);
    row->addLayout(genderColumn, 4);
    layout->addLayout(row);

    m_phone = addField(layout, QStringLiteral("Contact Phone Number *"), line(QStringLiteral("patientPhone"), m_patient.phone, QStringLiteral("e.g. 9876543210")));
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_phoneError = fieldError(QStringLiteral("patientPhoneError"));
    layout->addWidget(m_phoneError);
    m_email = addField(layout, QStringLiteral("Email Address (Optional)"),
                       line(QStringLiteral("patientEmail"), m_patient.email.value_or(QString()), QStringLiteral("patient@example.com")));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_address = new QPlainTextEdit(m_patient.address.value_or(QString()), this);
    m_address->setObjectName(QStringLiteral("patientAddress"));
    m_address->setPlaceholderText(QStringLiteral("Street, Colony, City..."));
    // Without this, Tab would insert a tab character into the address and not move on to the next
    // control.
    m_address->setTabChangesFocus(true);
    m_address->setFixedHeight(64);
    addBusyControl(m_address);
    addField(layout, QStringLiteral("Residential Address"), m_address);
}

// The label starts hidden and so takes no room in the layout until save() gives it a text.
QLabel *PatientEditDialog::fieldError(const QString &name)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    AppStyle::setTextRole(label, AppTheme::TextRole::error, 12);
    label->hide();
    return label;
}

// isVisible() also depends on the parents, so this returns an empty string while the dialog itself
// is not on screen, even if the label has a text.
QString PatientEditDialog::ageError() const { return m_ageError->isVisible() ? m_ageError->text() : QString(); }

// The form keeps its own copy of the patient, so the reference need only last for this call. The
// provider is held by reference and must outlive the form.
ModalOverlay *PatientEditDialog::open(QWidget *page, PatientsProvider &patients, const PatientItem &patient)
{
    auto *form = new PatientEditDialog(patients, patient);
    StandardDialog::Options options;
    options.title = QStringLiteral("Edit Patient (") + PatientRules::idText(patient) + QLatin1Char(')');
    options.icon = QStringLiteral("person");
    options.iconColor = AppTheme::primary;
    options.iconBackground = AppTheme::primarySoft;
    options.primaryActionText = QStringLiteral("Update Patient");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::medium;
    return openInDialog(page, form, std::move(options));
}

// The task is dropped at once; a QCoro coroutine runs on without its Task object, so save() still
// finishes.
void PatientEditDialog::primaryAction() { auto run = save(); }

QCoro::Task<void> PatientEditDialog::save()
{
    // A second press while a write is running would send the change twice.
    if (isBusy())
        co_return;
    const PatientRules::EditCheck check =
        PatientRules::checkEdit(m_patient, m_name->text(), m_age->text(), m_gender->currentText(), m_phone->text(),
                                m_email->text(), m_address->toPlainText());
    // An empty text hides the label, so errors from an earlier attempt vanish once their field
    // passes.
    const auto show = [](QLabel *label, const QString &text) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    };
    show(m_nameError, check.nameError);
    show(m_ageError, check.ageError);
    show(m_genderError, check.genderError);
    show(m_phoneError, check.phoneError);
    // No changes object means that the check did not pass: the labels above say why, and nothing
    // is sent.
    if (!check.changes)
        co_return;
    setError(std::nullopt);
    auto saving = m_patients.updatePatient(m_patient, *check.changes);
    // The form may be gone when this resumes. An empty outcome stands for that case, so it must be
    // tested before any member is touched.
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(saving), PatientRules::updateWords());
    // Refused, the dialog stays with what was typed; closed while it ran, the page has said it.
    if (outcome && !outcome->refused())
        closeSheet();
}
