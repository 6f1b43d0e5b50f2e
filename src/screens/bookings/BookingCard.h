#pragma once
#include "models/BookingModel.h"

#include <QFrame>
#include <QList>
#include <functional>

class QGridLayout;

// One booking of the cards view: number, statuses and time; the patient, doctor and
// amounts; the sample tags and the ordered tests; and the six actions as buttons. Each
// button asks the page for its action with the card's booking.
class BookingCard : public QFrame {
    Q_OBJECT
public:
    using ActionHandler = std::function<void(const QString &key, const BookingModel &booking)>;

    BookingCard(const BookingModel &booking, ActionHandler handler, QWidget *parent = nullptr);
    const BookingModel &booking() const { return m_booking; }

    // The height of every action button of a card.
    static constexpr int actionHeight = 34;

    // The card buttons: key and text, left to right.
    static const QList<QPair<QString, QString>> &buttons();

private:
    BookingModel m_booking;
};

// The cards of one page, 3 to a row from 1150 wide, 2 from 700, else 1; the rows of the
// last line that have no card stay empty.
class BookingCardGrid : public QWidget {
    Q_OBJECT
public:
    explicit BookingCardGrid(BookingCard::ActionHandler handler, QWidget *parent = nullptr);

    static int columnsFor(int width) { return width >= 1150 ? 3 : width >= 700 ? 2 : 1; }

    void setBookings(const QList<BookingModel> &bookings);
    QList<BookingCard *> cards() const { return m_cards; }
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    BookingCard::ActionHandler m_handler;
    QGridLayout *m_grid;
    QList<BookingCard *> m_cards;
    int m_columns = 1;
};
