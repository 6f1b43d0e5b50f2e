#pragma once
#include <QCoroTask>
#include <QColor>
#include <QString>

class CustomButton;
class QWidget;
class WhatsAppSessionProvider;

// What the connection page and the settings tab share: pairing a number, unlinking, the
// card that explains how to link an account, and the look of their buttons.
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

    // A button of the linking cards: its text (also its object and accessible name), an icon
    // in the text's colour, filled in `colour` or outlined, `height` pixels high.
    static CustomButton *button(const QString &text, const QString &icon, const QColor &colour, bool outlined, int height,
                                QWidget *parent);

    // The numbered steps, the blue tip and the green note.
    static QWidget *instructionCard(const QString &heading, const QString &firstStep, const QString &greenNote,
                                    QWidget *parent);
};
