/*
 * Shows and edits the patient part of the booking, with the shared wizard state as the one place
 * the values live. Typing writes a field into the state and notifies; picking or clearing a
 * patient goes the other way, setting the state first and then calling refresh to bring the
 * widgets in line. The doctor box is filled separately from the doctors provider and keeps its own
 * list of offered doctors, matched to its rows by position. The picker sheet filters the
 * provider's patients as the user types and passes the chosen one to pick.
 */
#include "screens/booking/PatientStep.h"

#include "providers/DoctorsProvider.h"
#include "providers/PatientsProvider.h"
#include "screens/booking/BookingUi.h"
#include "screens/booking/BookingWizardState.h"
#include "screens/booking/PatientPickerDelegate.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/FormSheet.h"
#include "widgets/Icons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Stands on the picker button whenever the state holds no patient id.
const QString kNoPatient = QStringLiteral("-- Create New Patient (Or Tap to Select) --");
// Takes row 0 of the doctor box, so the doctors start at row 1.
const QString kWalkIn = QStringLiteral("Self / Direct Walk-in Patient (No Referral)");

// Up and Down in the search field move through the list while typing goes on; the list has
// no row until then, so nothing looks chosen before the user moves.
class ListKeys : public QObject {
public:
    ListKeys(QListView *list, QObject *parent) : QObject(parent), m_list(list) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int rows = m_list->model()->rowCount();
        // Other keys go on to the search field, so typing and Enter work as usual; with an empty
        // list the arrows do too.
        if ((key != Qt::Key_Down && key != Qt::Key_Up) || rows == 0)
            return false;
        const QModelIndex current = m_list->currentIndex();
        // With no current row, Down starts at the first and Up at the last. After that each key
        // moves by one and stops at the ends: in five rows, Down on row 4 asks for 5 and stays at
        // 4.
        int row = key == Qt::Key_Down ? 0 : rows - 1;
        if (current.isValid())
            row = qBound(0, current.row() + (key == Qt::Key_Down ? 1 : -1), rows - 1);
        m_list->setCurrentIndex(m_list->model()->index(row, 0));
        // The key is used up here, so the search field does not act on it as well.
        return true;
    }

private:
    QListView *m_list;
};
} // namespace

PatientStep::PatientStep(BookingWizardState &state, DoctorsProvider &doctors, PatientsProvider &patients, QWidget *parent)
    : QWidget(parent), m_state(state), m_doctors(doctors), m_patients(patients)
{
    setObjectName(QStringLiteral("patientStep"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto *headRow = new QHBoxLayout;
    auto *headText = new QVBoxLayout;
    headText->addWidget(BookingUi::text(tr("Step 1: Patient & Referring Doctor Details"), AppTheme::TextRole::heading, this));
    headText->addWidget(BookingUi::text(tr("Select registered patient or enter new details."), AppTheme::TextRole::caption, this));
    headRow->addLayout(headText, 1);
    m_clear = new QPushButton(Icons::icon(QStringLiteral("person_add"), AppTheme::accent), tr("Clear (New Patient)"), this);
    m_clear->setObjectName(QStringLiteral("clearPatientButton"));
    AppStyle::setStyleProperty(m_clear, "variant", QStringLiteral("link"));
    m_clear->setAccessibleName(m_clear->text());
    connect(m_clear, &QPushButton::clicked, this, &PatientStep::clearPatient);
    headRow->addWidget(m_clear, 0, Qt::AlignTop);
    column->addLayout(headRow);

    QVBoxLayout *pickerColumn = nullptr;
    QFrame *pickerCard = BookingUi::card(QString(), &pickerColumn, this);
    m_picker = new QPushButton(Icons::icon(QStringLiteral("search"), AppTheme::muted), kNoPatient, pickerCard);
    m_picker->setObjectName(QStringLiteral("patientPickerBox"));
    pickerColumn->addWidget(BookingUi::fieldLabel(tr("Select Existing (Old) Patient (Optional)"), m_picker, pickerCard));
    pickerColumn->addWidget(m_picker);
    connect(m_picker, &QPushButton::clicked, this, &PatientStep::openPatientPicker);
    column->addWidget(pickerCard);

    QVBoxLayout *formColumn = nullptr;
    QFrame *formCard = BookingUi::card(QString(), &formColumn, this);
    // Makes a field of the form card. Enter in any of them asks the wizard to move on through
    // submitRequested; an empty icon name, as for the age, leaves the leading icon out.
    auto lineEdit = [&](const QString &object, const QString &icon, const QString &hint) {
        auto *edit = new QLineEdit(formCard);
        edit->setObjectName(object);
        edit->setPlaceholderText(hint);
        if (!icon.isEmpty())
            edit->addAction(Icons::icon(icon, AppTheme::muted), QLineEdit::LeadingPosition);
        BookingUi::onEnter(edit, [this] { Q_EMIT submitRequested(); });
        return edit;
    };
    m_name = lineEdit(QStringLiteral("patientName"), QStringLiteral("person"), tr("e.g. Meera Iyer"));
    formColumn->addWidget(BookingUi::fieldLabel(tr("Patient Full Name *"), m_name, formCard));
    formColumn->addWidget(m_name);

    auto *ageGender = new QGridLayout;
    ageGender->setHorizontalSpacing(12);
    // Age and gender share the row evenly, so the gender box is not squeezed to its text.
    ageGender->setColumnStretch(0, 1);
    ageGender->setColumnStretch(1, 1);
    m_age = lineEdit(QStringLiteral("patientAge"), QString(), QStringLiteral("35"));
    // Up to three digits can be typed, and an empty field is accepted here. The validator limits
    // typing, not text set by refresh.
    m_age->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_age));
    m_gender = new QComboBox(formCard);
    m_gender->setObjectName(QStringLiteral("patientGender"));
    m_gender->addItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")});
    ageGender->addWidget(BookingUi::fieldLabel(tr("Age (Years) *"), m_age, formCard), 0, 0);
    ageGender->addWidget(BookingUi::fieldLabel(tr("Gender *"), m_gender, formCard), 0, 1);
    ageGender->addWidget(m_age, 1, 0);
    ageGender->addWidget(m_gender, 1, 1);
    formColumn->addLayout(ageGender);

    m_phone = lineEdit(QStringLiteral("patientPhone"), QStringLiteral("call"), tr("10-digit mobile number"));
    // Typing takes digits only, at most ten; a picked record's text is shown as it is.
    m_phone->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), m_phone));
    formColumn->addWidget(BookingUi::fieldLabel(tr("Contact Phone Number (10 Digits) *"), m_phone, formCard));
    formColumn->addWidget(m_phone);

    m_address = lineEdit(QStringLiteral("patientAddress"), QStringLiteral("apartment"), tr("House / Flat no, Street, Landmark, City"));
    formColumn->addWidget(BookingUi::fieldLabel(tr("Collection / Residential Address"), m_address, formCard));
    formColumn->addWidget(m_address);

    m_doctor = new QComboBox(formCard);
    m_doctor->setObjectName(QStringLiteral("referringDoctor"));
    formColumn->addWidget(BookingUi::fieldLabel(tr("Referring Doctor (Optional)"), m_doctor, formCard));
    formColumn->addWidget(m_doctor);
    column->addWidget(formCard);
    column->addStretch(1);

    // These four handlers also run when refresh sets a text. They then write back the value the
    // state already has, so nothing is lost, but listeners are notified once for each field that
    // changed.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString &t) { m_state.name = t; m_state.notify(); });
    connect(m_age, &QLineEdit::textChanged, this, [this](const QString &t) { m_state.age = t; m_state.notify(); });
    connect(m_phone, &QLineEdit::textChanged, this, [this](const QString &t) { m_state.phone = t; m_state.notify(); });
    connect(m_address, &QLineEdit::textChanged, this, [this](const QString &t) { m_state.address = t; m_state.notify(); });
    // activated fires for a choice by the user and not for setCurrentIndex, so showGender can move
    // the box without coming back here.
    connect(m_gender, &QComboBox::activated, this, [this](int) {
        // An empty row is a gender nobody gave: it stays so, and is left out of the booking.
        m_state.gender = m_gender->currentText();
        m_state.notify();
    });
    connect(m_doctor, &QComboBox::activated, this, [this](int index) {
        // Row 0 is the walk-in entry, so row 2 means the doctor at position 1, and row 0 gives -1,
        // which clears the doctor. The state keeps a copy, which stays valid when the offered list
        // is rebuilt.
        const qsizetype doctorIndex = index - 1;
        const QList<DoctorModel> &doctors = m_offeredDoctors;
        m_state.doctor = doctorIndex >= 0 && doctorIndex < doctors.size() ? std::optional<DoctorModel>(doctors.at(doctorIndex))
                                                                           : std::nullopt;
        m_state.notify();
    });
    connect(&m_doctors, &DoctorsProvider::changed, this, &PatientStep::fillDoctors);

    // The order is chained pair by pair, each call continuing from the widget the last one placed.
    // A new field needs its own link in the chain, or Tab reaches it out of turn.
    setTabOrder(m_picker, m_name);
    setTabOrder(m_name, m_age);
    setTabOrder(m_age, m_gender);
    setTabOrder(m_gender, m_phone);
    setTabOrder(m_phone, m_address);
    setTabOrder(m_address, m_doctor);
    // The state may already hold values when the step is made, so both calls are needed: this one
    // shows the doctor, and refresh shows the rest.
    fillDoctors();
    refresh();
}

// Gives the text of a doctor's row, such as "Name (Cardiology)", or the name alone when the
// specialization is blank.
QString PatientStep::doctorEntry(const QString &name, const QString &specialization)
{
    return specialization.trimmed().isEmpty() ? name : name + QStringLiteral(" (") + specialization + QLatin1Char(')');
}

void PatientStep::fillDoctors()
{
    // Only a doctor the server gave an id can be named in the booking: one sent without
    // an id, or still being added, is not offered.
    m_offeredDoctors.clear();
    for (const DoctorModel &d : m_doctors.doctors())
        if (d.recordId())
            m_offeredDoctors.append(d);
    QStringList entries{kWalkIn};
    for (const DoctorModel &d : m_offeredDoctors)
        entries.append(doctorEntry(d.name, d.specialization));
    QStringList shown;
    for (int i = 0; i < m_doctor->count(); ++i)
        shown.append(m_doctor->itemText(i));
    // An unchanged list is left alone, so a provider change that brings no new entries does not
    // empty and refill the box.
    if (shown != entries) {
        m_doctor->clear();
        m_doctor->addItems(entries);
    }
    // Finds the row of the doctor held in the state, by id and name together; position 0 among the
    // offered doctors is row 1. With no doctor held, the walk-in row is shown.
    int current = 0;
    if (m_state.doctor) {
        const QList<DoctorModel> &doctors = m_offeredDoctors;
        for (qsizetype i = 0; i < doctors.size(); ++i) {
            if (doctors.at(i).id == m_state.doctor->id && doctors.at(i).name == m_state.doctor->name)
                current = int(i) + 1;
        }
    }
    m_doctor->setCurrentIndex(current);
}

// Brings the widgets in line with the state. It can run at any time, even from a change the user
// is just typing, because each widget is touched only where it differs.
void PatientStep::refresh()
{
    auto show = [](QLineEdit *edit, const QString &value) {
        // Setting an equal text would still move the cursor to the end, which would disturb
        // someone typing in the middle of a field.
        if (edit->text() != value)
            edit->setText(value);
    };
    show(m_name, m_state.name);
    show(m_age, m_state.age);
    show(m_phone, m_state.phone);
    show(m_address, m_state.address);
    showGender();
    // The patient id alone decides whether a patient counts as picked. The button's text comes
    // from the name and phone in the state, not from the directory record.
    const bool picked = m_state.patientId.has_value();
    m_clear->setVisible(picked);
    m_picker->setText(picked ? m_state.name + QStringLiteral(" (") + m_state.phone + QLatin1Char(')') : kNoPatient);
    AppStyle::setStyleProperty(m_picker, "picked", picked);
}

// The box has kGenders fixed rows, as many as the constructor adds, and at most one extra row
// after them at index kGenders. Changing the constructor's entries means changing that count too.
void PatientStep::showGender()
{
    // A stored gender is matched in any letter case; one the box does not list is shown
    // (and sent) as it was stored, in a row of its own, never as another gender.
    int index = -1;
    for (int i = 0; i < kGenders && index < 0; ++i)
        if (m_gender->itemText(i).compare(m_state.gender, Qt::CaseInsensitive) == 0)
            index = i;
    if (index >= 0) {
        // The state takes the box's own spelling, so a stored "male" becomes "Male". The extra row
        // left from an earlier patient is then removed, as it no longer applies.
        m_state.gender = m_gender->itemText(index);
        while (m_gender->count() > kGenders)
            m_gender->removeItem(kGenders);
    } else {
        // The extra row is added once and renamed afterwards, so a second unlisted gender replaces
        // the first instead of adding another row.
        if (m_gender->count() == kGenders)
            m_gender->addItem(m_state.gender);
        else
            m_gender->setItemText(kGenders, m_state.gender);
        index = kGenders;
    }
    if (m_gender->currentIndex() != index)
        m_gender->setCurrentIndex(index);
}

void PatientStep::clearPatient()
{
    m_state.patientId.reset();
    m_state.name.clear();
    m_state.phone.clear();
    m_state.age.clear();
    m_state.address.clear();
    refresh();
    // refresh notifies only through texts that changed. This call also covers the case where the
    // fields were empty already and just the patient id went.
    m_state.notify();
    m_name->setFocus();
}

// Copies a directory record into the state. The fields are all set before refresh, because the
// first text it changes notifies listeners at once, and they should not see one patient's name
// beside another's phone.
void PatientStep::pick(const PatientItem &patient)
{
    // A record without a server id still fills the fields but leaves no patient id, so the picker
    // button goes on showing that nobody is picked.
    m_state.patientId = patient.hasServerId() ? patient.serverKey() : std::nullopt;
    m_state.name = patient.name;
    m_state.phone = patient.phone;
    // An age that was not recorded becomes an empty field, not 0, so the desk can see that it is
    // missing.
    m_state.age = patient.age ? QString::number(*patient.age) : QString();
    m_state.gender = patient.gender;
    if (!patient.address.value_or(QString()).isEmpty())
        m_state.address = *patient.address;
    refresh();
    m_state.notify();
}

// Keeps the patients whose name, phone or display id contains the search text, in their given
// order. Names and ids ignore letter case, so "p-12" finds "P-123"; an empty search keeps
// everyone.
QList<PatientItem> PatientStep::matching(const QList<PatientItem> &patients, const QString &search)
{
    if (search.isEmpty())
        return patients;
    const QString lower = search.toLower();
    QList<PatientItem> found;
    for (const PatientItem &p : patients) {
        if (p.name.toLower().contains(lower) || p.phone.contains(search) || p.patientIdStr.value_or(QString()).toLower().contains(lower))
            found.append(p);
    }
    return found;
}

void PatientStep::openPatientPicker()
{
    // While a sheet is held, another click on the picker does nothing, so two sheets cannot lie on
    // top of each other.
    if (m_sheet)
        return;
    // The sheet opens on the patients held now; the reload shows from the next keystroke.
    auto reload = m_patients.fetchPatients();

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("patientPickerSheet"));
    content->setAccessibleName(tr("Select Registered Patient"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    auto *titles = new QVBoxLayout;
    titles->addWidget(BookingUi::text(tr("Select Registered Patient"), AppTheme::TextRole::title, content));
    column->addWidget(FormSheet::heading(content, titles));
    auto *search = new QLineEdit(content);
    search->setObjectName(QStringLiteral("patientSearch"));
    search->setPlaceholderText(tr("Search by name, phone or ID..."));
    search->setAccessibleName(tr("Search patients"));
    search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    column->addWidget(search);
    auto *list = new QListView(content);
    list->setObjectName(QStringLiteral("patientList"));
    list->setAccessibleName(tr("Registered patients"));
    auto *model = new QStandardItemModel(list);
    list->setModel(model);
    // The view does not take ownership of its delegate, so the list is made its parent and deletes
    // it.
    list->setItemDelegate(new PatientPickerDelegate(list));
    list->setUniformItemSizes(true);
    list->setMouseTracking(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The list gets 70% of the window height less 160 pixels for the parts around it, and at least
    // 240: a window of 1000 gives 540, while one of 500 gives 190 and so 240.
    list->setMinimumHeight(qMax(240, int(window()->height() * 0.7) - 160));
    column->addWidget(list, 1);
    search->installEventFilter(new ListKeys(list, search));
    auto *none = BookingUi::text(tr("No registered patients found."), AppTheme::TextRole::caption, content);
    none->setObjectName(QStringLiteral("noPatients"));
    none->setAlignment(Qt::AlignCenter);
    column->addWidget(none);

    // Shared by the fill and choose lambdas, which outlive this function. Row n of the model is
    // entry n here, so the two must be refilled together.
    auto rows = std::make_shared<QList<PatientItem>>();
    auto fill = [this, list, model, none, rows](const QString &text) {
        *rows = matching(m_patients.patients(), text);
        // Clearing the model also drops the current row, so after each keystroke Enter no longer
        // takes a row moved to under the earlier search.
        model->clear();
        for (const PatientItem &p : std::as_const(*rows))
            model->appendRow(PatientPickerDelegate::itemFor(p));
        none->setVisible(rows->isEmpty());
        list->setVisible(!rows->isEmpty());
    };
    // The signal comes only with a change of text, so the first, unfiltered rows are filled in by
    // hand.
    fill(QString());
    connect(search, &QLineEdit::textChanged, list, fill);

    BottomSheet *sheet = BottomSheet::open(this, content);
    m_sheet = sheet;
    // The lambda can be called after the sheet is gone; the guarded pointer then reads null and
    // dismiss is skipped.
    QPointer<BottomSheet> guard(sheet);
    auto choose = [this, guard, rows](int row) {
        // Callers pass -1 for "nothing to take", and a row outside the current matches is ignored
        // in the same way, leaving the sheet open.
        if (row < 0 || row >= rows->size())
            return;
        pick(rows->at(row));
        if (guard)
            guard->dismiss();
        m_phone->setFocus();
    };
    // activated brings Enter in the list; clicked is needed as well because many styles activate a
    // row only on a double click.
    connect(list, &QListView::activated, this, [choose](const QModelIndex &index) { choose(index.row()); });
    connect(list, &QListView::clicked, this, [choose](const QModelIndex &index) { choose(index.row()); });
    // Enter takes the row moved to, or the one patient the search left.
    connect(search, &QLineEdit::returnPressed, this, [list, rows, choose] {
        const QModelIndex current = list->currentIndex();
        // A row moved to comes first. Without one, a single match is taken as row 0, while no
        // match or several give -1, so Enter never guesses between patients.
        choose(current.isValid() ? current.row() : rows->size() == 1 ? 0 : -1);
    });
    // The search field has the focus from the start, so the user can type at once and reach the
    // rows with the arrow keys.
    search->setFocus();
}
