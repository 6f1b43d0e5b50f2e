#pragma once
#include <QList>
#include <QWidget>
#include <functional>

class AnalyticsAuditTabs;
class AnalyticsProvider;
class FigureStrip;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class RevenueTrendChart;
class StateView;
class TopTestsChart;
class VelocityChart;

// The analytics page: the period with its presets and range picker, six indicator cards,
// three charts and the audit lists, all from the analytics state. Nothing loads until the
// user asks; figures that stay after a failed load, and the report's, say which period
// they are for.
class AnalyticsScreen : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsScreen(AnalyticsProvider &analytics, QWidget *parent = nullptr);
    ~AnalyticsScreen() override;

    // The address the report dialog shows (text only).
    QString exportAddress() const;
    void openReportDialog();
    void openRangePicker();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildFilterBar();
    QWidget *buildCards(QWidget *parent);
    QWidget *buildCharts(QWidget *parent);
    static QFrame *chartCard(QWidget *parent, const QString &objectName, const QString &title, const QString &note,
                             const std::function<QWidget *(QWidget *card)> &makeChart);
    void refresh();
    void arrange();

    AnalyticsProvider &m_analytics;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    QPushButton *m_periodBox = nullptr;
    QList<QPushButton *> m_presetChips;
    StateView *m_state = nullptr;
    FigureStrip *m_cards = nullptr;
    QGridLayout *m_chartGrid = nullptr;
    QFrame *m_revenueCard = nullptr;
    QFrame *m_topTestsCard = nullptr;
    RevenueTrendChart *m_revenueChart = nullptr;
    TopTestsChart *m_topTestsChart = nullptr;
    VelocityChart *m_velocityChart = nullptr;
    AnalyticsAuditTabs *m_audit = nullptr;
    int m_sideBySide = -1;
};
