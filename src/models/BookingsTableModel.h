#pragma once
#include "models/BookingModel.h"
#include "models/KeyedTableModel.h"
#include "models/ListRoles.h"

#include <QList>

// All bookings of the laboratory as a table: eight columns, the display text of each cell,
// the second line under it (ListRoles::Detail), the status pills and an accessible text.
// Column 0 answers the search text and the chips the booking belongs to, for the list's
// filter and page proxies, which the table and the cards share.
class BookingsTableModel : public KeyedTableModel<BookingModel> {
    Q_OBJECT
public:
    enum Column { Position, Booking, Patient, Doctor, Billing, Payment, Report, Actions, ColumnCount };
    enum Role {
        // The patient's initial for the avatar.
        Initial = Qt::UserRole + 40,
    };

    // A pill's word is the status in words ("In process"), never the server's key.
    struct Pill {
        QString word;
        Tone tone = Tone::neutral;
    };
    // A status not known here shows the text the server gave (`given`).
    static Pill paymentPill(PaymentStatus status, const QString &given);
    static Pill paymentPill(const BookingModel &booking) { return paymentPill(booking.paymentStatus, booking.paymentStatusGiven); }
    static Pill reportPill(const QString &reportStatus);

    // "05 Mar 2026, 3:07 PM", as the server wrote the time (no change of zone); "---"
    // when the booking carries no readable time.
    static QString createdText(const QDateTime &createdAt);
    // The booking's net total, "---" when it could not be read.
    static QString netText(const BookingModel &booking);
    // What is owed: "Due: ₹750.00" ("Due: ₹750" in whole rupees, as the table's narrow
    // column writes it: under a rupee still reads as a due), "✓ Paid" only when nothing is
    // known to be owed, "Payment not known" when the due could not be read.
    enum class DueFigure { paise, wholeRupees };
    static QString dueText(const BookingModel &booking, DueFigure figure = DueFigure::paise);
    // The colour of what is owed: owed, settled, or warning when the due is not known.
    static Tone dueTone(const BookingModel &booking);
    // The avatar's letter: the name's first letter upper-cased, "P" without a name.
    static QString initialOf(const QString &name);
    // "Booking <no>, <patient>".
    static QString rowName(const BookingModel &booking);

    // The tags of a booking's ordered tests: first each group (the test's profile, else
    // its category unless that is "General") in the order first met, as "Name (count)";
    // then each test of no group by its name.
    struct TestTag {
        QString text;
        bool group = false;
    };
    static QList<TestTag> testTags(const BookingModel &booking);

    // The chips: "all", "paid", "partial", "unpaid" (also "due"), "approved", "pending"
    // (also "in_process"); any other word lets every row through.
    static bool statusPasses(const QString &chip, PaymentStatus paymentStatus, const QString &reportStatus);
    // The keys of the chips a booking passes (not "all").
    static QStringList chipKeys(const BookingModel &booking);
    // The text in the booking number, patient name or doctor name (any letter case), or
    // as typed in the phone number.
    static bool searchPasses(const QString &query, const BookingModel &booking);

    explicit BookingsTableModel(QObject *parent = nullptr);

    QString keyOf(const BookingModel &booking) const override;
    const BookingModel &booking(int row) const { return record(row); }

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;
};
