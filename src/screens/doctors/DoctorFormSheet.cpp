/*
 * Builds the form for registering or editing a referring doctor and sends what was entered to
 * DoctorsProvider. Whether m_doctor holds a value decides the mode: it sets the titles, the
 * starting texts and whether a record id is required. choosePhoto() and save() are coroutines
 * started by button clicks, so the window stays responsive while they wait. A picked photo is kept
 * in m_picked until save() combines it with the fields into a DoctorDraft, which is checked before
 * anything is sent.
 */
#include "screens/doctors/DoctorFormSheet.h"

#include "config/AppTheme.h"
#include "models/DoctorDraft.h"
#include "models/DoctorRules.h"
#include "providers/DoctorsProvider.h"
#include "screens/doctors/DoctorAvatar.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kSamplePhone = QStringLiteral("e.g. +91 9876543210");
const QString kSampleClinic = QStringLiteral("e.g. City Health Clinic");
} // namespace

// The provider is kept by reference and must outlive the form. The doctor is the form's own copy,
// and isEditing() already answers correctly here because m_doctor is set before the body runs.
DoctorFormSheet::DoctorFormSheet(DoctorsProvider &doctors, std::optional<DoctorModel> doctor, QWidget *parent)
    : FormSheet(parent), m_doctors(doctors), m_doctor(std::move(doctor))
{
    setObjectName(QStringLiteral("doctorFormSheet"));
    const QString title = isEditing() ? QStringLiteral("Edit Referring Doctor") : QStringLiteral("Register New Referring Doctor");
    setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 4, 24, 24);
    layout->setSpacing(10);
    auto *heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("doctorFormTitle"));
    AppStyle::setTextRole(heading, AppTheme::TextRole::title, 19, QFont::Bold);
    layout->addWidget(heading);

    auto *photoRow = new QHBoxLayout();
    photoRow->setSpacing(14);
    m_avatar = new DoctorAvatar(64, this);
    m_avatar->setObjectName(QStringLiteral("doctorFormPhoto"));
    if (m_doctor)
        m_avatar->setPhoto(m_doctor->image);
    photoRow->addWidget(m_avatar);
    auto *photoTexts = new QVBoxLayout();
    auto *photoTitle = new QLabel(QStringLiteral("Doctor Photo"), this);
    AppStyle::setTextRole(photoTitle, AppTheme::TextRole::label);
    auto *photoHint = new QLabel(QStringLiteral("Upload from this computer"), this);
    AppStyle::setTextRole(photoHint, AppTheme::TextRole::caption);
    photoTexts->addWidget(photoTitle);
    photoTexts->addWidget(photoHint);
    photoRow->addLayout(photoTexts, 1);
    auto *gallery = new QPushButton(Icons::icon(QStringLiteral("photo_library"), AppTheme::primary), QStringLiteral("Choose Photo"), this);
    gallery->setObjectName(QStringLiteral("choosePhoto"));
    gallery->setAccessibleName(QStringLiteral("Choose Photo"));
    AppStyle::setStyleProperty(gallery, "variant", QStringLiteral("outline"));
    // A QCoro task starts at once, and its coroutine goes on after `run` leaves scope. The click
    // handler therefore returns while the picker is still open.
    connect(gallery, &QPushButton::clicked, this, [this] { auto run = choosePhoto(); });
    addBusyControl(gallery);
    photoRow->addWidget(gallery);
    layout->addLayout(photoRow);

    layout->addWidget(errorBox());

    // Each line edit made here gets an object name, the sheet's input look and a place among the
    // controls that follow the busy state. A field made without this helper needs the same three
    // steps.
    const auto field = [this](const QString &name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        markSheetInput(edit);
        addBusyControl(edit);
        return edit;
    };
    m_name = addField(layout, QStringLiteral("Doctor Name (e.g. Dr. Ramesh Gupta)"),
                      field(QStringLiteral("doctorName"), m_doctor ? m_doctor->name : QString()));
    m_specialization = addField(layout, QStringLiteral("Specialization (e.g. Cardiologist)"),
                                field(QStringLiteral("doctorSpecialization"),
                                      m_doctor ? m_doctor->specialization : QStringLiteral("General Pathologist")));
    // A doctor without a clinic keeps none; a new one is shown a sample as a hint, never as
    // typed text that a Save would store as the doctor's.
    m_clinic = addField(layout, QStringLiteral("Clinic / Hospital Name"),
                        field(QStringLiteral("doctorClinic"), m_doctor ? m_doctor->clinic.value_or(QString()) : QString()));
    if (!m_doctor)
        m_clinic->setPlaceholderText(kSampleClinic);

    auto *contactRow = new QHBoxLayout();
    contactRow->setSpacing(12);
    auto *phoneColumn = new QVBoxLayout();
    m_phone = addField(phoneColumn, QStringLiteral("Phone Number"),
                       field(QStringLiteral("doctorPhone"), m_doctor ? m_doctor->phone : QString()));
    if (!m_doctor)
        m_phone->setPlaceholderText(kSamplePhone);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    auto *emailColumn = new QVBoxLayout();
    m_email = addField(emailColumn, QStringLiteral("Email Address"),
                       field(QStringLiteral("doctorEmail"), m_doctor ? m_doctor->email.value_or(QString()) : QString()));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    contactRow->addLayout(phoneColumn, 1);
    contactRow->addLayout(emailColumn, 1);
    layout->addLayout(contactRow);

    auto *termsRow = new QHBoxLayout();
    termsRow->setSpacing(12);
    auto *typeColumn = new QVBoxLayout();
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("commissionType"));
    // The second argument is the value the code works with and the first is only shown.
    // followType() and the preselection below compare these values, and save() passes them to the
    // draft, so a label can be reworded without touching them.
    m_type->addItem(QStringLiteral("Percentage (%)"), QStringLiteral("percentage"));
    m_type->addItem(QStringLiteral("Flat Amount (\u20B9)"), QStringLiteral("flat"));
    // Index 1 is the flat entry added second above, so the order of the two matters. A new doctor,
    // and a type other than "flat", starts on percentage.
    m_type->setCurrentIndex(m_doctor && m_doctor->commissionType == QLatin1String("flat") ? 1 : 0);
    addBusyControl(m_type);
    addField(typeColumn, QStringLiteral("Commission Type"), m_type);
    auto *valueColumn = new QVBoxLayout();
    // A commission the server did not give stays empty: a Save that leaves it so sends none.
    m_value = field(QStringLiteral("commissionValue"),
                    m_doctor ? DoctorRules::commissionFieldText(*m_doctor) : QStringLiteral("15"));
    if (m_doctor && !DoctorRules::commissionKnown(*m_doctor))
        m_value->setPlaceholderText(QStringLiteral("Not known"));
    m_value->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The label is made without text, because its wording depends on the type and followType()
    // fills it in.
    m_valueLabel = fieldLabel(QString(), m_value);
    valueColumn->addWidget(m_valueLabel);
    valueColumn->addWidget(m_value);
    termsRow->addLayout(typeColumn, 1);
    termsRow->addLayout(valueColumn, 1);
    layout->addLayout(termsRow);
    // The first call is made by hand: the type was chosen before the signal was connected, so no
    // change would announce it. The type box, the value field and its label must all exist by now.
    followType();
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { followType(); });

    m_save = new CustomButton(DoctorRules::saveButtonText(isEditing()), this);
    m_save->setObjectName(QStringLiteral("saveDoctor"));
    m_save->setAccessibleName(DoctorRules::saveButtonText(isEditing()));
    addBusyButton(m_save, QStringLiteral("Saving..."));
    connect(m_save, &QAbstractButton::clicked, this, [this] { auto run = save(); });
    layout->addSpacing(4);
    layout->addWidget(m_save);
}

// Without a doctor the form opens for registering a new one. The form is made without a parent and
// handed to openInSheet(), whose sheet is returned to the caller.
BottomSheet *DoctorFormSheet::open(QWidget *page, DoctorsProvider &doctors, std::optional<DoctorModel> doctor)
{
    auto *form = new DoctorFormSheet(doctors, std::move(doctor));
    return openInSheet(page, form);
}

// Only the wording follows the type; the typed number stays. A 15 entered as a rate of 15% becomes
// an amount of 15 rupees when the type is switched to flat. The accessible name changes along with
// the label so that a screen reader hears the same unit.
void DoctorFormSheet::followType()
{
    const bool percentage = m_type->currentData().toString() == QLatin1String("percentage");
    const QString label = percentage ? QStringLiteral("Rate (%)") : QStringLiteral("Amount (\u20B9)");
    m_valueLabel->setText(label);
    m_value->setAccessibleName(label);
}

// The path is kept for save() and the avatar shows the file at once. The doctor's stored image is
// left as it is, and the draft is given both.
void DoctorFormSheet::pickImage(const QString &path)
{
    m_picked = path;
    m_avatar->setPickedFile(path);
}

QCoro::Task<void> DoctorFormSheet::choosePhoto()
{
    // The form can be closed and destroyed while the picker is open, and the guarded pointer then
    // turns null.
    QPointer<DoctorFormSheet> self(this);
    const std::optional<QString> chosen = co_await FileDialogs::instance().pickImage(QStringLiteral("Doctor Photo"));
    // The form is tested first, since nothing of it may be touched once it is gone. No choice, or
    // an empty path, leaves the present photo in place.
    if (!self || !chosen || chosen->isEmpty())
        co_return;
    pickImage(*chosen);
}

// Checks run from the cheapest to the send: a save already running, a missing record id, the name,
// then the commission. Each failed check leaves before the provider is called, and the last two
// put the cursor in the field to correct.
QCoro::Task<void> DoctorFormSheet::save()
{
    if (isBusy())
        co_return;
    // Saving without the doctor's id would add a second doctor rather than change this one.
    const std::optional<RecordId> id = m_doctor ? m_doctor->recordId() : std::nullopt;
    // A new doctor has no id either, but then m_doctor is empty and the save goes on; only an edit
    // without an id stops here.
    if (m_doctor && !id) {
        setError(DoctorRules::noRecordIdText(*m_doctor));
        co_return;
    }
    const std::optional<DoctorDraft> draft = DoctorDraft::fromForm(
        m_name->text(), m_specialization->text(), m_clinic->text(), m_phone->text(), m_email->text(),
        m_type->currentData().toString(), m_value->text(), m_doctor ? m_doctor->image : std::nullopt, m_picked);
    // No draft is reported as a missing name. A commission that cannot be read has its own check
    // below, so the two faults get different messages.
    if (!draft) {
        setError(QStringLiteral("Enter the doctor's name."));
        m_name->setFocus();
        co_return;
    }
    if (!DoctorDraft::commissionReadable(m_type->currentData().toString(), m_value->text())) {
        setError(QStringLiteral("Enter the commission as a number."));
        m_value->setFocus();
        co_return;
    }
    // An error from an earlier attempt is cleared before sending, so it does not stand beside a
    // save in progress.
    setError(std::nullopt);
    const bool editing = isEditing();
    // The words are prepared before the wait, from the name being sent, so they do not depend on
    // what the fields hold later.
    const OutcomeWords words = DoctorRules::saveWords(draft->name, editing);
    // The id is empty for a new doctor and set for an edit, which is how the provider is told the
    // two apart.
    auto saving = m_doctors.saveDoctor(id, *draft);
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(saving), words);
    // Refused, the sheet stays with what was typed; closed while it ran, the page has said it.
    if (outcome && !outcome->refused())
        closeSheet();
}
