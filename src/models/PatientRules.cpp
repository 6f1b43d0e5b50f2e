/*
 * Works out the texts, page bounds and form checks for patients as plain functions that keep no
 * state between calls. The display functions put "---" or another fixed word where a value is
 * missing, and the longer sentences are built from the shorter ones, so a missing id or name reads
 * the same in both. checkEdit() takes the edit form's texts and yields either error texts or a
 * PatientChanges ready to send, never both. genderChoices() and genderChoice() supply the gender
 * entries that form starts from.
 */
#include "models/PatientRules.h"

#include "models/CountText.h"
#include "models/WriteOutcome.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <algorithm>

namespace PatientRules {

// The rows of the page run from first up to, but not including, end. With 120 rows and pages of
// 50, a chosen page 9 is held to 3, giving first 100 and end 120. pageSize must be above 0, as it
// divides.
PageSlice pageOf(int rowCount, int chosenPage, int pageSize)
{
    PageSlice slice;
    rowCount = std::max(0, rowCount);
    // Adding pageSize - 1 rounds up: (120 + 49) / 50 is 3. No rows still count as one page, which
    // also keeps the clamp below valid, since its upper bound must not be under 1.
    slice.pageCount = rowCount == 0 ? 1 : (rowCount + pageSize - 1) / pageSize;
    slice.shownPage = std::clamp(chosenPage, 1, slice.pageCount);
    slice.first = std::min(rowCount, (slice.shownPage - 1) * pageSize);
    slice.end = std::min(rowCount, slice.shownPage * pageSize);
    return slice;
}

// The 50 is the default page size of pageOf(); the two have to change together.
bool showsPager(int rowCount) { return rowCount > 50; }

QString countLine(int rowCount, int shownPage, int pageCount)
{
    return QString::number(rowCount) + (rowCount == 1 ? QStringLiteral(" Patient") : QStringLiteral(" Patients"))
         + QStringLiteral(" Registered (Page ") + QString::number(shownPage) + QStringLiteral(" of ")
         + QString::number(pageCount) + QLatin1Char(')');
}

// Only the date is shown. "2025-03-07T02:00:00+05:30" is 20:30 the evening before in universal
// time and gives "06 Mar 2025"; the same text without the offset gives "07 Mar 2025".
QString registeredOn(const std::optional<QString> &createdAt)
{
    if (!createdAt || createdAt->trimmed().isEmpty())
        return QStringLiteral("---");
    const QString text = createdAt->trimmed();
    // Looks for the zone mark in the text itself: a final Z, or an offset with or without its
    // colon.
    static const QRegularExpression zoned(QStringLiteral("(Z|[+-]\\d{2}:?\\d{2})$"), QRegularExpression::CaseInsensitiveOption);
    QDate date;
    // Ten characters are the length of a bare date such as "2025-03-07", which has no time or zone
    // to weigh.
    if (text.size() == 10) {
        date = QDate::fromString(text, Qt::ISODate);
    } else {
        QString iso = text;
        // A space between date and time is turned into the ISO "T" before parsing.
        if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
            iso[10] = QLatin1Char('T');
        QDateTime when = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (!when.isValid())
            when = QDateTime::fromString(iso, Qt::ISODate);
        if (when.isValid())
            date = zoned.match(iso).hasMatch() ? when.toUTC().date() : when.date();
    }
    if (!date.isValid())
        return text;
    // Fixed names keep the month in English whatever the computer's locale; month() counts from 1,
    // hence the - 1 below.
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QStringLiteral("%1 %2 %3").arg(date.day(), 2, 10, QLatin1Char('0')).arg(months.at(date.month() - 1)).arg(date.year());
}

QString ageGender(const PatientItem &patient)
{
    return (patient.age ? QString::number(*patient.age) + QStringLiteral(" Yrs") : QStringLiteral("---"))
         + QStringLiteral(" / ") + genderText(patient);
}

QString genderText(const PatientItem &patient)
{
    // Trimming only decides whether there is anything to show; the gender itself is returned
    // untrimmed, unlike the address and the display id.
    return patient.gender.trimmed().isEmpty() ? QStringLiteral("---") : patient.gender;
}

QString ageText(const PatientItem &patient)
{
    return patient.age ? QString::number(*patient.age) + QStringLiteral(" yrs") : QStringLiteral("---");
}

QString addressText(const PatientItem &patient)
{
    const QString address = patient.address.value_or(QString()).trimmed();
    return address.isEmpty() ? QStringLiteral("---") : address;
}

QString idText(const PatientItem &patient)
{
    const QString id = patient.patientIdStr.value_or(QString()).trimmed();
    return id.isEmpty() ? QStringLiteral("---") : id;
}

QString nameText(const PatientItem &patient)
{
    return patient.name.trimmed().isEmpty() ? QStringLiteral("---") : patient.name;
}

QString visitsPill(const PatientItem &patient)
{
    if (!patient.totalTests)
        return QStringLiteral("---");
    return CountText::of(*patient.totalTests, QStringLiteral("Booking"), QStringLiteral("Bookings"));
}

QString visitsCard(const PatientItem &patient)
{
    if (!patient.totalTests)
        return QStringLiteral("--- Visits");
    const qint64 visits = *patient.totalTests;
    return QString::number(visits) + (visits == 1 ? QStringLiteral(" Visit") : QStringLiteral(" Visits"));
}

QString initial(const PatientItem &patient)
{
    const QString name = patient.name.trimmed();
    return name.isEmpty() ? QStringLiteral("P") : name.left(1).toUpper();
}

QString deleteQuestion(const PatientItem &patient)
{
    return QStringLiteral("Are you sure you want to permanently delete patient \"") + nameText(patient) + QStringLiteral("\" (")
         + idText(patient) + QStringLiteral(")? This action cannot be undone.");
}

QString historyIntro(const PatientItem &patient)
{
    const QString count = patient.totalTests ? QString::number(*patient.totalTests) : QStringLiteral("---");
    return QStringLiteral("Total ") + count + QStringLiteral(" diagnostic bookings logged for Patient ID: ") + idText(patient)
         + QLatin1Char('.');
}

QString historyNotes(const PatientItem &patient)
{
    const QString notes = patient.history.value_or(QString());
    // Blank notes count as none, but notes with content keep their own spacing and line breaks.
    return QStringLiteral("Medical Notes / Evaluation:\n") + (notes.trimmed().isEmpty() ? QStringLiteral("---") : notes);
}

QString bloodGroupText(const PatientItem &patient)
{
    const QString group = patient.bloodGroup.value_or(QString()).trimmed();
    return group.isEmpty() ? QStringLiteral("Not Tested") : group;
}

QString bookingPatientProblem(const QString &name, const QString &phone)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Please enter patient name.");
    QString digits = phone.trimmed();
    // Only 0 to 9 are kept, so digits of other scripts do not count. "+91 98450 12345" leaves 12
    // digits and is refused.
    digits.removeIf([](QChar c) { return c < QLatin1Char('0') || c > QLatin1Char('9'); });
    if (digits.size() != 10)
        return QStringLiteral("Please enter a valid 10-digit mobile number.");
    return QString();
}

namespace {
// The spelling and order the form offers; genderChoice() returns these spellings for a match in
// any letter case.
const QStringList kGenders{QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")};
}

QStringList genderChoices(const QString &stored)
{
    QStringList choices = kGenders;
    // Going through genderChoice() means a stored "female" adds no second entry, while another
    // value such as "Unknown" becomes the fourth. It also ensures that a chosen value that is not
    // empty is found in the list.
    const QString chosen = genderChoice(stored);
    if (!chosen.isEmpty() && !choices.contains(chosen))
        choices.append(chosen);
    return choices;
}

QString genderChoice(const QString &stored)
{
    const QString trimmed = stored.trimmed();
    for (const QString &gender : kGenders)
        if (trimmed.compare(gender, Qt::CaseInsensitive) == 0)
            return gender;
    return stored;
}

// Here ageText is the text typed in the form and hides the function of that name. The patient is
// needed only to see whether an age or address was there before.
EditCheck checkEdit(const PatientItem &patient, const QString &name, const QString &ageText, const QString &gender,
                    const QString &phone, const QString &email, const QString &address)
{
    EditCheck check;
    if (name.trimmed().isEmpty())
        check.nameError = QStringLiteral("Patient name is required");
    const QString age = ageText.trimmed();
    // An optional sign and digits only, so "35.5" stays unread. A run of digits too long for
    // qint64 passes the pattern but leaves ageRead false, and is also reported as invalid.
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?\\d+$"));
    bool ageRead = false;
    const qint64 ageValue = wholeNumber.match(age).hasMatch() ? age.toLongLong(&ageRead) : 0;
    if (age.isEmpty() && patient.age)
        check.ageError = QStringLiteral("Required");
    else if (!age.isEmpty() && (!ageRead || ageValue < 0 || ageValue > 150))
        check.ageError = QStringLiteral("Invalid");
    if (phone.trimmed().isEmpty())
        check.phoneError = QStringLiteral("Phone number is required");
    if (gender.trimmed().isEmpty())
        check.genderError = QStringLiteral("Choose a gender");
    // Returning only after all four checks lets the form show every error at once; changes stays
    // none.
    if (!check.nameError.isEmpty() || !check.ageError.isEmpty() || !check.phoneError.isEmpty()
        || !check.genderError.isEmpty())
        return check;

    PatientChanges changes;
    changes.name = name.trimmed();
    // The range was checked above, so a read age is within 0 to 150 here; an empty one leaves the
    // field out.
    if (ageRead)
        changes.age = ageValue;
    // Sent as chosen, without trimming, so a stored value outside the three offered goes back
    // unaltered.
    changes.gender = gender;
    changes.phone = phone.trimmed();
    if (const QString mail = email.trimmed(); !mail.isEmpty())
        changes.email = mail;
    // An address cleared by the user goes out as empty text when the patient had one; otherwise
    // the old address would just be left out of the change and the clearing lost.
    if (const QString typed = address.trimmed(); !typed.isEmpty() || patient.address)
        changes.address = typed;
    check.changes = changes;
    return check;
}

// The texts are matched to their fields by position: success, failure, then no answer. The last
// must not claim either result, since the write may have gone through.
OutcomeWords updateWords()
{
    return {QStringLiteral("Patient record updated successfully!"), QStringLiteral("Failed to update patient"),
            QStringLiteral("No answer came: the patient record may have been updated. The directory is reloaded; "
                           "check it before saving again.")};
}

OutcomeWords deleteWords()
{
    return {QStringLiteral("Patient record deleted successfully."), QStringLiteral("Failed to delete patient record."),
            QStringLiteral("No answer came: the patient record may have been deleted. The directory is reloaded.")};
}

} // namespace PatientRules
