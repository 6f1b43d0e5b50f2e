/*
 * Holds the settings form as editable texts, one per field, with the state of each picture beside
 * them. from() fills it from the settings, problem() and firstProblem() check what was typed, and
 * pick() and remove() record picture changes. The result leaves either as a JSON body from
 * toBody() or as a draft from toDraft(), which reuses toBody() for its picture entries. Figures
 * remain text until number() reads them, with a default for text it cannot use.
 */
#include "models/LabSettingsForm.h"

#include <cmath>

namespace {
// Indexed by Field, so the order must match the enumerators; a field added or moved there needs
// the same change here.
const char *const keys[LabSettingsForm::fieldCount] = {
    "name", "owner_name", "technician_name", "email", "phone", "address", "city", "state",
    "report_header_height", "report_footer_height", "report_letterhead_top_margin", "report_letterhead_bottom_margin",
    "header_text", "footer_text", "default_tax", "max_discount_percentage",
    "notification_report_ready", "notification_payment_receipt"};

// Stands in when a figure's text cannot be read. These values match the texts the constructor
// sets, so change both together.
double defaultOf(LabSettingsForm::Field field)
{
    switch (field) {
    case LabSettingsForm::headerHeight:
    case LabSettingsForm::topMargin:
        return 100;
    case LabSettingsForm::footerHeight:
        return 75;
    case LabSettingsForm::bottomMargin:
        return 60;
    case LabSettingsForm::discount:
        return 20;
    default:
        return 0;
    }
}

// Halves round away from zero, so 72.5 reads "73"; the 'f' format keeps large values out of
// exponent notation.
QString wholeNumber(double value) { return QString::number(std::round(value), 'f', 0); }
} // namespace

LabSettingsForm::LabSettingsForm()
{
    texts[headerHeight] = QStringLiteral("100");
    texts[footerHeight] = QStringLiteral("75");
    texts[topMargin] = QStringLiteral("100");
    texts[bottomMargin] = QStringLiteral("60");
    texts[tax] = QStringLiteral("0");
    texts[discount] = QStringLiteral("20");
}

QString LabSettingsForm::builtInReportReady()
{
    return QStringLiteral("Dear {patient_name}, your diagnostic report for booking {booking_no} is now ready.");
}

QString LabSettingsForm::builtInPaymentReceipt()
{
    return QStringLiteral("Dear {patient_name}, payment of INR {amount} received against Invoice {invoice_no}. Thank you.");
}

// Margins and heights are shown as whole numbers, so 72.4 becomes "72" and that is what a later
// save sends; tax and discount keep two decimals.
LabSettingsForm LabSettingsForm::from(const LabSettingsModel &s)
{
    LabSettingsForm form;
    form.texts[name] = s.name;
    form.texts[ownerName] = s.ownerName.value_or(QString());
    form.texts[technicianName] = s.technicianName.value_or(QString());
    form.texts[email] = s.email;
    form.texts[phone] = s.phone;
    form.texts[address] = s.address.value_or(QString());
    form.texts[city] = s.city.value_or(QString());
    form.texts[state] = s.state.value_or(QString());
    form.texts[headerHeight] = wholeNumber(s.reportHeaderHeight);
    form.texts[footerHeight] = wholeNumber(s.reportFooterHeight);
    form.texts[topMargin] = wholeNumber(s.reportLetterheadTopMargin);
    form.texts[bottomMargin] = wholeNumber(s.reportLetterheadBottomMargin);
    form.texts[headerText] = s.headerText.value_or(QString());
    form.texts[footerText] = s.footerText.value_or(QString());
    form.texts[tax] = QString::number(s.defaultTax, 'f', 2);
    form.texts[discount] = QString::number(s.maxDiscountPercentage, 'f', 2);
    // The built-in wording appears only when the settings hold no template; a stored empty one
    // stays empty.
    form.texts[reportReadyTemplate] = s.notificationReportReady.value_or(builtInReportReady());
    form.texts[paymentReceiptTemplate] = s.notificationPaymentReceipt.value_or(builtInPaymentReceipt());
    // Only the stored picture is filled in. Without a later pick() or remove(), the picture adds
    // nothing to the body.
    form.pictures[logo].stored = s.logo;
    form.pictures[favicon].stored = s.favicon;
    form.pictures[headerBanner].stored = s.reportHeaderImage;
    form.pictures[footerBanner].stored = s.reportFooterImage;
    form.pictures[signatureStamp].stored = s.signatureStamp;
    form.pictures[technicianSignature].stored = s.technicianSignature;
    return form;
}

QString LabSettingsForm::key(Field field) { return QString::fromLatin1(keys[field]); }

// Compares positions in the enum, so the fields of one tab must stay together and in tab order.
// For example, headerText comes after state but not after footerText, which gives tab 1.
int LabSettingsForm::tabOf(Field field)
{
    if (field <= state)
        return 0;
    if (field <= footerText)
        return 1;
    if (field <= discount)
        return 2;
    return 3;
}

bool LabSettingsForm::isNumber(Field field)
{
    return field == headerHeight || field == footerHeight || field == topMargin || field == bottomMargin || field == tax
           || field == discount;
}

// Checks the trimmed text, so spaces alone count as empty. Figures are not reported here: number()
// replaces an unreadable one with its default.
std::optional<QString> LabSettingsForm::problem(Field field) const
{
    const QString text = texts[field].trimmed();
    const bool required = field == name || field == email || field == phone;
    if (required && text.isEmpty())
        return QStringLiteral("This field is required");
    if (field == email && !text.isEmpty() && (!text.contains(QLatin1Char('@')) || !text.contains(QLatin1Char('.'))))
        return QStringLiteral("Enter a valid email address");
    return std::nullopt;
}

std::optional<LabSettingsForm::Field> LabSettingsForm::firstProblem() const
{
    // Goes in Field order, so with both name and phone empty the answer is name.
    for (int f = 0; f < fieldCount; ++f)
        if (problem(Field(f)))
            return Field(f);
    return std::nullopt;
}

double LabSettingsForm::number(Field field) const
{
    bool ok = false;
    const double value = texts[field].trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : defaultOf(field);
}

// Every field is written, changed or not, with an empty text sent as an empty string. Pictures are
// written only when picked or removed.
QJsonObject LabSettingsForm::toBody() const
{
    QJsonObject body;
    for (int f = 0; f < fieldCount; ++f) {
        const Field field = Field(f);
        if (isNumber(field))
            body.insert(key(field), number(field));
        else
            body.insert(key(field), texts[field].trimmed());
    }
    // In the order of the Picture enumerators, since the loop uses one index for both.
    const char *const pictureKeys[pictureCount] = {"logo", "favicon", "report_header_image", "report_footer_image",
                                                   "signature_stamp", "technician_signature"};
    for (int p = 0; p < pictureCount; ++p) {
        const PictureState &picture = pictures[p];
        const QString pictureKey = QString::fromLatin1(pictureKeys[p]);
        // A new picture goes under its own key and needs no removal entries.
        if (picture.picked) {
            body.insert(pictureKey, *picture.picked);
            continue;
        }
        if (!picture.removed)
            continue;
        // Removal is written differently by picture. The two banners send a remove flag and an
        // empty "_url" entry but not their own key, the technician's signature sends its own key
        // empty plus a flag, and the rest send just the empty key.
        switch (Picture(p)) {
        case headerBanner:
            body.insert(QStringLiteral("remove_report_header_image"), QStringLiteral("1"));
            body.insert(QStringLiteral("report_header_image_url"), QString());
            break;
        case footerBanner:
            body.insert(QStringLiteral("remove_report_footer_image"), QStringLiteral("1"));
            body.insert(QStringLiteral("report_footer_image_url"), QString());
            break;
        case technicianSignature:
            body.insert(pictureKey, QString());
            body.insert(QStringLiteral("remove_technician_signature"), QStringLiteral("1"));
            break;
        default:
            body.insert(pictureKey, QString());
            break;
        }
    }
    return body;
}

// pick() and remove() each undo the other, so the last call decides what is sent. Neither touches
// the stored picture.
void LabSettingsForm::pick(Picture picture, const QString &dataUrl)
{
    pictures[picture].picked = dataUrl;
    pictures[picture].removed = false;
}

void LabSettingsForm::remove(Picture picture)
{
    pictures[picture].picked.reset();
    pictures[picture].removed = true;
}

LabSettingsDraft LabSettingsForm::toDraft() const
{
    LabSettingsDraft draft;
    // Most texts are passed as typed because LabSettingsDraft::toBody() trims them; it leaves the
    // two templates alone, so those are trimmed here. All of these values are set, even when
    // empty, so the draft sends the whole form.
    draft.name = texts[name];
    draft.ownerName = texts[ownerName];
    draft.technicianName = texts[technicianName];
    draft.email = texts[email];
    draft.phone = texts[phone];
    draft.address = texts[address];
    draft.city = texts[city];
    draft.state = texts[state];
    draft.headerText = texts[headerText];
    draft.footerText = texts[footerText];
    // Unreadable figures have already become their defaults here, so the draft receives finite
    // numbers.
    draft.reportHeaderHeight = number(headerHeight);
    draft.reportFooterHeight = number(footerHeight);
    draft.reportLetterheadTopMargin = number(topMargin);
    draft.reportLetterheadBottomMargin = number(bottomMargin);
    draft.defaultTax = number(tax);
    draft.maxDiscountPercentage = number(discount);
    // Templates go trimmed, as every text of the form does.
    draft.notificationReportReady = texts[reportReadyTemplate].trimmed();
    draft.notificationPaymentReceipt = texts[paymentReceiptTemplate].trimmed();
    // The picture entries are what remains of the full body once every field key is taken out,
    // which keeps the removal rules in one place. A picture entry must therefore not share a key
    // with a field, or it would be dropped here.
    QJsonObject body = toBody();
    for (int f = 0; f < fieldCount; ++f)
        body.remove(key(Field(f)));
    draft.pictures = body;
    return draft;
}
