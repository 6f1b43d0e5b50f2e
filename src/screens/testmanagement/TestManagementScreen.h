#pragma once
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TestManagementState;

// Page 6 of the main frame, the laboratory's test catalogue. One of five views fills its
// body, chosen by the sub-tab the frame opened it with (0 test masters, 1 test profiles,
// 2 all tests, 3 sample types, 4 calculations; any other number shows the masters view
// under the general header). The views are registered per sub-tab with setTabFactory;
// a sub-tab without one keeps its place with a plain stand-in.
class TestManagementScreen : public QWidget {
    Q_OBJECT
public:
    // What a view hands the page: its widget and what the floating add button does.
    struct Tab {
        QWidget *view = nullptr;
        std::function<void()> add;
    };
    // Builds the view of one sub-tab as a child of `parent`; the screen's state() is
    // shared by all views.
    using TabFactory = std::function<Tab(TestManagementScreen &screen, QWidget *parent)>;
    static void setTabFactory(int subTab, TabFactory make);
    // The widest the page's column grows; a wider window centres it.
    static constexpr int maxContentWidth = 1400;
    // The floating add button: its side, and how far it stands in from the column's right
    // edge and from the foot.
    static constexpr int addButtonSize = 56;
    static constexpr int addButtonMargin = 24;
    // How far in from the column's right edge and from the foot the button reaches: what a
    // view keeps clear for it there.
    static constexpr int addButtonRoom = addButtonSize + addButtonMargin;

    // Takes `state`, loads all lists at once.
    TestManagementScreen(TestManagementState *state, int subTab, QWidget *parent = nullptr);
    ~TestManagementScreen() override;

    TestManagementState &state() const { return *m_state; }
    int subTab() const { return m_subTab; }
    // The view's sub-tab: masters for any number that names no view.
    int viewTab() const;

    // The panel a view shows when it has nothing to show: the message and the button
    // that pulls the master catalogue.
    QWidget *makeEmptyState(const QString &message, QWidget *parent);

    // The header texts of a sub-tab; the counts are the lists as loaded.
    static QString tabTitle(int subTab);
    static QString tabIcon(int subTab);
    QString tabSubtitle() const;

    // Asks, pulls the master catalogue, reloads and shows what the server did.
    QCoro::Task<void> pullFromMaster();
    // The floating add button's action for this sub-tab (nothing for an unknown number).
    void runAddAction();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // A list the shown view draws is loading.
    bool viewListsLoading() const;
    void refresh();
    void placeAddButton();
    void keepLanesBesideAddButton();
    // Takes in the cards a view made on first use, after the page was built.
    void adoptLanes();

    TestManagementState *m_state;
    int m_subTab;
    Tab m_tab;
    // What scrolls under the floating add button: cards that keep a lane beside it, and
    // views scrolled as a whole that keep room at their foot.
    QList<QWidget *> m_lanes;
    QList<QWidget *> m_footRooms;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QStackedWidget *m_body = nullptr;
    QPushButton *m_pull = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_add = nullptr;
    // The page was put away (another page was chosen), so showing it again reloads the lists.
    bool m_putAway = false;
    // A reload begun by showing the page again, until the loads end.
    bool m_reloadingOnReturn = false;
    bool m_pulling = false;
};
