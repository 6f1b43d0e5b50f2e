#pragma once
#include "models/AnalyticsDataModel.h"
#include "providers/Loadable.h"
#include "widgets/list/ViewMode.h"
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class AnalyticsAuditModel;
class ListPage;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTabBar;

// The analytics page's four audit lists (tests, doctors, staff, stock), one ListPage each
// under the tabs, each as a table or as cards. The view follows the window (a table from
// 850 wide) until the user picks one, which then holds for every tab. The lists stand at the
// foot of the page: the first tab's list is made when it first comes into sight, another's
// when its tab first opens, any when asked for (list()); the models hold the rows from the
// start.
// Each list shows the page's load of the figures as every list shows its load: a failed
// reload keeps a tab's rows under the failure bar, and a tab left empty by it fails.
class AnalyticsAuditTabs : public QWidget {
    Q_OBJECT
public:
    static constexpr int tableFromWidth = 850;

    explicit AnalyticsAuditTabs(QWidget *parent = nullptr);
    ~AnalyticsAuditTabs() override;

    // The page's figures and the state of their load, as the page shows them
    // (AnalyticsProvider::shownFigures).
    void setFigures(const Loadable<AnalyticsDataModel> &figures);
    // As shown now.
    ViewMode viewMode() const;
    void setViewMode(ViewMode mode);
    int currentTab() const;
    AnalyticsAuditModel *model(int tab) const { return m_models[tab]; }
    // The tab's list, made now if it was not yet.
    ListPage *list(int tab);
    // What F5 inside a list does: the page's figures load again.
    void setReload(std::function<void()> reload);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refreshFaces();
    ListPage *makeList(int tab);
    void lookIfInSight();
    bool listInSight() const;
    static QWidget *makeCard(QWidget *parent);
    static void fillCard(QWidget *card, const QModelIndex &row);

    QTabBar *m_tabs;
    QPushButton *m_tableButton;
    QPushButton *m_cardsButton;
    QStackedWidget *m_pages;
    std::array<AnalyticsAuditModel *, 4> m_models{};
    std::array<ListPage *, 4> m_lists{};
    Loadable<AnalyticsDataModel> m_figures;
    std::optional<ViewMode> m_chosenMode;
    std::function<void()> m_reload;
    QList<QPointer<QWidget>> m_watched;
    bool m_lookPosted = false;
};
