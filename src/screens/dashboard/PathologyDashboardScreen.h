#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class DashboardProvider;
class QScrollArea;
class QVBoxLayout;

// Page 0 of the main frame: shortcuts into the busiest pages, the reporting period, six
// indicators and the latest bookings as a table or as cards. Its figures come from
// DashboardProvider; it lays them out and leads to other pages.
class PathologyDashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit PathologyDashboardScreen(QWidget *parent = nullptr);
    ~PathologyDashboardScreen() override;

    QString viewMode() const { return m_viewMode; }
    void setViewMode(const QString &mode);

    // Whole numbers without decimals, other numbers with exactly two; groups of three
    // digits separated by ",".
    static QString _formatNumber(double number);
    static QString _formatNumber(qint64 number);

    // Arrangements by the width the block has.
    static int shortcutColumns(int width) { return width >= 550 ? 4 : 2; }
    static int metricColumns(int width) { return width >= 1050 ? 6 : width >= 640 ? 3 : 2; }
    static QString newBookingLabel(int width)
    {
        return width >= 650 ? QStringLiteral("+ New Patient Booking Wizard") : QStringLiteral("+ Booking");
    }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void scheduleRebuild();
    int contentWidth() const;
    void _navigateToTabOrScreen(int page);
    QWidget *_buildTopQuickAccessShortcuts(int width);
    QWidget *_buildHeader();
    QWidget *_buildPeriodToggle();
    QWidget *_buildMetrics(int width);
    QWidget *_metricBox(const QString &key, const QString &label, const QString &value, const QString &icon, const QColor &tint);
    QWidget *_buildRecentHeader(int width);
    QWidget *_buildRecentContent();
    QWidget *_buildLoadError();

    DashboardProvider &m_dashboard;
    QString m_viewMode = QStringLiteral("table");
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_blocks = nullptr;
    QString m_layoutKey;
    bool m_firstShown = false;
    bool m_rebuildScheduled = false;
};
