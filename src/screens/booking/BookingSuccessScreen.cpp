/*
 * Shows the result of a booking, either taken by the server or kept on this computer, and ends it
 * when the desk presses Ok. The constructor builds the labels and chooses a notice from the
 * booking number; refresh() then fills in the words and amounts, and runs again on
 * BookingProvider::changed. For a local number it looks up the provider's queued booking, so an
 * open page can turn from saved to done. Amounts handed in by the caller win over the provider's,
 * while the patient and visit type are read from the provider at each refresh.
 */
#include "screens/booking/BookingSuccessScreen.h"

#include "frame/Router.h"
#include "providers/BookingProvider.h"
#include "screens/booking/BookingUi.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr int kMaxWidth = 550;

// Appends a caption and value row and returns the value label, still empty, for the caller to
// fill. `object` becomes the value label's object name. `rowOut` and `captionOut` are for callers
// that later hide the row or reword its caption.
QLabel *infoRow(QVBoxLayout *rows, const QString &label, const QString &object, QWidget *parent, QWidget **rowOut = nullptr,
                QLabel **captionOut = nullptr)
{
    // The divider goes in before its row, so the first row has none and a later row's divider sits
    // at the index just below its own. refresh() relies on this to find the discount row's
    // divider.
    if (rows->count() > 0) {
        auto *line = new QFrame(parent);
        line->setObjectName(QStringLiteral("successDivider"));
        line->setFixedHeight(1);
        rows->addWidget(line);
    }
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 6, 0, 6);
    QLabel *caption = BookingUi::text(label, AppTheme::TextRole::caption, row);
    layout->addWidget(caption);
    layout->addStretch(1);
    QLabel *value = BookingUi::text(QString(), AppTheme::TextRole::body, row);
    value->setObjectName(object);
    // BookingUi::text() turns wrapping on; a value here stays on one line at the right edge.
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(value);
    rows->addWidget(row);
    if (rowOut)
        *rowOut = row;
    if (captionOut)
        *captionOut = caption;
    return value;
}
} // namespace

// The booking number decides the shape of the page. An empty one gets the number-not-given notice,
// one with the offline prefix gets m_offlineNotice, and any other is shown as it is, without a
// notice.
BookingSuccessScreen::BookingSuccessScreen(BookingProvider &booking, const QString &bookingNo, std::optional<Money> subtotal,
                                           std::optional<Money> discount, std::optional<Money> paidAmount, QWidget *parent)
    : QWidget(parent), m_booking(booking), m_bookingNo(bookingNo), m_subtotal(subtotal), m_discount(discount), m_paid(paidAmount)
{
    setObjectName(QStringLiteral("bookingSuccessScreen"));
    setAccessibleName(tr("Booking Done"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("successPage"));
    scroll->setWidget(page);
    auto *centring = new QHBoxLayout(page);
    auto *content = new QWidget(page);
    content->setMaximumWidth(kMaxWidth);
    content->setMinimumWidth(320);
    // The stretches 1, 10 and 1 share the width until the content reaches its limit. Leaving out
    // margins and spacing, a 600 pixel page gives the content 500 and each side 50; at 1200 its
    // share would be 1000, so it stops at 550 and the sides take the rest.
    centring->addStretch(1);
    centring->addWidget(content, 10);
    centring->addStretch(1);

    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(14);
    column->addStretch(1);
    m_badge = new QLabel(content);
    m_badge->setObjectName(QStringLiteral("successBadge"));
    m_badge->setFixedSize(120, 120);
    m_badge->setAlignment(Qt::AlignCenter);
    column->addWidget(m_badge, 0, Qt::AlignHCenter);
    m_title = BookingUi::text(QString(), AppTheme::TextRole::display, content);
    m_title->setObjectName(QStringLiteral("successTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    m_line = BookingUi::text(QString(), AppTheme::TextRole::body, content);
    m_line->setObjectName(QStringLiteral("successLine"));
    m_line->setAlignment(Qt::AlignCenter);
    m_line->setWordWrap(true);
    column->addWidget(m_line);

    if (bookingNo.isEmpty()) {
        QLabel *notice = BookingUi::text(numberNotGivenNotice(), AppTheme::TextRole::caption, content);
        notice->setObjectName(QStringLiteral("numberNotGivenNotice"));
        notice->setAlignment(Qt::AlignCenter);
        notice->setWordWrap(true);
        column->addWidget(notice);
    } else if (isOfflineNumber(bookingNo)) {
        // The provider may hold a different booking or none, so the local number must match before
        // its reason is taken. Otherwise m_waiting keeps its default, unreachable.
        if (const auto &queued = m_booking.queuedBooking(); queued && queued->offlineNo == bookingNo)
            m_waiting = queued->reason;
        // Made only for a local number. refresh() takes a null m_offlineNotice to mean that this
        // booking does not wait here.
        m_offlineNotice = BookingUi::text(QString(), AppTheme::TextRole::warning, content);
        m_offlineNotice->setObjectName(QStringLiteral("offlineNotice"));
        m_offlineNotice->setAlignment(Qt::AlignCenter);
        m_offlineNotice->setWordWrap(true);
        column->addWidget(m_offlineNotice);
    }

    auto *card = new QFrame(content);
    card->setObjectName(QStringLiteral("bookingCard"));
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(18, 10, 18, 10);
    rows->setSpacing(0);
    m_number = infoRow(rows, tr("Booking No"), QStringLiteral("successBookingNo"), card, nullptr, &m_numberCaption);
    m_numberCaption->setObjectName(QStringLiteral("successBookingNoLabel"));
    m_numberCaption->setWordWrap(false);
    // refresh() leaves the number row alone when the booking number is empty, so its text and role
    // are settled here.
    if (bookingNo.isEmpty()) {
        m_number->setText(numberNotGivenText());
        AppStyle::setTextRole(m_number, AppTheme::TextRole::caption);
    } else {
        m_number->setText(bookingNo);
        m_number->setFont(AppTheme::font(15, QFont::ExtraBold));
        AppStyle::setStyleProperty(m_number, "tone", QStringLiteral("accent"));
    }
    m_patient = infoRow(rows, tr("Patient Name"), QStringLiteral("successPatient"), card);
    m_sample = infoRow(rows, tr("Sample Type"), QStringLiteral("successSampleType"), card);
    m_subtotalValue = infoRow(rows, tr("Subtotal"), QStringLiteral("successSubtotal"), card);
    m_discountValue = infoRow(rows, tr("Discount"), QStringLiteral("successDiscount"), card, &m_discountRow);
    m_discountValue->setFont(AppTheme::font(14, QFont::Bold));
    AppStyle::setStyleProperty(m_discountValue, "tone", QStringLiteral("success"));
    m_paidValue = infoRow(rows, tr("Total Paid"), QStringLiteral("successPaid"), card);
    m_paidValue->setFont(AppTheme::font(15, QFont::Bold));
    column->addWidget(card);

    auto *ok = new CustomButton(tr("Ok"), content);
    ok->setObjectName(QStringLiteral("successOk"));
    ok->setAccessibleName(tr("Ok"));
    ok->setButtonHeight(54);
    connect(ok, &CustomButton::clicked, this, &BookingSuccessScreen::finish);
    column->addWidget(ok);
    column->addStretch(1);
    // Focus given to the screen lands on Ok, so the page can be closed from the keyboard.
    setFocusProxy(ok);

    connect(&m_booking, &BookingProvider::changed, this, &BookingSuccessScreen::refresh);
    // Comes after all the rows are made, since refresh() uses their labels without a null check.
    // It also gives the title, line and badge their first content.
    refresh();
}

// Unreachable leaves the switch and takes the text after it. The late and serverError texts both
// warn against booking again, as the kept booking is still to be settled.
QString BookingSuccessScreen::waitingText(BookingOutcome::Waiting reason)
{
    switch (reason) {
    case BookingOutcome::Waiting::late:
        return QStringLiteral("The server did not answer in time. The booking is kept on this computer and will be "
                              "confirmed with the server's booking number; do not book it again.");
    case BookingOutcome::Waiting::serverError:
        return QStringLiteral("The server answered with an error. The booking is kept on this computer and will be "
                              "sent again; do not book it again.");
    case BookingOutcome::Waiting::signedOut:
        return BookingProvider::kKeptUntilSignIn;
    case BookingOutcome::Waiting::unreachable:
        break;
    }
    return QStringLiteral("The server could not be reached: the booking is saved on this computer and will be sent "
                          "when the connection returns.");
}

void BookingSuccessScreen::refresh()
{
    // A booking kept on this computer is not booked until the server confirms it: till
    // then the page says where it is, and its number is only a reference of this computer.
    bool waiting = false;
    if (m_offlineNotice) {
        // This screen's booking, while it waits on this computer and once the server settled it.
        const auto &queued = m_booking.queuedBooking();
        // The queued booking counts only if it carries this screen's local number; another
        // booking's confirmation must not change this page.
        const bool ours = queued && queued->offlineNo == m_bookingNo;
        const bool confirmed = ours && queued->made;
        waiting = !confirmed;
        // The number is set before the block below, which compares this text with
        // numberNotGivenText() to choose the colour. A booking confirmed without a number
        // therefore gets no accent.
        if (!confirmed) {
            m_number->setText(m_bookingNo);
        } else if (queued->madeAs.isEmpty()) {
            m_number->setText(numberNotGivenText());
            AppStyle::setTextRole(m_number, AppTheme::TextRole::caption);
        } else {
            m_number->setText(queued->madeAs);
        }
        // The reason comes from m_waiting, not from the queued booking, which may be gone by now.
        m_offlineNotice->setText(confirmed ? confirmedText() : waitingText(m_waiting));
        AppStyle::setTextRole(m_offlineNotice, confirmed ? AppTheme::TextRole::success : AppTheme::TextRole::warning);
    }
    // The heading, badge and number colour are redone only when the waiting state changes.
    // m_shownWaiting starts false, so a booking that never waited would look already shown; the
    // empty title makes the first pass run anyway.
    if (waiting != m_shownWaiting || m_title->text().isEmpty()) {
        m_shownWaiting = waiting;
        m_title->setText(waiting ? savedTitle() : tr("Booking Done"));
        m_line->setText(waiting ? savedLine() : tr("Your test has been booked\nsuccessfully!"));
        m_numberCaption->setText(waiting ? localReferenceLabel() : tr("Booking No"));
        // A local reference is not the server's number: it is not shown in its colour.
        if (!m_bookingNo.isEmpty())
            AppStyle::setStyleProperty(m_number, "tone",
                                       waiting || m_number->text() == numberNotGivenText() ? QString() : QStringLiteral("accent"));
        m_badge->setPixmap(waiting ? Icons::icon(QStringLiteral("cloud_upload"), AppTheme::warningIcon).pixmap(56, 56)
                                   : Icons::icon(QStringLiteral("event_note"), AppTheme::success).pixmap(56, 56));
        AppStyle::setStyleProperty(m_badge, "waiting", waiting);
        setAccessibleName(m_title->text());
    }
    m_patient->setText(m_booking.patientName());
    m_sample->setText(m_booking.visitType() == QLatin1String("visit_home") ? tr("Home Sample Collection") : tr("Lab Walk-in"));
    // An amount the booking state cannot give (a test of no known price) shows as not known.
    m_subtotalValue->setText(BookingUi::rupees(m_subtotal.value_or(m_booking.subtotal())));
    const Money discount = m_discount.value_or(m_booking.discount());
    // A discount not known is shown as such, never hidden as none.
    const bool discountShown = !discount.known() || discount.isPositive();
    m_discountRow->setVisible(discountShown);
    // The divider above the discount row goes with it.
    if (QWidget *parent = m_discountRow->parentWidget()) {
        // The cast holds because the row's parent is the card, whose layout the constructor made
        // as a QVBoxLayout.
        auto *rows = static_cast<QVBoxLayout *>(parent->layout());
        // With the rows built above, the subtotal is at 6, the discount's divider at 7 and the
        // discount row at 8, so index 7 is hidden or shown with it. The test for more than 0 also
        // covers the -1 of a row not found.
        const int at = rows->indexOf(m_discountRow);
        if (at > 0)
            if (QWidget *line = rows->itemAt(at - 1)->widget())
                line->setVisible(discountShown);
    }
    // A discount of 50 reads "-₹50.00". An unknown one gets no minus sign, only the not-known
    // mark; a zero one is set too, but its row is hidden.
    m_discountValue->setText(discount.known() ? QStringLiteral("-") + BookingUi::rupees(discount) : kMoneyNotKnown);
    m_paidValue->setText(BookingUi::rupees(m_paid.value_or(m_booking.paidAmount())));
}

void BookingSuccessScreen::finish()
{
    // The provider is held by reference and does not go away with this page, so its tests are
    // cleared explicitly. Opening the new frame comes last, as it takes this page down.
    m_booking.clearTests();
    Router::openFreshFrame(this);
}
