#pragma once
#include "models/BookingModel.h"

#include <QFrame>
#include <QList>
#include <QPersistentModelIndex>

class ChipFlow;
class ElidedLabel;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RowActions;
class StatusPill;

// One booking of the cards view: number, statuses and time; the patient, doctor and
// amounts; the sample tags and the ordered tests; and the six actions as buttons: the row
// actions whose ids are the card's Button values, acting on the card's row (the payment
// badge is the payment's too). The card is made once and filled again with each reload
// (setBooking), so the cards and their scroll stay.
class BookingCard : public QFrame {
    Q_OBJECT
public:
    enum Button { view, report, invoice, payment, whatsapp, email };

    explicit BookingCard(const RowActions &actions, QWidget *parent = nullptr);
    // The booking and its row of the list (the buttons act on that row).
    void setBooking(const BookingModel &booking, const QModelIndex &row);
    const BookingModel &booking() const { return m_booking; }

    // The height of every action button of a card.
    static constexpr int actionHeight = 34;
    // Cards to a line: 3 from 1150 wide, 2 from 700, else 1.
    static int columnsFor(int width) { return width >= 1150 ? 3 : width >= 700 ? 2 : 1; }

private:
    QPersistentModelIndex m_row;
    BookingModel m_booking;
    QLabel *m_number;
    QPushButton *m_payment;
    QLabel *m_report;
    QLabel *m_time;
    QLabel *m_avatar;
    ElidedLabel *m_name;
    ElidedLabel *m_phone;
    ElidedLabel *m_doctor;
    QLabel *m_net;
    QLabel *m_due;
    QVBoxLayout *m_tagColumn;
    QWidget *m_tags = nullptr;
    QList<QPushButton *> m_buttons;
};
