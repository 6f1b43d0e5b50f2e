#pragma once
#include "models/KeyedTableModel.h"
#include "models/ListRoles.h"
#include "models/RecentBookingModel.h"

#include <QList>

// The dashboard's latest bookings as a table: one row per booking, eight columns. Display
// text for every cell, the status pills and the chips through ListRoles, and an
// accessible text per cell and per row.
//
// It lives beside the records (Qt Core only): a state object may own it, and it is tested
// without widgets.
class RecentBookingsTableModel : public KeyedTableModel<RecentBookingModel> {
    Q_OBJECT
public:
    enum Column { Position, BookingNo, Patient, Barcodes, Amount, Payment, Report, Created, ColumnCount };

    struct Pill {
        QString word;   // as the table writes it; the cards use it in capitals
        Tone tone = Tone::neutral;
    };
    static Pill paymentPill(PaymentStatus paymentStatus);
    static Pill reportPill(const QString &reportStatus);

    explicit RecentBookingsTableModel(QObject *parent = nullptr);

    // Rows are kept by booking id across a reload (KeyedTableModel::setRows).
    QString keyOf(const RecentBookingModel &booking) const override { return booking.id; }
    // "Booking <no>, <patient>": how a row is named to a screen reader and in its actions.
    static QString rowName(const RecentBookingModel &booking);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
