#pragma once
#include "providers/Loadable.h"
#include "widgets/StateView.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/RowActions.h"
#include "widgets/list/ViewMode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <concepts>
#include <functional>
#include <optional>

class ListFilterProxy;
class ListPageProxy;
class QAbstractItemModel;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RecordTableView;
class TablePaginationBar;

// What every list page stands on: a title banner, the search with its refresh button (and
// F5), the filter chips, the count with the table/cards switch (and, for a list with
// ticks, "Select page" and the bulk bar), the rows as a table or as cards, 50 to a page with
// the pager under them, and a StateView around them: loading, empty, failed with "Retry",
// and a failed reload keeping the rows under the state view's bar with "Retry". The list
// loads when the page is first shown.
//
// A page supplies its item model (a KeyedTableModel, so a reload keeps selection, current
// row and scroll on the same record), the table's columns (delegates and widths on
// table()), its card, its chips and its row actions; the scaffold filters and pages through
// ListFilterProxy and ListPageProxy and does the rest.
class ListPage : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString key;
        QString label;
    };

    // Whether the page has the search row with its refresh; a page without it (F5 and
    // "Retry" still load again) is spared making it.
    enum class Search { row, none };

    explicit ListPage(QWidget *parent = nullptr, Search search = Search::row);
    ~ListPage() override;

    // ---- What the page supplies (in its constructor).
    void setBanner(const QString &title, const QString &line = QString());
    void setSearchHint(const QString &placeholder, const QString &accessibleName);
    // The chips, the first chosen; `name` names the strip to a screen reader. Each chip's
    // object name is `namePrefix` and its key.
    void setChips(const QList<Chip> &chips, const QString &name, const QString &namePrefix = QStringLiteral("listChip_"));
    void setChipText(const QString &key, const QString &text);
    // The rows (column 0 answers ListRoles::RowKey, Filter and ChipKeys); the position
    // column numbers the rows across pages.
    void setModel(QAbstractItemModel *model, int positionColumn = -1);
    // The cards of the cards view: made once, filled from the model index of their row.
    // The view holding them is made the first time the cards are shown or asked for
    // (cards()), so that a page shown as a table builds none of it; `prepare` sets the view
    // up then (its name, spacing, column rule).
    void setCards(CardListView::CardFactory make, CardListView::CardFiller fill,
                  std::function<void(CardListView *)> prepare = {});
    // The row actions: the table's context menu, Enter and shortcuts, the icons of
    // `actionColumn` (when given), and the cards' buttons through RowActions itself.
    void setRowActions(RowActions *actions, int actionColumn = -1, RowActions::Click click = RowActions::Click::selects);
    // The index of the page supplied model for an index of the table or a card.
    // What refresh, F5 and "Retry" do; `firstShow` what the page's first showing does (by
    // default the same).
    void setLoader(std::function<void()> load, std::function<void()> firstShow = {});
    void setEmptyText(const QString &text);
    // The line above the rows for `count` filtered rows ("12 Bookings").
    void setCountText(std::function<QString(int count)> text);
    // The bar's words when a reload failed and the rows stay.
    void setFailureText(std::function<QString(const QString &error)> text);
    // A list shown whole, with no pager (a short list, or one whose rows the server
    // already limits).
    void setPaged(bool paged);
    bool isPaged() const { return m_paged; }
    // Hides the search and its refresh (F5 and "Retry" still load again), for a list
    // too short to search or one inside a page that has its own. A list without its search
    // and without chips shows the model's rows as they come, through no filter.
    void setSearchRowVisible(bool visible);
    // A search the page applies itself (by its own rules, or on the server): the field's
    // text no longer narrows the rows here; the page reads searchField().
    void setSearchedByPage(bool byPage);
    // The search row, for the page's own filters and buttons beside the field.
    QHBoxLayout *searchRow() const;
    // A list inside a page that scrolls as a whole: the table and the cards stand as tall
    // as all their rows and never scroll up and down themselves.
    void setGrowsWithRows(bool grows);
    // Room kept under the last card, so that a button floating over the page's foot covers
    // none of the cards' buttons once they are scrolled to the end.
    void setCardsFootRoom(int pixels);
    bool growsWithRows() const { return m_grows; }
    // Chips that follow the rows (one per value the rows hold): the strip is made again with
    // the name and prefix setChips gave, the chosen chip kept while it is still offered,
    // else the first chosen.
    void replaceChips(const QList<Chip> &chips);
    // The pager only when the rows fill more than one page; a list that seldom does keeps
    // its foot clear.
    void setPagerOnlyOverOnePage(bool on);
    // Beside the view switch: the page's own buttons ("+").
    QHBoxLayout *toolRow() const { return m_tools; }
    // Hides the table/cards switch, for a page that keeps a switch of its own and calls
    // setViewMode.
    void setViewSwitchVisible(bool visible);

    // ---- Ticks: the rows carry a tick box that the model keeps (Qt::CheckStateRole in
    // `column`, set through setData, held by the row's key), drawn in the table's column and
    // on each card that binds its box (bindCardTick); Space ticks the current row. "Select
    // page" in the tool row ticks every row of the page shown, and shows ticked while they
    // all are; unticking it unticks them, or runs `clearAll` when the page gives one (a
    // list whose unticking empties the whole selection). Beside it the bulk bar holds the
    // page's buttons for the ticked rows; the page shows them as its ticks allow.
    void setTicks(int column, std::function<void()> clearAll = {});
    int tickColumn() const { return m_tickColumn; }
    QCheckBox *selectPageBox() const;
    QHBoxLayout *bulkBar() const;
    // Binds a card's tick box to the row the card shows (from the card's filler).
    void bindCardTick(QCheckBox *box, const QModelIndex &row);
    // Ticks or unticks a row of the table or a card (an index of the page's rows).
    void setTicked(const QModelIndex &row, bool ticked);
    bool isTicked(const QModelIndex &row) const;
    // Whether the row of the tick column's `cell` takes a tick at all: the model answers a
    // check state for it (a row that is no record of the laboratory's answers none).
    static bool takesTick(const QModelIndex &cell);

    // ---- A view that follows the window: the table from `minWindowWidth` wide, the cards
    // below it, until the user picks one in the switch (or the page calls chooseViewMode).
    void setViewFollowsWindow(int minWindowWidth);
    // The user's choice: the view stays on it whatever the window's width.
    void chooseViewMode(ViewMode mode);
    bool viewChosen() const { return m_viewChosen; }
    // Hides the count with the view switch and the page's buttons beside it, for a list
    // under a heading of the page's own whose view follows another list's.
    void setCountRowVisible(bool visible);

    // ---- What the page's state object says; the state view shows it (see StateView).
    // `valueIsEmpty`: the value as loaded holds nothing; by default, the page's model has
    // no rows.
    void setState(LoadStatus status, bool hasValue, const std::optional<QString> &error,
                  std::optional<bool> valueIsEmpty = std::nullopt);
    template <typename T>
    void setState(const Loadable<T> &loadable)
    {
        std::optional<bool> empty;
        if constexpr (requires(const T &v) { { v.isEmpty() } -> std::convertible_to<bool>; })
            empty = StateView::isEmptyValue(loadable);
        setState(loadable.status(), loadable.hasValue(), loadable.error(), empty);
    }

    // ---- The parts.
    // The banner, the chips, the cards' scroll area and the ticks' row are made the first
    // time the page gives them or asks for them: most pages show only some of them.
    QFrame *banner() const;
    // Made when asked for on a page without the search row.
    QLineEdit *searchField() const;
    QToolButton *refreshButton() const;
    QWidget *chipStrip() const;
    // The count, the pager and the state view as they stand for the rows and the state
    // given, also on a page not in sight.
    QLabel *countLabel() const;
    RecordTableView *table() const { return m_table; }
    CardListView *cards() const;
    QScrollArea *cardsScroll() const;
    // The cards' scroll area's object name, given whenever it is made: naming it through
    // cardsScroll() would make it (and its cards' view) on a page shown as a table.
    void setCardsScrollName(const QString &name);
    TablePaginationBar *pager() const;
    StateView *stateView() const;
    // The search and chips' filter; once asked for, the rows go through it.
    ListFilterProxy *filter() const;
    ListPageProxy *pages() const { return m_pages; }
    RowActions *rowActions() const { return m_actions; }

    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    QString chip() const;
    void setChip(const QString &key);
    QModelIndex sourceIndex(const QModelIndex &index) const;
    // Runs the loader.
    void reload();

Q_SIGNALS:
    void viewModeChanged(ViewMode mode);
    // The user or the page chose another chip (a page whose chips also go to the server
    // loads again on it).
    void chipChanged(const QString &key);
    // A row was ticked or unticked (by the user or by the model).
    void ticksChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *ensureBanner();
    QScrollArea *ensureChips();
    void ensureTickRow();
    void refreshBulkBar();
    void ensureSearchRow();
    QScrollArea *ensureCardsScroll();
    void ensureCards();
    // The page's column of blocks: banner, search, chips, count row, views.
    QVBoxLayout *blocks() const;
    // `unseenToo`: now, though the page is not in sight.
    void refreshPage(bool unseenToo = false);
    void refreshFace();
    // Works out now what a change while out of sight left to show.
    void catchUp() const;
    void fitCards();
    void followWindow();
    void fitSwitch();
    void refreshSelectPage();
    void keepInertColumns();
    // Puts the filter between the model and the pages where the list can be narrowed, and
    // takes it out where nothing can narrow it.
    void routeRows();

    ListFilterProxy *m_filter;
    // filter() was asked for: a page narrows the rows itself through it.
    bool m_filterAsked = false;
    ListPageProxy *m_pages;
    // The page's model may go before the page (a sibling made earlier).
    QPointer<QAbstractItemModel> m_model;
    RowActions *m_actions = nullptr;
    std::function<void()> m_load;
    std::function<void()> m_firstShow;
    std::function<QString(int)> m_countText;
    ViewMode m_viewMode = ViewMode::Table;
    bool m_followOwed = false;
    bool m_shown = false;
    bool m_paged = true;
    bool m_searchedByPage = false;
    bool m_grows = false;
    bool m_fitCardsScheduled = false;
    // What the rows, the count, the pager and the state view show is out of date (the page
    // was not in sight when it changed).
    bool m_refreshPending = false;
    bool m_pagerOverOnePage = false;
    // The room under the last card and the scroll area's name, kept until it is made.
    int m_cardsFootRoom = 0;
    QString m_cardsScrollName = QStringLiteral("listCardsScroll");
    QString m_chipPrefix;
    LoadStatus m_status = LoadStatus::idle;
    bool m_hasValue = false;
    std::optional<QString> m_error;
    std::optional<bool> m_valueEmpty;
    // What the rows shown were chosen by; the cards go back to the top when it changes.
    QString m_window;
    int m_tableMinWindowWidth = 0;
    bool m_viewChosen = false;
    int m_tickColumn = -1;
    int m_actionColumn = -1;
    std::function<void()> m_clearTicks;

    QHBoxLayout *m_countRow = nullptr;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerTitle = nullptr;
    QLabel *m_bannerLine = nullptr;
    QWidget *m_searchRow = nullptr;
    QHBoxLayout *m_searchLayout = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_refresh = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QWidget *m_chipStrip = nullptr;
    QButtonGroup *m_chips = nullptr;
    QLabel *m_count = nullptr;
    QRadioButton *m_tableMode = nullptr;
    QRadioButton *m_cardsMode = nullptr;
    QHBoxLayout *m_tools = nullptr;
    QFrame *m_switch = nullptr;
    // The view switch shows its icons alone where the count row has no room for its words.
    bool m_switchCompact = false;
    int m_switchFullWidth = 0;
    QCheckBox *m_selectPage = nullptr;
    QWidget *m_bulkBar = nullptr;
    QHBoxLayout *m_bulk = nullptr;
    StateView *m_state = nullptr;
    QStackedWidget *m_views = nullptr;
    RecordTableView *m_table = nullptr;
    QScrollArea *m_cardsScroll = nullptr;
    CardListView *m_cards = nullptr;
    // What setCards gave, kept until the cards' view is made.
    CardListView::CardFactory m_makeCard;
    CardListView::CardFiller m_fillCard;
    std::function<void(CardListView *)> m_prepareCards;
    TablePaginationBar *m_pager = nullptr;
};
