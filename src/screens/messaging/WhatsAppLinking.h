#pragma once
#include <QCoroTask>
#include <QString>

class QWidget;
class WhatsAppSessionProvider;

// What the connection page and the settings tab share: pairing a number, unlinking, and
// the card that explains how to link an account.
class WhatsAppLinking {
public:
    WhatsAppLinking() = delete;

    static inline const QString pageSubtitle =
        QStringLiteral("Enter your 10-digit Indian WhatsApp mobile number to link with your diagnostic laboratory:");
    static inline const QString tabSubtitle = QStringLiteral(
        "Enter your 10-digit Indian WhatsApp number to send pathology test reports, PDF invoices, and booking notifications:");

    // Asks for the number, pairs it, says how it went (green only when the server agreed)
    // and reads the status again. Nothing happens once `context` has gone.
    static QCoro::Task<void> pairPhone(QWidget *context, WhatsAppSessionProvider *session, QString subtitle);
    // Asks for confirmation, unlinks, says how it went and reads the status again.
    static QCoro::Task<void> unlink(QWidget *context, WhatsAppSessionProvider *session);

    // The numbered steps, the blue tip and the green note.
    static QWidget *instructionCard(const QString &heading, const QString &firstStep, const QString &greenNote,
                                    QWidget *parent);
};
