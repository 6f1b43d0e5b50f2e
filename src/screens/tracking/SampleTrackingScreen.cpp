/*
 * Builds the page that tells a user where a sample is picked up, where it goes, whom to contact
 * and which steps samples go through. The constructor creates the widgets once, and refresh() then
 * fills the changing texts from the two providers and from m_activeBarcode and m_searching. The
 * barcode changes in two ways: showBarcode() sets it at once, while the Track button runs
 * searchBarcode(), which waits on a timer first. Neither asks a provider about the sample, so a
 * new barcode changes the heading and the support message, while the steps stay the same.
 */
#include "screens/tracking/SampleTrackingScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/GivenText.h"
#include "models/LabSettingsModel.h"
#include "models/UserModel.h"
#include "providers/AuthProvider.h"
#include "providers/BookingProvider.h"
#include "widgets/AdaptiveContainer.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QCoroTimer>

namespace {

struct Step {
    // Plain source text, so the table can be constexpr; buildTimeline() passes both strings
    // through tr() when it makes the labels.
    const char *title;
    const char *description;
};

// The steps every sample passes through; no step is marked done, as nothing here knows
// where a given sample is.
constexpr Step kSteps[] = {
    {"Sample Collected (EDTA / Serum Vacutainer)", "Phlebotomist verifies the barcode against the order"},
    {"Cold Chain In-Transit", "Kept at 2°C - 8°C in the courier cooler bag"},
    {"Received at Central Lab", "Barcode scanned into the analyser"},
    {"Analysis & Testing", "Automated photometric and electrolyte assays"},
    {"Pathologist Verification & Report Ready", "Clinical signature and digital report dispatch"},
};

} // namespace

// Both providers are kept by reference and read on each refresh(), so they must outlive the
// screen. The widgets are built first and the signals connected last, because refresh() writes to
// the labels and the button without null checks.
SampleTrackingScreen::SampleTrackingScreen(AuthProvider &auth, BookingProvider &booking, QWidget *parent)
    : QWidget(parent), m_auth(auth), m_booking(booking)
{
    setObjectName(QStringLiteral("sampleTrackingScreen"));
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // Barcode.
    auto *barcodeBox = new QWidget();
    auto *barcodeRow = new QHBoxLayout(barcodeBox);
    barcodeRow->setContentsMargins(0, 0, 0, 0);
    barcodeRow->setSpacing(12);
    m_barcode = new QLineEdit(initialBarcode(), barcodeBox);
    m_barcode->setObjectName(QStringLiteral("barcodeField"));
    m_barcode->setPlaceholderText(tr("Enter / Scan Sample Barcode (e.g. BC-884920)"));
    m_barcode->setAccessibleName(tr("Sample Barcode"));
    m_barcode->addAction(Icons::icon(QStringLiteral("barcode"), AppTheme::muted), QLineEdit::LeadingPosition);
    AppStyle::setStyleProperty(m_barcode, "field", QStringLiteral("sheet"));
    // The stretch of 1 gives the field the width left over beside the button, which is fixed at
    // 110.
    barcodeRow->addWidget(m_barcode, 1);
    m_track = new CustomButton(tr("Track"), barcodeBox);
    m_track->setObjectName(QStringLiteral("trackButton"));
    m_track->setAccessibleName(tr("Track"));
    m_track->setButtonWidth(110);
    m_track->setButtonHeight(46);
    // The coroutine starts running inside the click and goes on after the local task object is
    // gone. By the time the handler returns, m_searching is already set, so a second click finds
    // it.
    connect(m_track, &CustomButton::clicked, this, [this] { auto task = searchBarcode(); });
    barcodeRow->addWidget(m_track);
    column->addWidget(new CustomCard(barcodeBox));

    // Route.
    auto *route = new QWidget();
    auto *routeColumn = new QVBoxLayout(route);
    routeColumn->setContentsMargins(0, 0, 0, 0);
    routeColumn->setSpacing(4);
    routeColumn->addWidget(AppStyle::label(tr("Pickup / Collection Location"), AppTheme::TextRole::caption, route, LabelLook(12, QFont::Bold).wrapping()));
    // Made empty here, like the destination, courier and heading labels below; the refresh() that
    // ends the constructor gives them their first text.
    m_pickup = AppStyle::label(QString(), AppTheme::TextRole::body, route, LabelLook(15, QFont::DemiBold).wrapping());
    m_pickup->setObjectName(QStringLiteral("pickupLocation"));
    m_pickup->setAccessibleName(tr("Pickup / Collection Location"));
    routeColumn->addWidget(m_pickup);
    auto *connector = new QFrame(route);
    connector->setObjectName(QStringLiteral("trackingConnector"));
    connector->setFixedSize(2, 22);
    routeColumn->addWidget(connector, 0, Qt::AlignLeft);
    routeColumn->addWidget(AppStyle::label(tr("Destination Laboratory"), AppTheme::TextRole::caption, route, LabelLook(12, QFont::Bold).wrapping()));
    m_destination = AppStyle::label(QString(), AppTheme::TextRole::body, route, LabelLook(15, QFont::DemiBold).wrapping());
    m_destination->setObjectName(QStringLiteral("destinationLab"));
    m_destination->setAccessibleName(tr("Destination Laboratory"));
    routeColumn->addWidget(m_destination);
    column->addWidget(new CustomCard(route));

    // Courier.
    auto *courier = new QWidget();
    auto *courierRow = new QHBoxLayout(courier);
    courierRow->setContentsMargins(0, 0, 0, 0);
    auto *courierTexts = new QVBoxLayout();
    courierTexts->setSpacing(3);
    courierTexts->addWidget(AppStyle::label(tr("Assigned Phlebotomist & Sample Courier"), AppTheme::TextRole::caption, courier, LabelLook(12, QFont::Bold).wrapping()));
    m_courier = AppStyle::label(QString(), AppTheme::TextRole::body, courier, LabelLook(15, QFont::DemiBold).wrapping());
    m_courier->setObjectName(QStringLiteral("courierName"));
    m_courier->setAccessibleName(tr("Assigned Phlebotomist & Sample Courier"));
    courierTexts->addWidget(m_courier);
    auto *coldChain = AppStyle::label(tr("Cold chain: keep between 2°C and 8°C"), AppTheme::TextRole::success, courier, LabelLook(12.5).wrapping());
    coldChain->setObjectName(QStringLiteral("coldChainNote"));
    courierTexts->addWidget(coldChain);
    courierRow->addLayout(courierTexts, 1);
    auto *phone = new QToolButton(courier);
    phone->setObjectName(QStringLiteral("trackingPhone"));
    phone->setIcon(Icons::icon(QStringLiteral("call"), AppTheme::accent));
    phone->setIconSize(QSize(22, 22));
    phone->setFixedSize(44, 44);
    phone->setToolTip(tr("Contact support"));
    phone->setAccessibleName(tr("Contact support"));
    // Reads m_activeBarcode at the time of the click, so the message names the barcode being shown
    // and not one that is typed in the field but not yet tracked.
    connect(phone, &QToolButton::clicked, this, [this] {
        // The desk places no call itself; it says whom to call about which sample.
        MessageBar::show(this, tr("Call Support / Phlebotomist about Barcode %1 from your phone.").arg(m_activeBarcode));
    });
    courierRow->addWidget(phone);
    column->addWidget(new CustomCard(courier));

    // The standard process.
    m_heading = AppStyle::label(QString(), AppTheme::TextRole::title, content, LabelLook(16, QFont::Bold).wrapping());
    m_heading->setObjectName(QStringLiteral("lifecycleHeading"));
    column->addWidget(m_heading);
    auto *note = AppStyle::label(tr("The standard process every sample follows. This screen holds no live readings for the sample; "
                         "its report status is on the reports page."), AppTheme::TextRole::caption, content, LabelLook(12.5).wrapping());
    note->setObjectName(QStringLiteral("standardProcessNote"));
    column->addWidget(note);
    column->addWidget(new CustomCard(buildTimeline()));
    // Takes up the spare height in a tall window, so the cards keep together at the top instead of
    // spreading out.
    column->addStretch(1);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("trackingScroll"));
    // Lets the content follow the width of the viewport, so the wrapping labels break anew when
    // the window is resized.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new AdaptiveContainer(content, 750));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The page is opened over the frame: its bar leads back to where it was opened from.
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("trackingBar"));
    bar->setFixedHeight(56);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 16, 0);
    barRow->setSpacing(8);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("trackingBack"));
    back->setIcon(Icons::icon(QStringLiteral("chevron_left"), AppTheme::ink));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setToolTip(tr("Back"));
    back->setAccessibleName(tr("Back"));
    connect(back, &QToolButton::clicked, this, [this] { Router::pop(this); });
    barRow->addWidget(back);
    barRow->addWidget(AppStyle::label(tr("Sample Tracking"), AppTheme::TextRole::title, bar, LabelLook(17, QFont::Bold).wrapping()), 1);
    // The bar is laid out beside the scroll area and not inside it, so the way back stays in view
    // however far the page is scrolled.
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);

    // With this screen as the receiver, Qt drops both connections when it is destroyed. A change
    // of account or of booking rewrites the texts without rebuilding the page.
    connect(&m_auth, &AuthProvider::changed, this, &SampleTrackingScreen::refresh);
    connect(&m_booking, &BookingProvider::changed, this, &SampleTrackingScreen::refresh);
    refresh();
}

// Makes one row per entry of kSteps: a numbered marker with a line below it on the left, title and
// description on the right. Rows follow the table, so adding or reordering entries there is enough
// to change the page.
QWidget *SampleTrackingScreen::buildTimeline()
{
    auto *timeline = new QWidget();
    timeline->setObjectName(QStringLiteral("lifecycleSteps"));
    auto *column = new QVBoxLayout(timeline);
    column->setContentsMargins(0, 0, 0, 0);
    // No gap between rows, and none around them, so that each connecting line reaches the next
    // marker. The space between steps comes from the bottom margin of 12 on the texts inside the
    // row.
    column->setSpacing(0);
    const int count = int(std::size(kSteps));
    for (int i = 0; i < count; ++i) {
        auto *row = new QWidget(timeline);
        row->setObjectName(QStringLiteral("lifecycleStep"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(14);
        auto *rail = new QVBoxLayout();
        rail->setSpacing(0);
        // Counts from 1: the entry at index 0 gets the marker "1", and the fifth, at index 4, gets
        // "5".
        auto *marker = new QLabel(QString::number(i + 1), row);
        marker->setObjectName(QStringLiteral("stepMarker"));
        marker->setAlignment(Qt::AlignCenter);
        marker->setFixedSize(30, 30);
        marker->setFont(AppTheme::font(13, QFont::Bold));
        rail->addWidget(marker, 0, Qt::AlignHCenter);
        // The last step has nothing to lead to. With five steps, i = 3 still gets a line (4 < 5)
        // and i = 4 does not, which makes four lines.
        if (i + 1 < count) {
            auto *link = new QFrame(row);
            link->setObjectName(QStringLiteral("stepLink"));
            link->setFixedWidth(2);
            link->setMinimumHeight(26);
            // The stretch lets the line grow with the row when a long description wraps; 26 is
            // only its least height.
            rail->addWidget(link, 1, Qt::AlignHCenter);
        }
        line->addLayout(rail);
        auto *texts = new QVBoxLayout();
        texts->setContentsMargins(0, 4, 0, 12);
        texts->setSpacing(2);
        QLabel *title = AppStyle::label(tr(kSteps[i].title), AppTheme::TextRole::body, row, LabelLook(14, QFont::Bold).wrapping());
        title->setObjectName(QStringLiteral("stepTitle"));
        texts->addWidget(title);
        texts->addWidget(AppStyle::label(tr(kSteps[i].description), AppTheme::TextRole::caption, row, LabelLook(12.5).wrapping()));
        line->addLayout(texts, 1);
        column->addWidget(row);
    }
    return timeline;
}

// Only the exact value "visit_home" selects the patient's address, with a general wording if that
// address is empty. Any other visit type, an empty one included, gives the reception.
QString SampleTrackingScreen::pickupLocation() const
{
    if (m_booking.visitType() == QLatin1String("visit_home")) {
        const QString address = m_booking.patientAddress();
        return address.isEmpty() ? tr("Patient Home Address") : address;
    }
    return tr("Central Phlebotomy Reception");
}

// The name comes from the account held by the AuthProvider, not from the booking. Without a user,
// an empty string goes to GivenText::orDashes().
QString SampleTrackingScreen::courierName() const
{
    return GivenText::orDashes(m_auth.user() ? m_auth.user()->name : QString());
}

// Rewrites all the changing texts from current state, so it can be called at any time after
// construction and as often as needed. It leaves the barcode field alone: a provider's signal must
// not overwrite what the user is typing.
void SampleTrackingScreen::refresh()
{
    m_pickup->setText(pickupLocation());
    m_courier->setText(courierName());
    // Stays empty while nobody is signed in, so the check of lab must come before its name is
    // read. A missing lab and an empty name both show as "---".
    std::optional<LabSettingsModel> lab;
    if (m_auth.user())
        lab = LabSettingsModel::fromUser(*m_auth.user());
    m_destination->setText(lab && !lab->name.isEmpty() ? lab->name : QStringLiteral("---"));
    m_heading->setText(tr("Sample Lifecycle Status (%1)").arg(m_activeBarcode));
    // The button's busy look follows m_searching, so code that changes the flag has to call
    // refresh() afterwards.
    m_track->setLoading(m_searching);
}

// Switches to a given barcode without the wait of searchBarcode(), and puts it in the field as
// well. " BC-884920 " becomes "BC-884920"; blank input leaves the current barcode in place.
void SampleTrackingScreen::showBarcode(const QString &barcode)
{
    const QString trimmed = barcode.trimmed();
    if (trimmed.isEmpty())
        return;
    m_barcode->setText(trimmed);
    m_activeBarcode = trimmed;
    refresh();
}

// Takes the barcode from the field before waiting, so edits made during the wait do not alter what
// is shown at the end. A blank field, or a search already under way, ends it at once with nothing
// changed.
QCoro::Task<void> SampleTrackingScreen::searchBarcode()
{
    const QString barcode = m_barcode->text().trimmed();
    if (barcode.isEmpty() || m_searching)
        co_return;
    m_searching = true;
    refresh();
    // The event loop runs during the wait, and the screen may be closed and deleted meanwhile. The
    // timer lives in the coroutine and still fires then, so self must be checked before any member
    // is touched.
    QPointer<SampleTrackingScreen> self(this);
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(lookupDelayMs);
    co_await timer;
    if (!self)
        co_return;
    // Cleared before refresh(), which then ends the button's loading state and puts the new
    // barcode in the heading in one pass.
    m_searching = false;
    m_activeBarcode = barcode;
    refresh();
    MessageBar::show(this, tr("Showing the standard sample process for %1").arg(barcode));
}
