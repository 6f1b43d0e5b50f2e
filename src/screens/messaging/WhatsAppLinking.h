#pragma once
#include "config/AppTheme.h"

#include <QCoroTask>
#include <QColor>
#include <QSize>
#include <QString>
#include <functional>

class CustomButton;
class QLabel;
class QVBoxLayout;
class QWidget;
class QrCodeBox;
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

    // How a card shows the face it has while no account is linked: a heading and a line
    // over the QR code (none when empty), the code's box and what it says before a code
    // came, and Refresh QR and Pair Phone `buttonHeight` high, side by side `buttonWidth`
    // wide each or, with no width, one over the other across the card. `gap` is the room
    // above and below the code.
    struct QrLook {
        QString heading;
        QString line;
        QSize box;
        QString emptyText;
        int buttonHeight = 38;
        int buttonWidth = 0;
        int gap = 12;
    };
    // That face: Refresh QR calls `refresh`, Pair Phone `pair`; `qr` takes the code's box.
    static QWidget *unlinkedFace(QWidget *parent, const QrLook &look, QrCodeBox **qr, std::function<void()> refresh,
                                 std::function<void()> pair);

    // A linking card's two faces, one shown at a time as the session says: linked (among
    // the card's own widgets, the number, or `phoneUnknown` when the server names none, and
    // `sinceLead` before when it was linked) and not linked (the QR code and its buttons).
    struct Faces {
        // How a card shows its linked face: its lines `spacing` apart, the tick `tick`
        // high, `title` in `titleRole`, the number in `phoneRole` and since when under it.
        struct LinkedLook {
            int spacing;
            int tick;
            QString title;
            AppTheme::TextRole titleRole;
            AppTheme::TextRole phoneRole;
        };

        QString phoneUnknown;
        QString sinceLead;
        QWidget *linked = nullptr;
        QLabel *phone = nullptr;
        QLabel *since = nullptr;
        QWidget *unlinked = nullptr;
        QrCodeBox *qr = nullptr;

        // Makes the linked face in `parent`, centred; the card adds its buttons to the
        // column answered.
        QVBoxLayout *addLinkedFace(QWidget *parent, const LinkedLook &look);
        void show(const WhatsAppSessionProvider &session) const;
    };
};
