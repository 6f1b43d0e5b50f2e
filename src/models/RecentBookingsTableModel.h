#pragma once
#include "models/RecentBookingModel.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>

// The dashboard's latest bookings as a table: one row per booking, eight columns. Display
// text for every cell, the status pills and the chips through ListRoles, and an
// accessible text per cell and per row.
//
// It lives beside the records (Qt Core only): a state object may own it, and it is tested
// without widgets.
class RecentBookingsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, BookingNo, Patient, Barcodes, Amount, Payment, Report, Created, ColumnCount };

    struct Pill {
        QString word;   // as the table writes it; the cards use it in capitals
        QColor background;
        QColor text;
    };
    static Pill paymentPill(const QString &paymentStatus);
    static Pill reportPill(const QString &reportStatus);

    explicit RecentBookingsTableModel(QObject *parent = nullptr);

    // Writes new rows. Rows whose booking id stays are kept as rows (moved where needed),
    // so a view's selection, current row and scroll stay on them; the others are removed
    // or inserted.
    void setRows(const QList<RecentBookingModel> &rows);
    const QList<RecentBookingModel> &rows() const { return m_rows; }
    // "Booking <no>, <patient>": how a row is named to a screen reader and in its actions.
    static QString rowName(const RecentBookingModel &booking);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<RecentBookingModel> m_rows;
};
