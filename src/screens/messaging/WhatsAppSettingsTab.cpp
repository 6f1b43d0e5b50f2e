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

WhatsAppSettingsTab::WhatsAppSettingsTab(WhatsAppSessionProvider &session, QWidget *parent)
    : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("whatsAppSettingsTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(buildHeader());
    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    AppStyle::setStyleProperty(rule, "surface", QStringLiteral("rule"));
    layout->addWidget(rule);

    m_cards = new QBoxLayout(QBoxLayout::LeftToRight);
    m_cards->setSpacing(16);
    m_scanner = buildScannerCard();
    m_cards->addWidget(m_scanner, 0, Qt::AlignTop);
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
    m_headerRow->addLayout(texts, 1);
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

    m_linkedBlock = new QWidget(body);
    auto *linked = new QVBoxLayout(m_linkedBlock);
    linked->setContentsMargins(0, 0, 0, 0);
    linked->setSpacing(8);
    linked->addWidget(Icons::label(QStringLiteral("check_circle"), AppTheme::whatsApp, 56, m_linkedBlock), 0, Qt::AlignHCenter);
    auto *title = AppStyle::label(QStringLiteral("WhatsApp Connected!"), AppTheme::TextRole::title, m_linkedBlock, LabelLook().wrapping());
    title->setAlignment(Qt::AlignCenter);
    linked->addWidget(title);
    m_linkedPhone = AppStyle::label(QString(), AppTheme::TextRole::body, m_linkedBlock, LabelLook().wrapping().named(QStringLiteral("linkedPhone")));
    m_linkedPhone->setAlignment(Qt::AlignCenter);
    linked->addWidget(m_linkedPhone);
    m_linkedSince = AppStyle::label(QString(), AppTheme::TextRole::caption, m_linkedBlock, LabelLook().wrapping().named(QStringLiteral("linkedSince")));
    m_linkedSince->setAlignment(Qt::AlignCenter);
    linked->addWidget(m_linkedSince);
    // The card is too narrow for both labels on one line: the buttons wrap, one per line.
    auto *linkedButtons = new QVBoxLayout();
    linkedButtons->setSpacing(8);
    auto *change = WhatsAppLinking::button(QStringLiteral("Change Number"), QStringLiteral("call"), AppTheme::whatsApp, false, 38, m_linkedBlock);
    connect(change, &CustomButton::clicked, this, &WhatsAppSettingsTab::pairPhone);
    auto *unlink = WhatsAppLinking::button(QStringLiteral("Unlink"), QStringLiteral("logout"), AppTheme::danger, true, 38, m_linkedBlock);
    connect(unlink, &CustomButton::clicked, this, &WhatsAppSettingsTab::unlinkAccount);
    linkedButtons->addWidget(change);
    linkedButtons->addWidget(unlink);
    linked->addLayout(linkedButtons);
    stack->addWidget(m_linkedBlock);

    m_unlinkedBlock = new QWidget(body);
    auto *unlinked = new QVBoxLayout(m_unlinkedBlock);
    unlinked->setContentsMargins(0, 0, 0, 0);
    unlinked->setSpacing(12);
    m_qr = new QrCodeBox(180, 180, QStringLiteral("Click Refresh to generate QR code"), m_unlinkedBlock);
    unlinked->addWidget(m_qr, 0, Qt::AlignHCenter);
    auto *buttons = new QVBoxLayout();
    buttons->setSpacing(8);
    auto *refresh = WhatsAppLinking::button(QStringLiteral("Refresh QR"), QStringLiteral("refresh"), AppTheme::slate, true, 38, m_unlinkedBlock);
    connect(refresh, &CustomButton::clicked, this, &WhatsAppSettingsTab::generateQr);
    auto *pair = WhatsAppLinking::button(QStringLiteral("Pair Phone"), QStringLiteral("call"), AppTheme::whatsApp, false, 38, m_unlinkedBlock);
    connect(pair, &CustomButton::clicked, this, &WhatsAppSettingsTab::pairPhone);
    buttons->addWidget(refresh);
    buttons->addWidget(pair);
    unlinked->addLayout(buttons);
    stack->addWidget(m_unlinkedBlock);

    card->setChild(body);
    return card;
}

void WhatsAppSettingsTab::render()
{
    const WhatsAppSessionModel &session = m_session.session();
    const bool linked = session.isLinked();
    m_badge->setText(linked ? QStringLiteral("● CONNECTED") : QStringLiteral("○ DISCONNECTED"));
    m_badge->setAccessibleName(linked ? QStringLiteral("CONNECTED") : QStringLiteral("DISCONNECTED"));
    AppStyle::setStyleProperty(m_badge, "linked", linked);
    m_linkedBlock->setVisible(linked);
    m_unlinkedBlock->setVisible(!linked);
    m_linkedPhone->setText(session.phone.value_or(QStringLiteral("+91 WhatsApp")));
    m_linkedSince->setVisible(session.connectedAt.has_value());
    m_linkedSince->setText(QStringLiteral("Linked: ") + session.connectedAt.value_or(QString()));
    m_qr->setState(m_session.isQrLoading(), m_session.qrUrl());
}

void WhatsAppSettingsTab::arrange()
{
    const bool stacked = ResponsiveHelper::isMobile(window()->width());
    m_stacked = stacked;
    m_cards->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    if (stacked)
        m_scanner->setMaximumWidth(QWIDGETSIZE_MAX);
    else
        m_scanner->setFixedWidth(kScannerWidth);
    m_cards->setAlignment(m_scanner, stacked ? Qt::Alignment() : Qt::AlignTop);
}

void WhatsAppSettingsTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void WhatsAppSettingsTab::activate() { auto task = m_session.fetchStatus(); }

void WhatsAppSettingsTab::generateQr() { auto task = m_session.generateQr(); }

void WhatsAppSettingsTab::pairPhone()
{
    auto task = WhatsAppLinking::pairPhone(this, &m_session, WhatsAppLinking::tabSubtitle);
}

void WhatsAppSettingsTab::unlinkAccount() { auto task = WhatsAppLinking::unlink(this, &m_session); }
