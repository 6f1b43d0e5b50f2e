#pragma once
#include "widgets/list/ViewMode.h"
#include "models/BookingModel.h"
#include "providers/BookingsListProvider.h"

#include <QString>
#include <QWidget>

class BookingsTableModel;
class ListPage;
class ListPageProxy;
class QToolButton;
class RowActions;

// Page 3 of the main frame: every booking of the laboratory, searched and narrowed by
// payment and report status on the client, as a table or as cards, 50 to a page. Each
// booking leads to its summary, its report and invoice PDFs, its payment, and its dispatch
// over WhatsApp and e-mail.
class AllBookingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AllBookingsScreen(BookingsListProvider &bookings, QWidget *parent = nullptr);
    ~AllBookingsScreen() override;

    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    QString statusFilter() const;
    void setStatusFilter(const QString &status);

    // "1 Booking", "0 Bookings", "12 Bookings".
    static QString countText(int count);

    ListPageProxy *pageModel() const;
    ListPage *listPage() const { return m_list; }

private:
    void refresh();
    // The row and card actions.
    void openSummary(const BookingModel &booking);
    void openReport(const BookingModel &booking);
    void openInvoice(const BookingModel &booking);
    // Says why a booking without a usable id is neither paid nor sent; true then.
    bool refusedWithoutId(const BookingModel &booking);
    void openPayment(const BookingModel &booking);
    void openWhatsApp(const BookingModel &booking);
    void openEmail(const BookingModel &booking);
    const BookingModel *bookingAt(const QModelIndex &pageIndex) const;

    BookingsListProvider &m_bookings;
    BookingsTableModel *m_model;
    ListPage *m_list = nullptr;
    RowActions *m_actions = nullptr;
    QToolButton *m_add = nullptr;
};
