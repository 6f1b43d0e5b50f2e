#pragma once
#include "screens/messaging/WhatsAppLinking.h"

#include <QWidget>

class CustomButton;
class CustomCard;
class QLabel;
class QStackedWidget;
class QToolButton;
class WhatsAppSessionProvider;

// The page on which the laboratory links its own WhatsApp account: whether one is linked,
// the QR code to scan when none is, pairing a number directly, and unlinking. It reads the
// status when it is built and again only when asked (the refresh action, or after pairing
// and unlinking).
class WhatsAppConnectScreen : public QWidget {
    Q_OBJECT
public:
    explicit WhatsAppConnectScreen(WhatsAppSessionProvider &session, QWidget *parent = nullptr);

    void refreshStatus();
    void generateQr();
    void pairPhone();
    void unlinkAccount();

private:
    QWidget *buildTitleBar();
    QWidget *buildBanner();
    QWidget *buildMainCard();
    void render();

    WhatsAppSessionProvider &m_session;
    QStackedWidget *m_body;
    CustomCard *m_banner;
    QLabel *m_bannerIcon;
    QLabel *m_bannerTitle;
    QLabel *m_bannerLine;
    WhatsAppLinking::Faces m_faces{QStringLiteral("Owner Account"), QStringLiteral("Session Linked: ")};
};
