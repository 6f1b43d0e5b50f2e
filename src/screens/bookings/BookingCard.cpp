/*
 * Lays out one booking's card with blank labels in the constructor and pours a BookingModel into
 * them in setBooking, which can run again for another booking. Pill words, tones and amounts come
 * from BookingsTableModel and the actions from RowActions, so the card itself arranges and copies.
 * The payment badge reads m_row at the click, and the action buttons are given a function that
 * reads it, so a refill needs no new connections. The tag block is the one part whose size depends
 * on the data: it is deleted and rebuilt when the samples or tests differ from those held in
 * m_booking.
 */
#include "screens/bookings/BookingCard.h"

#include "config/AppTheme.h"
#include "models/BookingsTableModel.h"
#include "models/GivenText.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/StatusPill.h"
#include "widgets/list/ChipFlow.h"
#include "widgets/list/RowActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts a small icon in front of `content`, which takes the spare width. The returned line owns the
// content from then on, whatever parent it was made with, so deleting the line deletes the content
// too.
QWidget *iconLine(const QString &icon, const QColor &color, QWidget *content, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    row->addWidget(Icons::label(icon, color, 13, line));
    content->setParent(line);
    row->addWidget(content, 1);
    return line;
}

// Makes a chip of an icon and a text. The text's object name is the chip's with "Text" added:
// sampleChip holds sampleChipText, testTag holds testTagText, so changing the name at a call
// changes both. The value is also the accessible name, since a plain frame has no text of its own
// to offer.
QWidget *tag(const QString &icon, const QString &value, const QString &objectName, QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(objectName);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    row->addWidget(Icons::label(icon, AppTheme::accentInk, 13, chip));
    auto *label = new QLabel(value, chip);
    label->setObjectName(objectName + QStringLiteral("Text"));
    label->setFont(AppTheme::font(11, QFont::DemiBold));
    row->addWidget(label);
    chip->setAccessibleName(value);
    return chip;
}

} // namespace

// The payment badge's click handler keeps `actions` by reference, so that object has to outlive
// the card. Until the first setBooking the labels are blank and m_row is invalid.
BookingCard::BookingCard(const RowActions &actions, QWidget *parent) : QFrame(parent)
{
    // Reads m_row at each call instead of fixing a row here, so a button that asks for its row
    // gets the one setBooking stored last.
    const auto row = [this] { return QModelIndex(m_row); };
    setObjectName(QStringLiteral("bookingCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);

    // Number and statuses.
    auto *top = new QHBoxLayout();
    column->addLayout(top);
    top->setSpacing(8);
    m_number = new QLabel(this);
    m_number->setObjectName(QStringLiteral("bookingNo"));
    m_number->setFont(AppTheme::font(12, QFont::Bold));
    top->addWidget(m_number);
    m_payment = new QPushButton(this);
    m_payment->setObjectName(QStringLiteral("paymentBadge"));
    m_payment->setToolTip(QStringLiteral("Update Payment"));
    m_payment->setCursor(Qt::PointingHandCursor);
    m_payment->setFont(AppTheme::font(10, QFont::ExtraBold));
    // Looked up once and kept by the handler as a number, so the actions have to keep their
    // positions for as long as the card lives.
    const int paymentAction = actions.indexOf(payment);
    connect(m_payment, &QPushButton::clicked, this, [this, &actions, paymentAction] { actions.trigger(paymentAction, m_row); });
    top->addWidget(m_payment);
    // The stretch sits between the two badges: number and payment stay on the left, the report
    // status goes to the right edge.
    top->addStretch(1);
    m_report = new QLabel(this);
    m_report->setObjectName(QStringLiteral("reportBadge"));
    m_report->setFont(AppTheme::font(10, QFont::ExtraBold));
    top->addWidget(m_report);

    m_time = AppStyle::label(QString(), AppTheme::TextRole::caption, this, LabelLook(11.5));
    m_time->setObjectName(QStringLiteral("bookingTime"));
    column->addWidget(iconLine(QStringLiteral("schedule"), AppTheme::muted, m_time, this));
    column->addWidget(AppStyle::rule(this));

    // Patient, doctor and amounts.
    auto *people = new QHBoxLayout();
    column->addLayout(people);
    people->setSpacing(10);
    m_avatar = new QLabel(this);
    m_avatar->setObjectName(QStringLiteral("bookingAvatar"));
    m_avatar->setFixedSize(38, 38);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setFont(AppTheme::font(15, QFont::ExtraBold));
    people->addWidget(m_avatar, 0, Qt::AlignTop);
    auto *who = new QVBoxLayout();
    // Stretch 1 gives the spare width to the name, phone and doctor; the avatar and the amounts
    // beside them get none of it.
    people->addLayout(who, 1);
    who->setSpacing(2);
    m_name = new ElidedLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("patientName"));
    m_name->setFont(AppTheme::font(14, QFont::Bold));
    m_name->setColor(AppTheme::ink);
    who->addWidget(m_name);
    m_phone = new ElidedLabel(QString(), this);
    m_phone->setObjectName(QStringLiteral("patientPhone"));
    m_phone->setFont(AppTheme::font(12, QFont::Normal));
    m_phone->setColor(AppTheme::muted);
    // The label moves under the line widget here. m_phone stays valid because the line is itself a
    // child of the card.
    who->addWidget(iconLine(QStringLiteral("call"), AppTheme::muted, m_phone, this));
    m_doctor = new ElidedLabel(QString(), this);
    m_doctor->setObjectName(QStringLiteral("doctorName"));
    QFont italic = AppTheme::font(12, QFont::Normal);
    italic.setItalic(true);
    m_doctor->setFont(italic);
    m_doctor->setColor(AppTheme::inkSecondary);
    who->addWidget(m_doctor);
    auto *money = new QVBoxLayout();
    people->addLayout(money);
    money->setSpacing(2);
    m_net = AppStyle::label(QString(), AppTheme::TextRole::title, this, LabelLook(15, QFont::ExtraBold));
    m_net->setObjectName(QStringLiteral("netAmount"));
    m_net->setAlignment(Qt::AlignRight);
    money->addWidget(m_net);
    m_due = AppStyle::label(QString(), AppTheme::TextRole::caption, this, LabelLook(12, QFont::Bold));
    m_due->setObjectName(QStringLiteral("dueAmount"));
    m_due->setAlignment(Qt::AlignRight);
    money->addWidget(m_due);
    // Keeps both amounts at the top when the texts beside them are taller.
    money->addStretch(1);

    // The sample tags and the ordered tests: their number changes with the booking, so they
    // are made again with it.
    m_tagColumn = new QVBoxLayout();
    m_tagColumn->setContentsMargins(0, 0, 0, 0);
    m_tagColumn->setSpacing(8);
    column->addLayout(m_tagColumn);

    column->addWidget(AppStyle::rule(this));
    auto *buttons = new ChipFlow(6, 6, this);
    buttons->setObjectName(QStringLiteral("cardActions"));
    column->addWidget(buttons);
    // The card's own words, shorter than the table's tooltips.
    const QList<std::pair<Button, QString>> words{{view, QStringLiteral("View")},         {report, QStringLiteral("Report PDF")},
                                                  {invoice, QStringLiteral("Invoice")},   {payment, QStringLiteral("Payment")},
                                                  {whatsapp, QStringLiteral("WhatsApp")}, {email, QStringLiteral("Email")}};
    // The order of `words` is the order of the buttons on the card. Each action is found by its
    // id, so the row actions may stand in another order.
    for (const auto &[which, label] : words) {
        QPushButton *button = actions.makeButton(actions.indexOf(which), buttons, row);
        // An action without a button is skipped before anything is set on it, and m_buttons stays
        // free of null pointers for the describe call in setBooking.
        if (!button)
            continue;
        button->setText(label);
        button->setAccessibleName(label);
        button->setFont(AppTheme::font(12, QFont::Bold));
        AppStyle::setStyleProperty(button, "variant", which == payment ? QStringLiteral("primary") : QStringLiteral("rowAction"));
        // The filled and the outlined look pad differently: one height keeps the row on one
        // top and one baseline.
        button->setFixedHeight(actionHeight);
        buttons->addChip(button);
        m_buttons << button;
    }
}

// Fills the fixed labels on each call, then returns early if the tags on show already fit the
// booking, which spares deleting and laying out the chips on a reload that changed nothing in
// them.
void BookingCard::setBooking(const BookingModel &booking, const QModelIndex &row)
{
    // A persistent index follows its row when the model inserts, removes or moves others, and
    // turns invalid when the row itself goes or the model is reset. It has to be set again after
    // such a reload.
    m_row = row;
    // Has to be worked out before m_booking is overwritten, or the booking would be compared with
    // itself. Without m_tags nothing has been built yet, so the first call always builds, even for
    // a booking with no samples and no tests.
    const bool sameTags = m_tags && booking.samples == m_booking.samples && booking.tests == m_booking.tests;
    m_booking = booking;
    const QString rowName = BookingsTableModel::rowName(booking);
    setAccessibleName(rowName);
    m_number->setText(GivenText::orDashes(booking.bookingNo));
    // The locals `payment` and `report` hide the Button values of the same names for the rest of
    // this method.
    const auto payment = BookingsTableModel::paymentPill(booking);
    m_payment->setText(payment.word);
    m_payment->setAccessibleName(QStringLiteral("Payment ") + payment.word);
    AppStyle::setStyleProperty(m_payment, "bookingPill", StatusPill::toneName(payment.tone));
    const auto report = BookingsTableModel::reportPill(booking.reportStatus);
    m_report->setText(report.word);
    AppStyle::setStyleProperty(m_report, "bookingPill", StatusPill::toneName(report.tone));
    m_time->setText(BookingsTableModel::createdText(booking.createdAt));
    m_avatar->setText(BookingsTableModel::initialOf(booking.patientName));
    m_name->setText(GivenText::orDashes(booking.patientName));
    // A phone of blanks counts as missing: "  " shows the notice, while any other value is shown
    // as it was recorded, untrimmed.
    m_phone->setText(booking.patientPhone.trimmed().isEmpty() ? QStringLiteral("No phone recorded") : booking.patientPhone);
    m_doctor->setText(GivenText::doctorLine(booking.doctorName));
    m_net->setText(BookingsTableModel::netText(booking));
    m_due->setText(BookingsTableModel::dueText(booking));
    // A due that could not be read keeps the quiet caption colour: neither owed nor paid.
    AppStyle::setStyleProperty(m_due, "bookingDue",
                               !booking.dueAmount.known() ? QString() : StatusPill::toneName(BookingsTableModel::dueTone(booking)));
    // Belongs before the early return: the buttons must name the new booking even when its tags
    // are the same as the last one's.
    RowActions::describe(m_buttons, rowName);
    if (sameTags)
        return;

    // Deleting the widget takes it out of m_tagColumn along with its chips, so the column holds
    // one block at a time. On the first call the pointer is null and the delete does nothing.
    delete m_tags;
    m_tags = new QWidget(this);
    m_tagColumn->addWidget(m_tags);
    auto *tagsColumn = new QVBoxLayout(m_tags);
    tagsColumn->setContentsMargins(0, 0, 0, 0);
    tagsColumn->setSpacing(8);
    if (!booking.samples.isEmpty()) {
        auto *samples = new ChipFlow(6, 4, m_tags);
        samples->setObjectName(QStringLiteral("sampleTags"));
        tagsColumn->addWidget(samples);
        // One chip to a sample: type "Serum" with barcode "1001" reads "Serum: 1001".
        for (const BookingSampleModel &sample : booking.samples)
            samples->addChip(tag(QStringLiteral("barcode"), GivenText::orDashes(sample.sampleTypeName) + QStringLiteral(": ") + sample.barcode,
                                 QStringLiteral("sampleChip"), samples));
    }
    if (!booking.tests.isEmpty()) {
        auto *box = new QFrame(m_tags);
        box->setObjectName(QStringLiteral("orderedTestsBox"));
        tagsColumn->addWidget(box);
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(10, 8, 10, 8);
        boxColumn->setSpacing(6);
        // The number is that of booking.tests, so three entries give "ORDERED TESTS (3)"; the
        // chips below come from testTags, which also tells groups from single tests for the icon.
        auto *heading = AppStyle::label(QStringLiteral("ORDERED TESTS (%1)").arg(booking.tests.size()), AppTheme::TextRole::caption, box, LabelLook(10.5, QFont::ExtraBold));
        heading->setObjectName(QStringLiteral("orderedTestsHeading"));
        boxColumn->addWidget(iconLine(QStringLiteral("science"), AppTheme::muted, heading, box));
        auto *tags = new ChipFlow(6, 4, box);
        tags->setObjectName(QStringLiteral("testTags"));
        boxColumn->addWidget(tags);
        for (const auto &t : BookingsTableModel::testTags(booking))
            tags->addChip(tag(t.group ? QStringLiteral("category") : QStringLiteral("labs"), t.text, QStringLiteral("testTag"), tags));
    }
    // With neither samples nor tests the empty block is hidden, so the layout leaves no gap for it
    // above the rule.
    m_tags->setVisible(!booking.samples.isEmpty() || !booking.tests.isEmpty());
}
