#pragma once
#include "models/Money.h"
#include "models/BookingOutcome.h"

#include <QWidget>
#include <optional>

class BookingProvider;
class QLabel;

// The page after a booking was accepted: the booking number, the patient, the collection
// mode and the amounts. A booking kept on this computer is shown as saved, with its local
// reference, until the server confirms it. "Ok" ends the booking and opens a fresh main
// frame.
class BookingSuccessScreen : public QWidget {
    Q_OBJECT
public:
    // Amounts not given are read from the booking state. An empty `bookingNo`: the server
    // made the booking without giving its number.
    BookingSuccessScreen(BookingProvider &booking, const QString &bookingNo, std::optional<Money> subtotal = std::nullopt,
                         std::optional<Money> discount = std::nullopt, std::optional<Money> paidAmount = std::nullopt,
                         QWidget *parent = nullptr);

    // Ends the booking: clears its tests and leaves a new main frame as the only page.
    void finish();

    // A booking number the client made up while the booking waits on this computer.
    static bool isOfflineNumber(const QString &bookingNo) { return bookingNo.startsWith(QLatin1String("BK-OFFLINE-")); }
    // What the desk reads of a booking kept on this computer: why it waits, or that the
    // server has since confirmed it.
    static QString waitingText(BookingOutcome::Waiting reason);
    static QString confirmedText() { return QStringLiteral("The server has confirmed the booking."); }
    // What the page says of a booking kept on this computer until the server confirms it,
    // in place of the success words, and what its number is called meanwhile.
    static QString savedTitle() { return QStringLiteral("Booking Saved"); }
    static QString savedLine()
    {
        return QStringLiteral("The booking is saved on this computer and will be sent to the server.");
    }
    static QString localReferenceLabel() { return QStringLiteral("Local reference (not a booking number)"); }
    // In place of a number the server did not give.
    static QString numberNotGivenText() { return QStringLiteral("Not given by the server"); }
    static QString numberNotGivenNotice()
    {
        return QStringLiteral("The server made the booking without giving its number; find it in the bookings list.");
    }

private:
    void refresh();

    BookingProvider &m_booking;
    QString m_bookingNo;
    std::optional<Money> m_subtotal;
    std::optional<Money> m_discount;
    std::optional<Money> m_paid;
    QLabel *m_badge = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_line = nullptr;
    QLabel *m_numberCaption = nullptr;
    bool m_shownWaiting = false;
    QLabel *m_number = nullptr;
    QLabel *m_offlineNotice = nullptr;
    // Why this screen's booking waits, as it was when the screen was made: the words stay
    // when the booking state is reset (the session ended).
    BookingOutcome::Waiting m_waiting = BookingOutcome::Waiting::unreachable;
    QLabel *m_patient = nullptr;
    QLabel *m_sample = nullptr;
    QLabel *m_subtotalValue = nullptr;
    QWidget *m_discountRow = nullptr;
    QLabel *m_discountValue = nullptr;
    QLabel *m_paidValue = nullptr;
};
