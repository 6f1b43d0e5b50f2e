#pragma once
#include "models/BookingModel.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QSortFilterProxyModel>

// All bookings of the laboratory as a table: eight columns, the display text of each cell,
// the second line under it (ListRoles::Detail), the status pills and an accessible text.
// The row number and the page are the business of the proxies below, which the table and
// the cards share.
class BookingsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, Booking, Patient, Doctor, Billing, Payment, Report, Actions, ColumnCount };
    enum Role {
        // The second line's colour (QColor) where it is not the quiet default.
        DetailColor = Qt::UserRole + 40,
        // The patient's initial for the avatar.
        Initial,
    };

    // A pill's word is the status in words ("In process"), never the server's key.
    struct Pill {
        QString word;
        QColor background;
        QColor text;
    };
    static Pill paymentPill(const QString &paymentStatus);
    static Pill reportPill(const QString &reportStatus);

    // "05 Mar 2026, 3:07 PM", as the server wrote the time (no change of zone); "---"
    // when the booking carries no readable time.
    static QString createdText(const QDateTime &createdAt);
    // "₹1250.00".
    static QString money(double amount, int decimals = 2);
    // The booking's net total, "---" when its amounts could not be read (its due is not
    // known: BookingModel::dueKnown).
    static QString netText(const BookingModel &booking);
    // What is owed: "Due: ₹750.00" (amount with `decimals`), "✓ Paid" only when nothing is
    // known to be owed, "Payment not known" when the due could not be read.
    static QString dueText(const BookingModel &booking, int decimals = 2);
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

    explicit BookingsTableModel(QObject *parent = nullptr);

    // New rows. When the same bookings come back in the same order only their cells
    // change, so the views keep selection and scroll; otherwise the model is reset.
    void setRows(QList<BookingModel> rows);
    const QList<BookingModel> &rows() const { return m_rows; }
    const BookingModel &booking(int row) const { return m_rows.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<BookingModel> m_rows;
};

// The local search and the status chips. Neither sends a request: they narrow the rows
// already loaded.
class BookingsFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit BookingsFilterModel(QObject *parent = nullptr);

    // "all", "paid", "partial", "unpaid" (also "due"), "approved", "pending" (also
    // "in_process"); any other word lets every row through.
    static bool statusPasses(const QString &filter, const QString &paymentStatus, const QString &reportStatus);
    // The text in the booking number, patient name or doctor name (any letter case), or
    // as typed in the phone number.
    static bool searchPasses(const QString &query, const BookingModel &booking);

    QString search() const { return m_search; }
    QString status() const { return m_status; }
    void setSearch(const QString &query);
    void setStatus(const QString &status);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_search;
    QString m_status = QStringLiteral("all");
};

// One page of the filtered rows. The page asked for is kept as asked: when the list
// shrinks below it the last page shows, and when it grows again the page asked for
// comes back. Column Position numbers each row by its place in the whole filtered list.
class BookingsPageModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    static constexpr int pageSize = 50;

    explicit BookingsPageModel(QObject *parent = nullptr);

    void setSourceModel(QAbstractItemModel *source) override;
    int requestedPage() const { return m_requested; }
    // 1-based; out of range pages are shown clamped.
    void setRequestedPage(int page);
    // The page shown: the requested one within 1..pageCount().
    int shownPage() const;
    int pageCount() const;
    int filteredCount() const;
    // The filtered position of a row of this model.
    int positionOf(int row) const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // The rows of the page changed (another page, another filter, new rows).
    void pageChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    void recompute();

    int m_requested = 1;
    int m_first = 0;
    int m_end = 0;
};
