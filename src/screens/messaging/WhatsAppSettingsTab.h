#pragma once
#include "screens/messaging/WhatsAppLinking.h"

#include <QWidget>

class QBoxLayout;
class QLabel;
class WhatsAppSessionProvider;

// The messaging tab of the laboratory settings: the same linking as the connection page,
// inside the settings page. It never hides behind a spinner: pairing and unlinking show
// their outcome at once, and the status read that follows tells the truth. The settings
// page calls activate() each time the tab is selected.
class WhatsAppSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit WhatsAppSettingsTab(WhatsAppSessionProvider &session, QWidget *parent = nullptr);

    void activate();
    void generateQr();
    void pairPhone();
    void unlinkAccount();

    bool isStacked() const { return m_stacked; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildScannerCard();
    void render();
    void arrange();

    WhatsAppSessionProvider &m_session;
    QBoxLayout *m_headerRow;
    QBoxLayout *m_cards;
    QLabel *m_badge;
    WhatsAppLinking::Faces m_faces{QStringLiteral("+91 WhatsApp"), QStringLiteral("Linked: ")};
    QWidget *m_scanner;
    bool m_stacked = false;
};
