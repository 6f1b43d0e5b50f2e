#pragma once
#include "models/BookingModel.h"
#include "providers/BookingsListProvider.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class BookingCardGrid;
class BookingsFilterModel;
class BookingsPageModel;
class BookingsTableModel;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class RecordTableView;
class StateView;
class TablePaginationBar;

// Page 3 of the main frame: every booking of the laboratory, searched and narrowed by
// payment and report status on the client, as a table or as cards, 50 to a page. Each
// booking leads to its summary, its report and invoice PDFs, its payment, and its dispatch
// over WhatsApp and e-mail.
class AllBookingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AllBookingsScreen(BookingsListProvider &bookings, QWidget *parent = nullptr);
    ~AllBookingsScreen() override;

    QString viewMode() const { return m_viewMode; }
    void setViewMode(const QString &mode);
    QString statusFilter() const;
    void setStatusFilter(const QString &status);

    // "1 Booking", "0 Bookings", "12 Bookings".
    static QString countText(int count);

    // What a row or card action does with its booking: "view", "report", "invoice",
    // "payment", "whatsapp" or "email".
    void runAction(const QString &key, const BookingModel &booking);

    BookingsPageModel *pageModel() const { return m_page; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void refreshPage();
    void openPayment(const BookingModel &booking);
    void showPaymentSettled(const BookingsListProvider::PaymentSettled &settled);
    QList<BookingModel> pageBookings() const;
    const BookingModel *bookingAt(const QModelIndex &pageIndex) const;
    QWidget *buildChips();
    QWidget *buildCountLine();
    QWidget *buildContent();

    BookingsListProvider &m_bookings;
    QString m_viewMode = QStringLiteral("table");
    bool m_loadStarted = false;
    bool m_failureShown = false;
    bool m_cardsStale = true;

    BookingsTableModel *m_model;
    BookingsFilterModel *m_filter;
    BookingsPageModel *m_page;

    QLineEdit *m_search = nullptr;
    QToolButton *m_refresh = nullptr;
    QButtonGroup *m_chips = nullptr;
    QRadioButton *m_allChip = nullptr;
    QLabel *m_count = nullptr;
    QRadioButton *m_tableMode = nullptr;
    QRadioButton *m_cardsMode = nullptr;
    StateView *m_state = nullptr;
    QStackedWidget *m_views = nullptr;
    RecordTableView *m_table = nullptr;
    QScrollArea *m_cardsScroll = nullptr;
    BookingCardGrid *m_cards = nullptr;
    TablePaginationBar *m_pager = nullptr;
    QToolButton *m_add = nullptr;
};
