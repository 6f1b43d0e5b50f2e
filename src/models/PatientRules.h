#pragma once
#include "models/PatientItem.h"

#include <QString>
#include <QStringList>
#include <optional>

struct OutcomeWords;

// What the patient directory and its dialogs show and send, worked out without a window.
namespace PatientRules {

// ---- Directory -------------------------------------------------------------------------

struct PageSlice {
    int pageCount = 1;   // at least 1
    int shownPage = 1;   // the chosen page held to 1 .. pageCount
    int first = 0;       // the page's first row in the filtered list
    int end = 0;         // one past its last row
};
PageSlice pageOf(int rowCount, int chosenPage, int pageSize = 50);
// The pager shows only above one page of 50.
bool showsPager(int rowCount);
// "51 Patients Registered (Page 2 of 2)".
QString countLine(int rowCount, int shownPage, int pageCount);

// The registration date: "07 Mar 2025". A time with a zone mark ("Z", "+05:30") gives its
// universal date, one without a zone the date as written; neither moves to this
// computer's clock. "---" for none; a text that is no date is shown as it is.
QString registeredOn(const std::optional<QString> &createdAt);

QString ageGender(const PatientItem &patient);       // "35 Yrs / Female", "--- / Female"
// The gender as the server gave it; "---" when it gave none.
QString genderText(const PatientItem &patient);
QString ageText(const PatientItem &patient);         // "35 yrs", "---" when not known
QString addressText(const PatientItem &patient);     // the address, "---" when none
// The display id and the name, "---" when the server gave none.
QString idText(const PatientItem &patient);
QString nameText(const PatientItem &patient);
// A count the server did not give is "---", never a guess.
QString visitsPill(const PatientItem &patient);      // "4 Bookings"
QString visitsCard(const PatientItem &patient);      // "1 Visit", "4 Visits"
QString initial(const PatientItem &patient);         // the name's first letter, "P" for none
QString deleteQuestion(const PatientItem &patient);
QString historyIntro(const PatientItem &patient);
// The notes as the server gave them; "---" when it gave none.
QString historyNotes(const PatientItem &patient);
// The stored blood group, "Not Tested" when there is none or it is blank.
QString bloodGroupText(const PatientItem &patient);

// ---- Booking ---------------------------------------------------------------------------

// Why a booking cannot go on for the patient as typed: a name is required, and the phone
// must hold exactly 10 digits once blanks and other marks are left out ("98450 12345"
// passes, "919845012345" does not). Empty when both pass. The booking wizard's patient
// step and the catalogue checkout's beneficiary are checked by this one rule.
QString bookingPatientProblem(const QString &name, const QString &phone);

// ---- Edit ------------------------------------------------------------------------------

// The three genders the form offers, then the patient's own value when it is none of them
// in any letter case: an unknown value is kept, never replaced by another.
QStringList genderChoices(const QString &stored);
// The entry chosen when the form opens: the offered gender matching the stored one in any
// letter case, else the stored value itself.
QString genderChoice(const QString &stored);

struct EditCheck {
    std::optional<PatientChanges> changes;   // none while a check fails
    QString nameError;
    QString ageError;
    QString phoneError;
    QString genderError;
};
// The form's texts checked and made into the change; an e-mail cleared to nothing is left
// out of the change. An age or address the server did not give, left empty, is left out
// too: the form neither requires nor sends one.
EditCheck checkEdit(const PatientItem &patient, const QString &name, const QString &ageText, const QString &gender,
                    const QString &phone, const QString &email, const QString &address);

OutcomeWords updateWords();
OutcomeWords deleteWords();

} // namespace PatientRules
