#pragma once
#include "models/Money.h"
#include "widgets/list/ViewMode.h"
#include "frame/Page.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QModelIndex;

class AuthProvider;
class DashboardProvider;
class ElidedLabel;
class FigureStrip;
class QBoxLayout;
class QFrame;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class ListPage;
class RecentBookingsTableModel;
class RowActions;

// Page 0 of the main frame: shortcuts into the busiest pages, the reporting period, six
// indicators and the latest bookings as a table or as cards. Its figures come from
// DashboardProvider; it lays them out and leads to other pages.
class PathologyDashboardScreen : public QWidget {
    Q_OBJECT
public:
    PathologyDashboardScreen(DashboardProvider &dashboard, AuthProvider &auth, QWidget *parent = nullptr);
    ~PathologyDashboardScreen() override;

    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);

    // A count in groups of three digits separated by ",". Money is written by Money.
    static QString _formatNumber(qint64 number);
    // The revenue box: whole rupees while there are no paise ("₹1,234"), else to the paisa
    // ("₹1,234.50"), grouped; "---" when not known.
    static QString revenueText(const Money &revenue);

    // Arrangements by the width the block has.
    static int shortcutColumns(int width) { return width >= 550 ? 4 : 2; }
    static int metricColumns(int width) { return width >= 1050 ? 6 : width >= 640 ? 3 : 2; }
    static QString newBookingLabel(int width)
    {
        return width >= 650 ? QStringLiteral("+ New Patient Booking Wizard") : QStringLiteral("+ Booking");
    }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Places the blocks for the width (columns, stacking, shorter labels); only when the
    // arrangement changes.
    void arrange();
    static QString layoutKey(int width);
    // Writes the provider's state into the blocks.
    void refresh();
    void refreshTitle();
    void refreshRecent();
    static void setSegmentLook(QPushButton *button, bool on);
    int contentWidth() const;
    void navigateToTabOrScreen(Page page);
    // The barcode of the first sample of the recent booking in `row`, or none.
    QString sampleBarcode(const QModelIndex &row) const;
    void trackSample(const QModelIndex &row);
    QWidget *buildTopQuickAccessShortcuts();
    QWidget *_buildHeader();
    QWidget *buildPeriodToggle();
    QWidget *buildMetrics();
    // The latest bookings: a list page shown whole, titled in its count line.
    QWidget *buildRecent();
    QWidget *buildRecentEmptyActions();

    DashboardProvider &m_dashboard;
    AuthProvider &m_auth;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_blocks = nullptr;
    QString m_layoutKey;
    bool m_firstShown = false;

    QGridLayout *m_shortcutGrid = nullptr;
    QList<QWidget *> m_shortcutCards;
    QBoxLayout *m_headerRow = nullptr;
    QWidget *m_headerControls = nullptr;
    ElidedLabel *m_title = nullptr;
    QList<QPushButton *> m_periodButtons;
    QWidget *m_refreshSpinnerBox = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QProgressBar *m_loadingBar = nullptr;
    FigureStrip *m_metrics = nullptr;
    QPushButton *m_newBooking = nullptr;
    // The recent bookings: one item model under the table and the cards of a list page
    // shown whole; a reload writes into the model, and the views keep their selection and
    // scroll.
    ListPage *m_recent = nullptr;
    RecentBookingsTableModel *m_recentModel = nullptr;
    RowActions *m_rowActions = nullptr;
    QPushButton *m_viewThisMonth = nullptr;
};
