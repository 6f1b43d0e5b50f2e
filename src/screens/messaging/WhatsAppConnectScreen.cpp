/*
 * Lays out the WhatsApp linking page and keeps it in step with the session provider. The buttons
 * only start work on the provider or through WhatsAppLinking; they do not touch the widgets. The
 * provider's changed signal leads to render(), which reads the whole session state again and sets
 * the page, the banner and the card's faces from it. The widgets are therefore built once, mostly
 * without content, and must all exist before the first render().
 */
#include "screens/messaging/WhatsAppConnectScreen.h"

#include "config/AppTheme.h"
#include "providers/WhatsAppSessionProvider.h"
#include "screens/messaging/QrCodeBox.h"
#include "screens/messaging/WhatsAppLinking.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kColumnWidth = 600;
const QColor kLinkedTint = AppTheme::successMist;
const QColor kUnlinkedTint = AppTheme::dangerWash;

} // namespace

// Keeps a reference to the provider, which must outlive the screen. The body is a stack of two
// pages, 0 the spinner and 1 the scrolled cards, and render() picks between them by index, so the
// order in which they are added counts.
WhatsAppConnectScreen::WhatsAppConnectScreen(WhatsAppSessionProvider &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("whatsAppConnectScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());

    m_body = new QStackedWidget(this);
    auto *busy = new QWidget(m_body);
    auto *busyLayout = new QVBoxLayout(busy);
    auto *spinner = new BusySpinner(36, 3, AppTheme::whatsApp, busy);
    spinner->setObjectName(QStringLiteral("statusSpinner"));
    busyLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(busy);

    auto *scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("whatsAppConnectScroll"));
    // Lets the page take the width of the scroll area; without it the page would keep its own size
    // and the centring below would have no room to work in.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    auto *outer = new QHBoxLayout(page);
    outer->setContentsMargins(16, 20, 16, 24);
    auto *column = new QWidget(page);
    column->setMaximumWidth(kColumnWidth);
    auto *cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(16);
    cards->addWidget(buildBanner());
    cards->addWidget(buildMainCard());
    cards->addWidget(WhatsAppLinking::instructionCard(
        QStringLiteral("How to Link Your WhatsApp Account:"),
        QStringLiteral("Instant Link: Click the green \"Pair Phone\" button next to Refresh QR."),
        QStringLiteral("Zero third-party API costs. Dispatches directly via your linked WhatsApp session."), column));
    cards->addStretch(1);
    outer->addStretch(1);
    // The stretches 1, 100, 1 give the column nearly all the width until it reaches kColumnWidth,
    // after which the rest goes to both sides. With 968 px inside the margins the column is 600
    // wide with 184 on each side; with 400 px it gets about 392.
    outer->addWidget(column, 100);
    outer->addStretch(1);
    scroll->setWidget(page);
    m_body->addWidget(scroll);
    layout->addWidget(m_body, 1);

    // The order of these three steps matters. The signal is connected first so that no change is
    // missed, render() then draws what the provider already holds, and only after that is a fresh
    // status asked for.
    connect(&m_session, &WhatsAppSessionProvider::changed, this, &WhatsAppConnectScreen::render);
    render();
    refreshStatus();
}

QWidget *WhatsAppConnectScreen::buildTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("whatsAppTitleBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 16, 12);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("chat_bubble"), AppTheme::whatsApp, 24, bar));
    auto *title = AppStyle::label(QStringLiteral("WhatsApp Web QR Login"), AppTheme::TextRole::title, bar, LabelLook().wrapping());
    // Turns wrapping off again for this one label, so the title stays on one line beside the
    // refresh button.
    title->setWordWrap(false);
    row->addWidget(title, 1);
    auto *refresh = new QToolButton(bar);
    refresh->setObjectName(QStringLiteral("refreshStatusButton"));
    refresh->setToolTip(QStringLiteral("Refresh Status"));
    refresh->setAccessibleName(QStringLiteral("Refresh Status"));
    refresh->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::inkSecondary));
    refresh->setIconSize(QSize(22, 22));
    refresh->setAutoRaise(true);
    refresh->setCursor(Qt::PointingHandCursor);
    connect(refresh, &QToolButton::clicked, this, &WhatsAppConnectScreen::refreshStatus);
    row->addWidget(refresh);
    return bar;
}

// Builds the banner as an empty frame: the icon, both texts and the colours come from render().
// The card is created without a child because the body needs the card as its parent; setChild()
// puts the body in once it is filled.
QWidget *WhatsAppConnectScreen::buildBanner()
{
    m_banner = new CustomCard(nullptr, QMargins(16, 14, 16, 14), this);
    m_banner->setObjectName(QStringLiteral("statusBanner"));
    auto *body = new QWidget(m_banner);
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_bannerIcon = new QLabel(body);
    // A fixed square larger than the 32 px icon drawn in it, so the texts beside it do not shift
    // when the icon changes.
    m_bannerIcon->setFixedSize(40, 40);
    m_bannerIcon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_bannerIcon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_bannerTitle = AppStyle::label(QString(), AppTheme::TextRole::title, body, LabelLook().wrapping().named(QStringLiteral("bannerTitle")));
    m_bannerLine = AppStyle::label(QString(), AppTheme::TextRole::paragraph, body, LabelLook().wrapping().named(QStringLiteral("bannerLine")));
    texts->addWidget(m_bannerTitle);
    texts->addWidget(m_bannerLine);
    row->addLayout(texts, 1);
    m_banner->setChild(body);
    return m_banner;
}

// Puts the linked and the unlinked face into the same column, both built up front. Which of them
// applies is left to m_faces.show() in render(), so a change of session needs no rebuilding.
QWidget *WhatsAppConnectScreen::buildMainCard()
{
    auto *card = new CustomCard(nullptr, QMargins(20, 24, 20, 24), this);
    card->setObjectName(QStringLiteral("mainCard"));
    auto *body = new QWidget(card);
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);

    // Must come before the unlink button is made: this call sets m_faces.linked, which is that
    // button's parent, and returns the layout the button is added to.
    QVBoxLayout *linked = m_faces.addLinkedFace(body, {10, 72, QStringLiteral("Your WhatsApp Is Linked!"), AppTheme::TextRole::heading,
                                                       AppTheme::TextRole::title});
    auto *unlink = WhatsAppLinking::button(QStringLiteral("Unlink & Log Out WhatsApp"), QStringLiteral("logout"), AppTheme::danger, false, 44, m_faces.linked);
    unlink->setButtonWidth(300);
    connect(unlink, &CustomButton::clicked, this, &WhatsAppConnectScreen::unlinkAccount);
    linked->addSpacing(8);
    linked->addWidget(unlink, 0, Qt::AlignHCenter);
    stack->addWidget(m_faces.linked);

    // Gets the address of m_faces.qr for the QR box, and two callbacks that capture `this`, for a
    // new code and for pairing by phone.
    m_faces.unlinked = WhatsAppLinking::unlinkedFace(
        body,
        {QStringLiteral("Scan QR with WhatsApp"), QStringLiteral("Point your phone camera to pair your device"), QSize(240, 216),
         QStringLiteral("No QR Generated"), 44, 160, 16},
        &m_faces.qr, [this] { generateQr(); }, [this] { pairPhone(); });
    stack->addWidget(m_faces.unlinked);

    card->setChild(body);
    return card;
}

// Sets everything from the provider's present state and keeps none of its own, so it may be called
// at any time and any number of times once the widgets are built.
void WhatsAppConnectScreen::render()
{
    const WhatsAppSessionModel &session = m_session.session();
    const bool linked = session.isLinked();
    // The banner and faces below are updated even while the spinner page is in front, so the cards
    // are already current when loading ends.
    m_body->setCurrentIndex(m_session.isLoading() ? 0 : 1);

    m_banner->setColor(linked ? kLinkedTint : kUnlinkedTint);
    m_banner->setBorder(QPen(linked ? AppTheme::whatsApp.lighter(140) : AppTheme::dangerLine, 1));
    m_bannerIcon->setPixmap(Icons::pixmap(linked ? QStringLiteral("check_circle") : QStringLiteral("grid_view"),
                                          linked ? AppTheme::whatsApp : AppTheme::danger, 32, devicePixelRatioF()));
    m_bannerTitle->setText(linked ? QStringLiteral("WhatsApp Session Active") : QStringLiteral("WhatsApp Disconnected"));
    m_bannerLine->setText(linked ? QStringLiteral("Connected Account: %1 (%2)")
                                       .arg(session.phone.value_or(QStringLiteral("Linked")),
                                            session.connectedAt.value_or(QStringLiteral("Active")))
                                 : QStringLiteral("Scan QR code to link your WhatsApp and send reports at zero cost."));

    m_faces.show(m_session);
}

// Nothing waits for the task here; the new state reaches the screen through the changed signal and
// render(). generateQr() works the same way.
void WhatsAppConnectScreen::refreshStatus() { auto task = m_session.fetchStatus(); }

void WhatsAppConnectScreen::generateQr() { auto task = m_session.generateQr(); }

// Passes the screen as the widget the pairing belongs to, and the provider by pointer, so the flow
// works on the same session that render() reads.
void WhatsAppConnectScreen::pairPhone()
{
    auto task = WhatsAppLinking::pairPhone(this, &m_session, WhatsAppLinking::pageSubtitle);
}

// Hands over to the shared unlink flow with the same two arguments; the banner and the faces
// change only when the provider reports the session changed.
void WhatsAppConnectScreen::unlinkAccount() { auto task = WhatsAppLinking::unlink(this, &m_session); }
