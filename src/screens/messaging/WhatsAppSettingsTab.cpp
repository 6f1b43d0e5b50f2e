/*
 * Shows the linking controls inside the settings: a header with a status badge, a scanner card
 * with the two faces, and the instructions beside or below it. Buttons start work on the shared
 * session provider, and its changed signal leads back to render(), which redraws the badge and the
 * faces. Layout is a separate path: resizing calls arrange(), which picks a row or a column from
 * the window's width. The tab stores no link status of its own.
 */
#include "screens/messaging/WhatsAppSettingsTab.h"

#include "config/AppTheme.h"
#include "config/ResponsiveHelper.h"
#include "providers/WhatsAppSessionProvider.h"
#include "screens/messaging/QrCodeBox.h"
#include "screens/messaging/WhatsAppLinking.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QResizeEvent>

namespace {
constexpr int kScannerWidth = 280;

} // namespace

// render() and arrange() use the badge, the faces, the card row and the scanner without null
// tests, so they may run only once all of these have been built.
WhatsAppSettingsTab::WhatsAppSettingsTab(WhatsAppSessionProvider &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("whatsAppSettingsTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(buildHeader());
    layout->addWidget(AppStyle::rule(this));

    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cards->setSpacing(16);
    m_scanner = buildScannerCard();
    m_cards->addWidget(m_scanner, 0, Qt::AlignTop);
    // The stretch of 1 against the scanner's 0 gives the instructions the width left over in the
    // row.
    m_cards->addWidget(WhatsAppLinking::instructionCard(
                           QStringLiteral("How to link your WhatsApp account:"),
                           QStringLiteral("Instant Link: Click the green \"Pair Phone\" button below the QR code."),
                           QStringLiteral("Reports and invoices will be sent directly via your linked WhatsApp session "
                                          "with no third-party API fee."),
                           this),
                       1, Qt::AlignTop);
    layout->addLayout(m_cards);
    layout->addStretch(1);

    connect(&m_session, &WhatsAppSessionProvider::changed, this, &WhatsAppSettingsTab::render);
    // The signal reports later changes only, so the state the provider already holds is drawn once
    // here. No status is requested until activate().
    render();
    arrange();
}

QWidget *WhatsAppSettingsTab::buildHeader()
{
    auto *header = new QWidget(this);
    m_headerRow = new QHBoxLayout(header);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(12);
    auto *tile = Icons::label(QStringLiteral("grid_view"), AppTheme::success, 26, header);
    tile->setFixedSize(44, 44);
    AppStyle::setStyleProperty(tile, "surface", QStringLiteral("whatsAppTile"));
    m_headerRow->addWidget(tile, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    texts->addWidget(AppStyle::label(QStringLiteral("WhatsApp Web QR Connect"), AppTheme::TextRole::title, header, LabelLook().wrapping()));
    texts->addWidget(AppStyle::label(QStringLiteral("Zero third-party API costs — link your own WhatsApp session"), AppTheme::TextRole::caption, header, LabelLook().wrapping()));
    // The texts take the spare width, which pushes the badge to the right edge.
    m_headerRow->addLayout(texts, 1);
    // Created without text; render() gives it both its text and its accessible name.
    m_badge = new QLabel(header);
    m_badge->setObjectName(QStringLiteral("statusBadge"));
    m_headerRow->addWidget(m_badge, 0, Qt::AlignTop);
    return header;
}

QWidget *WhatsAppSettingsTab::buildScannerCard()
{
    auto *card = new CustomCard(nullptr, QMargins(16, 18, 16, 18), this);
    card->setObjectName(QStringLiteral("scannerCard"));
    card->setColor(AppTheme::subtleGround);
    auto *body = new QWidget(card);
    auto *stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);

    QVBoxLayout *linked = m_faces.addLinkedFace(body, {8, 56, QStringLiteral("WhatsApp Connected!"), AppTheme::TextRole::title,
                                                       AppTheme::TextRole::body});
    // The card is too narrow for both labels on one line: the buttons wrap, one per line.
    auto *linkedButtons = new QVBoxLayout();
    linkedButtons->setSpacing(8);
    // Changing the number runs the same pairing as Pair Phone; the present session is not unlinked
    // first.
    auto *change = WhatsAppLinking::button(QStringLiteral("Change Number"), QStringLiteral("call"), AppTheme::whatsApp, false, 38, m_faces.linked);
    connect(change, &CustomButton::clicked, this, &WhatsAppSettingsTab::pairPhone);
    auto *unlink = WhatsAppLinking::button(QStringLiteral("Unlink"), QStringLiteral("logout"), AppTheme::danger, true, 38, m_faces.linked);
    connect(unlink, &CustomButton::clicked, this, &WhatsAppSettingsTab::unlinkAccount);
    linkedButtons->addWidget(change);
    linkedButtons->addWidget(unlink);
    linked->addLayout(linkedButtons);
    stack->addWidget(m_faces.linked);

    // Both heading texts are empty, so the face starts with the 180 by 180 code. The buttons are
    // 38 high, and their width of 0 stacks them; the gap is 12.
    m_faces.unlinked = WhatsAppLinking::unlinkedFace(
        body, {QString(), QString(), QSize(180, 180), QStringLiteral("Click Refresh to generate QR code"), 38, 0, 12}, &m_faces.qr,
        [this] { generateQr(); }, [this] { pairPhone(); });
    // Both faces sit in one column. A hidden widget takes no room in a box layout, so the one
    // showing has the card to itself.
    stack->addWidget(m_faces.unlinked);

    card->setChild(body);
    return card;
}

void WhatsAppSettingsTab::render()
{
    const WhatsAppSessionModel &session = m_session.session();
    const bool linked = session.isLinked();
    m_badge->setText(linked ? QStringLiteral("● CONNECTED") : QStringLiteral("○ DISCONNECTED"));
    // Leaves out the circle in front of the visible text, so that assistive tools read just the
    // word.
    m_badge->setAccessibleName(linked ? QStringLiteral("CONNECTED") : QStringLiteral("DISCONNECTED"));
    AppStyle::setStyleProperty(m_badge, "linked", linked);
    m_faces.show(m_session);
}

// Measures the whole window, not this tab, so a tab narrowed by its surroundings does not stack by
// itself. It runs at construction and again on each resize, by which time the window has its real
// width.
void WhatsAppSettingsTab::arrange()
{
    const bool stacked = ResponsiveHelper::isMobile(window()->width());
    m_stacked = stacked;
    m_cards->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked, the upper limit is lifted so the card can spread across the column; side by side it
    // is held at kScannerWidth.
    if (stacked)
        m_scanner->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        m_scanner->setFixedWidth(kScannerWidth);
    // In the row the card stays at the top at its own height instead of stretching with its
    // neighbour. In the column the alignment is cleared and it fills its cell.
    m_cards->setAlignment(m_scanner, stacked ? Qt::Alignment() : Qt::AlignTop);
}

void WhatsAppSettingsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void WhatsAppSettingsTab::activate() { auto task = m_session.fetchStatus(); }

// Nothing is awaited here: the loading state and the code are read from the provider at the next
// render().
void WhatsAppSettingsTab::generateQr() { auto task = m_session.generateQr(); }

// The tab itself is the context, so if it is destroyed while the dialog or the server is pending,
// the shared routine stops without touching it.
void WhatsAppSettingsTab::pairPhone()
{
    auto task = WhatsAppLinking::pairPhone(this, &m_session, WhatsAppLinking::tabSubtitle);
}

void WhatsAppSettingsTab::unlinkAccount() { auto task = WhatsAppLinking::unlink(this, &m_session); }
