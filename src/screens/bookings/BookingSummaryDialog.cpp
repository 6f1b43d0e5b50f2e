#include "screens/bookings/BookingSummaryDialog.h"

#include "config/AppTheme.h"
#include "models/BookingsTableModel.h"
#include "models/GivenText.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/StandardDialog.h"
#include "widgets/StatusPill.h"
#include "widgets/list/ChipFlow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One number for both kinds of button: the fixed height of the text buttons and the size given to
// the round ones. A 20 px icon in 36 px leaves 8 px on each side.
constexpr int actionHeight = 36;

// The frame gets its look through the "surface" style property and comes without a layout. Each
// caller installs its own, with the margins that section needs.
QFrame *box(QWidget *parent, const QString &objectName)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    AppStyle::setStyleProperty(frame, "surface", QStringLiteral("summaryBox"));
    return frame;
}

// The object name serves twice: "sampleChip" names the frame, and "sampleChipText" the label
// inside it. Chips of one kind share these names, so a lookup by name can match several. An empty
// icon name leaves the icon out altogether instead of reserving room for it, as the test chips do.
QWidget *summaryChip(const QString &icon, const QString &value, const QString &objectName, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(objectName);
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    if (!icon.isEmpty())
        row->addWidget(Icons::label(icon, AppTheme::accentInk, 13, frame));
    auto *label = new QLabel(value, frame);
    label->setObjectName(objectName + QStringLiteral("Text"));
    label->setFont(AppTheme::font(11.5, QFont::DemiBold));
    row->addWidget(label);
    // The frame has no text of its own, so the value is repeated as the name a screen reader can
    // announce.
    frame->setAccessibleName(value);
    return frame;
}

} // namespace

namespace BookingSummaryDialog {

// The body is created without a parent and passed on in options.body at the end. Sections are
// added in the order they are shown, so moving a block here moves it on screen.
ModalOverlay *open(QWidget *context, const BookingModel &booking, Actions actions)
{
    auto *body = new QWidget();
    body->setObjectName(QStringLiteral("bookingSummary"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Patient.
    auto *patient = box(body, QStringLiteral("summaryPatient"));
    auto *patientRow = new QHBoxLayout(patient);
    patientRow->setContentsMargins(12, 10, 12, 10);
    patientRow->setSpacing(10);
    patientRow->addWidget(Icons::label(QStringLiteral("person"), AppTheme::primary, 28, patient), 0, Qt::AlignTop);
    auto *who = new QVBoxLayout();
    who->setSpacing(2);
    who->addWidget(AppStyle::label(GivenText::orDashes(booking.patientName), AppTheme::TextRole::title, patient, LabelLook(15, QFont::Bold).wrapping().named(QStringLiteral("summaryPatientName"))));
    // Trimming only decides whether a number is there: a phone of blanks gives "No phone
    // recorded", while a real one is shown exactly as stored.
    who->addWidget(AppStyle::label(booking.patientPhone.trimmed().isEmpty() ? QStringLiteral("No phone recorded") : booking.patientPhone, AppTheme::TextRole::caption, patient, LabelLook(12.5).wrapping().named(QStringLiteral("summaryPhone"))));
    // A blank address adds no line at all, unlike a blank phone, which is spelled out.
    if (!booking.address.trimmed().isEmpty())
        who->addWidget(AppStyle::label(booking.address, AppTheme::TextRole::caption, patient, LabelLook(12.5).wrapping().named(QStringLiteral("summaryAddress"))));
    // The stretch gives the text all the width beside the icon, which the wrapping labels break
    // their lines against.
    patientRow->addLayout(who, 1);
    column->addWidget(patient);

    // Doctor and billing, side by side.
    auto *pair = new QHBoxLayout();
    // Both boxes are added with stretch 1, so neither is favoured when the width is shared out.
    pair->setSpacing(10);
    auto *doctor = box(body, QStringLiteral("summaryDoctor"));
    auto *doctorColumn = new QVBoxLayout(doctor);
    doctorColumn->setContentsMargins(12, 10, 12, 10);
    doctorColumn->addWidget(AppStyle::label(QStringLiteral("REFERRING DOCTOR"), AppTheme::TextRole::hint, doctor, LabelLook(10.5, QFont::ExtraBold).wrapping()));
    auto *doctorLine = new QHBoxLayout();
    doctorLine->setSpacing(6);
    doctorLine->addWidget(Icons::label(QStringLiteral("medical_services"), AppTheme::accent, 16, doctor));
    // This name stays on one line and is cut when too long, where the patient's name wraps. A long
    // doctor's name therefore does not make the pair of boxes taller.
    auto *doctorName = new ElidedLabel(GivenText::doctorOrWalkIn(booking.doctorName), doctor);
    doctorName->setObjectName(QStringLiteral("summaryDoctorName"));
    doctorName->setFont(AppTheme::font(13.5, QFont::Bold));
    doctorName->setColor(AppTheme::ink);
    doctorLine->addWidget(doctorName, 1);
    doctorColumn->addLayout(doctorLine);
    // Takes up the spare height when the billing box is the taller one, for example with a due
    // line, so that the heading and name stay at the top.
    doctorColumn->addStretch(1);
    pair->addWidget(doctor, 1);

    auto *billing = box(body, QStringLiteral("summaryBilling"));
    auto *billingColumn = new QVBoxLayout(billing);
    billingColumn->setContentsMargins(12, 10, 12, 10);
    auto *billingHead = new QHBoxLayout();
    billingHead->addWidget(AppStyle::label(QStringLiteral("BILLING TOTAL"), AppTheme::TextRole::hint, billing, LabelLook(10.5, QFont::ExtraBold).wrapping()), 1);
    // The word and its tone come from the table model, so the rule for a booking's payment state
    // is not written a second time here.
    const auto pill = BookingsTableModel::paymentPill(booking);
    auto *badge = new QLabel(pill.word, billing);
    badge->setObjectName(QStringLiteral("summaryPaymentBadge"));
    badge->setFont(AppTheme::font(10, QFont::ExtraBold));
    AppStyle::setStyleProperty(badge, "bookingPill", StatusPill::toneName(pill.tone));
    billingHead->addWidget(badge);
    billingColumn->addLayout(billingHead);
    billingColumn->addWidget(AppStyle::label(BookingsTableModel::netText(booking), AppTheme::TextRole::title, billing, LabelLook(17, QFont::ExtraBold).wrapping().named(QStringLiteral("summaryNet"))));
    // Three cases: an amount that is not known shows the model's own wording, a known positive one
    // shows "Due: " in the danger role, and a known amount that is not positive adds no line. The
    // known() test has to come first, so that an unread amount is not taken for a settled one. At
    // most one label named "summaryDue" exists.
    if (!booking.dueAmount.known())
        billingColumn->addWidget(AppStyle::label(BookingsTableModel::dueText(booking), AppTheme::TextRole::caption, billing, LabelLook(12.5, QFont::Bold).wrapping().named(QStringLiteral("summaryDue"))));
    else if (booking.dueAmount.isPositive())
        billingColumn->addWidget(AppStyle::label(QStringLiteral("Due: ") + booking.dueAmount.text(), AppTheme::TextRole::danger, billing, LabelLook(12.5, QFont::Bold).wrapping().named(QStringLiteral("summaryDue"))));
    pair->addWidget(billing, 1);
    column->addLayout(pair);

    // Without tests the heading goes too. The barcodes below are treated differently: their
    // heading stays and a sentence says there are none.
    if (!booking.tests.isEmpty()) {
        column->addWidget(AppStyle::label(QStringLiteral("Ordered Diagnostic Tests"), AppTheme::TextRole::label, body, LabelLook(13.5, QFont::Bold).wrapping().named(QStringLiteral("summaryTestsHeading"))));
        auto *tests = box(body, QStringLiteral("summaryTests"));
        auto *testsColumn = new QVBoxLayout(tests);
        testsColumn->setContentsMargins(10, 8, 10, 8);
        auto *flow = new ChipFlow(6, 4, tests);
        for (const TestModel &test : booking.tests)
            flow->addChip(summaryChip(QString(), test.name, QStringLiteral("testTag"), flow));
        testsColumn->addWidget(flow);
        column->addWidget(tests);
    }

    column->addWidget(AppStyle::label(QStringLiteral("Allocated Sample Barcodes"), AppTheme::TextRole::label, body, LabelLook(13.5, QFont::Bold).wrapping()));
    if (booking.samples.isEmpty()) {
        column->addWidget(AppStyle::label(QStringLiteral("No barcode samples allocated."), AppTheme::TextRole::caption, body, LabelLook(12.5).wrapping().named(QStringLiteral("summaryNoSamples"))));
    } else {
        auto *flow = new ChipFlow(6, 4, body);
        flow->setObjectName(QStringLiteral("summarySamples"));
        // A sample of type "Serum" with barcode "S1" reads "Serum: S1". A missing type name turns
        // into dashes, so the barcode keeps its place after the colon.
        for (const BookingSampleModel &sample : booking.samples)
            flow->addChip(summaryChip(QStringLiteral("barcode"), GivenText::orDashes(sample.sampleTypeName) + QStringLiteral(": ") + sample.barcode,
                               QStringLiteral("sampleChip"), flow));
        column->addWidget(flow);
    }

    // The actions.
    column->addWidget(AppStyle::rule(body));
    auto *buttons = new ChipFlow(8, 6, body);
    buttons->setObjectName(QStringLiteral("summaryActions"));
    // Captures by reference, which holds because the lambda is only called before open() returns.
    // The click handler inside it must copy what it uses. The name ends up in the object name:
    // "report" gives "summaryAction_report".
    const auto addButton = [&](const QString &name, const QString &label, const QString &variant, bool closesFirst,
                               const Actions::Run &run) {
        auto *button = new QPushButton(label, buttons);
        button->setObjectName(QStringLiteral("summaryAction_") + name);
        button->setAccessibleName(label);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(AppTheme::font(12.5, QFont::Bold));
        AppStyle::setStyleProperty(button, "variant", variant);
        // Outlined, plain and round buttons pad differently: one height for the whole row
        // keeps one top and one baseline.
        button->setFixedHeight(actionHeight);
        // The button is also the context object, so the connection ends with it.
        QObject::connect(button, &QPushButton::clicked, button, [button, closesFirst, booking, run] {
            // Closing comes before the action, so whatever the action opens is not started on top
            // of a summary still waiting to close. The empty QVariant closes it without a result
            // value.
            if (closesFirst)
                StandardDialog::closeWith(button, QVariant());
            // Calling an empty std::function throws, so an action left unset makes a button that
            // runs nothing; with closesFirst it still closes the summary.
            if (run)
                run(booking);
        });
        buttons->addChip(button);
    };
    addButton(QStringLiteral("report"), QStringLiteral("Report PDF"), QStringLiteral("outline"), true, actions.report);
    addButton(QStringLiteral("invoice"), QStringLiteral("Invoice PDF"), QStringLiteral("outline"), true, actions.invoice);
    addButton(QStringLiteral("payment"), QStringLiteral("Payment"), QStringLiteral("link"), true, actions.payment);
    // An icon button shows no words, so the tip doubles as its accessible name. There is no
    // closesFirst here: the handler leaves the dialog alone and can run again with the same copied
    // booking.
    const auto addIcon = [&](const QString &name, const QString &icon, const QString &tip, const QColor &color, const Actions::Run &run) {
        auto *button = new QToolButton(buttons);
        button->setObjectName(QStringLiteral("summaryAction_") + name);
        button->setAccessibleName(tip);
        button->setToolTip(tip);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(Icons::icon(icon, color));
        button->setIconSize(QSize(20, 20));
        AppStyle::setRoundButton(button, actionHeight);
        QObject::connect(button, &QToolButton::clicked, button, [booking, run] {
            if (run)
                run(booking);
        });
        buttons->addChip(button);
    };
    addIcon(QStringLiteral("whatsapp"), QStringLiteral("chat"), QStringLiteral("Send WhatsApp in Background"), AppTheme::whatsApp,
            actions.whatsapp);
    addIcon(QStringLiteral("email"), QStringLiteral("mail"), QStringLiteral("Send Email in Background"), AppTheme::warningIcon,
            actions.email);
    column->addWidget(buttons);

    // Only the secondary button gets a text, "Close"; the booking's actions live in the body
    // instead of the dialog's own button row.
    StandardDialog::Options options;
    options.title = QStringLiteral("Booking & Invoice Summary (%1)").arg(GivenText::orDashes(booking.bookingNo));
    options.icon = QStringLiteral("receipt_long");
    options.body = body;
    options.secondaryActionText = QStringLiteral("Close");
    options.size = StandardDialogSize::medium;
    return StandardDialog::open(context, std::move(options));
}

} // namespace BookingSummaryDialog
