/*
 * Lets the user find tests by category or search text and add them to the order. Typing, choosing
 * a category and a change in either provider all end in refresh(), which reads both providers
 * again and rewrites the chips, the body, the rows' selection marks and the bottom bar. User
 * actions on rows run the other way: they change the order in the booking provider, whose changed
 * signal brings the new state back here, so the screen keeps no copy of the order to get out of
 * step. Only the placing of the tiles depends on width, and it is kept apart from that path.
 */
#include "screens/checkout/TestsGridScreen.h"

#include "config/AppTheme.h"
#include "config/ResponsiveHelper.h"
#include "frame/Router.h"
#include "models/CatalogueListModel.h"
#include "models/CheckoutRules.h"
#include "models/CountText.h"
#include "providers/BookingProvider.h"
#include "providers/CatalogueProvider.h"
#include "screens/checkout/CatalogueRowDelegate.h"
#include "screens/checkout/CheckoutKit.h"
#include "screens/checkout/ReviewOrderScreen.h"
#include "screens/checkout/TestDetailScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/StateView.h"
#include "widgets/TestCategoryCard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Enter opens the row's test; Space adds or removes it.
class CatalogueListView : public QListView {
public:
    // Both callbacks must be set before the view can take a key, since calling an empty
    // std::function throws. The constructor sets them straight after making the view.
    std::function<void(int)> onToggle;
    std::function<void(int)> onOpen;
    using QListView::QListView;

protected:
    // A handled key returns before the base class sees it; otherwise Space would also work the
    // view's own selection. With no current row these keys go to the base class like any other.
    // Key_Return is the main key and Key_Enter the one on the keypad.
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex current = currentIndex();
        if (current.isValid() && event->key() == Qt::Key_Space) {
            onToggle(current.row());
            return;
        }
        if (current.isValid() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
            onOpen(current.row());
            return;
        }
        QListView::keyPressEvent(event);
    }
};

} // namespace

// Builds every widget first and calls placeTiles() and refresh() last, because both write through
// member pointers that are set along the way. The providers are held as references and must
// outlive the screen.
TestsGridScreen::TestsGridScreen(CatalogueProvider &catalogue, BookingProvider &booking, QWidget *parent)
    : QWidget(parent), m_catalogue(catalogue), m_booking(booking)
{
    setObjectName(QStringLiteral("testsGrid"));
    CheckoutKit::Page page = CheckoutKit::makePage(this, QStringLiteral("Tests"), 1100, nullptr, true);
    // The list scrolls by itself, so the column does not.
    page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = page.column;

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("catalogueSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search diagnostic tests, organs or profiles..."));
    m_search->setAccessibleName(QStringLiteral("Search diagnostic tests, organs or profiles"));
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    // Runs on each edit, including the clear button, so emptying the field brings the tiles back
    // when the category is "All".
    connect(m_search, &QLineEdit::textChanged, this, &TestsGridScreen::refresh);
    column->addWidget(m_search);

    auto *chipScroll = new QScrollArea(this);
    chipScroll->setObjectName(QStringLiteral("categoryChipsScroll"));
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setWidgetResizable(true);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(chipScroll, "surface", QStringLiteral("clear"));
    chipScroll->viewport()->setAutoFillBackground(false);
    m_chips = new QWidget();
    m_chips->setObjectName(QStringLiteral("categoryChips"));
    m_chips->setAccessibleName(QStringLiteral("Categories"));
    m_chipRow = new QHBoxLayout(m_chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(8);
    // The stretch stays the last item of the row: rebuildChips() inserts its chips by index in
    // front of it, which keeps them packed to the left.
    m_chipRow->addStretch(1);
    chipScroll->setWidget(m_chips);
    chipScroll->setFixedHeight(48);
    column->addWidget(chipScroll);

    // The laboratory's tests or, while there are none to offer, the load's spinner or its
    // failure with Retry: the built-in examples are never offered for booking.
    m_state = new StateView(nullptr, this);
    m_state->setObjectName(QStringLiteral("catalogueState"));
    // The load is started and not waited for; its outcome reaches the page through the catalogue's
    // changed signal.
    connect(m_state, &StateView::retry, this, [this] { auto load = m_catalogue.fetchInitialData(); });
    m_state->setKeptFailureText([](const QString &error) { return QStringLiteral("Could not refresh the tests: %1").arg(error); });
    m_body = new QStackedWidget(m_state);
    m_body->setObjectName(QStringLiteral("catalogueBody"));
    m_tilesPage = new QWidget(m_body);
    auto *tilesOuter = new QVBoxLayout(m_tilesPage);
    tilesOuter->setContentsMargins(0, 4, 0, 0);
    m_tileGrid = new QGridLayout();
    m_tileGrid->setSpacing(12);
    tilesOuter->addLayout(m_tileGrid);
    tilesOuter->addStretch(1);
    for (const CheckoutRules::CategoryTile &tile : CheckoutRules::categoryTiles()) {
        auto *card = new TestCategoryCard(tile.name, tile.icon, AppTheme::categoryTint(tile.name), m_tilesPage);
        card->setObjectName(QStringLiteral("categoryTile_") + tile.name);
        card->setAccessibleName(tile.name);
        // Copied because the click comes long after the loop, when the tile this reference points
        // to may be gone.
        const QString name = tile.name;
        connect(card, &TestCategoryCard::tapped, this, [this, name] { showCategory(name); });
        m_tiles << card;
    }
    m_body->addWidget(m_tilesPage);

    auto *list = new CatalogueListView(m_body);
    list->onToggle = [this](int row) { toggleRow(row); };
    list->onOpen = [this](int row) { openRow(row); };
    m_list = list;
    m_list->setObjectName(QStringLiteral("catalogueList"));
    m_list->setAccessibleName(QStringLiteral("Tests"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view measures one row and uses its size for all, which keeps long lists quick but
    // requires the delegate to give every row the same height.
    m_list->setUniformItemSizes(true);
    m_list->viewport()->setAutoFillBackground(false);
    AppStyle::setStyleProperty(m_list, "surface", QStringLiteral("clear"));
    m_model = new CatalogueListModel(this);
    m_list->setModel(m_model);
    auto *delegate = new CatalogueRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    // The delegate's signals end in the same two functions as the keyboard callbacks above, so
    // mouse and keys act alike.
    connect(delegate, &CatalogueRowDelegate::toggled, this, [this](const QModelIndex &index) { toggleRow(index.row()); });
    connect(delegate, &CatalogueRowDelegate::opened, this, [this](const QModelIndex &index) { openRow(index.row()); });
    m_body->addWidget(m_list);

    m_empty = new QLabel(QStringLiteral("No matching tests found."), m_body);
    m_empty->setObjectName(QStringLiteral("catalogueEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(m_empty, AppTheme::TextRole::caption, 15);
    m_body->addWidget(m_empty);
    m_state->setContent(m_body);
    column->addWidget(m_state, 1);

    m_bottom = page.bottom;
    auto bar = CheckoutKit::fillBottomBar(page, QString(), QStringLiteral("Review Order"), QStringLiteral("reviewOrderButton"));
    m_count = bar.caption;
    m_total = bar.amount;
    m_fee = bar.fee;
    connect(bar.button, &QPushButton::clicked, this, &TestsGridScreen::openReview);

    connect(&m_catalogue, &CatalogueProvider::changed, this, &TestsGridScreen::refresh);
    connect(&m_booking, &BookingProvider::changed, this, &TestsGridScreen::refresh);
    placeTiles();
    refresh();
}

// The state view is asked first, because the stack has a current page even while a spinner or a
// failure is what shows. Only when the content is up does the current page decide the answer.
QString TestsGridScreen::bodyFace() const
{
    if (m_state->face() == StateView::Face::failed)
        return QStringLiteral("failed");
    if (m_state->face() != StateView::Face::content)
        return QStringLiteral("loading");
    if (m_body->currentWidget() == m_tilesPage)
        return QStringLiteral("tiles");
    return m_body->currentWidget() == m_list ? QStringLiteral("list") : QStringLiteral("empty");
}

void TestsGridScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

void TestsGridScreen::placeTiles()
{
    // The column count follows the whole window's width, not this widget's. Most resizes leave it
    // unchanged and stop at the check below; m_tileColumns starts at 0, so the first call does
    // place the tiles.
    const int columns = ResponsiveHelper::gridCrossAxisCount(window() ? window()->width() : width());
    if (columns == m_tileColumns)
        return;
    m_tileColumns = columns;
    for (TestCategoryCard *tile : std::as_const(m_tiles))
        m_tileGrid->removeWidget(tile);
    // Tiles fill row by row: with 4 columns, the sixth tile (i = 5) goes to row 1, column 1.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_tileGrid->addWidget(m_tiles[i], i / columns, i % columns);
    // Columns no longer used get their stretch back to 0. Without that, going from 4 columns to 2
    // would leave two empty ones still taking their share of the width.
    for (int c = 0; c < 6; ++c)
        m_tileGrid->setColumnStretch(c, c < columns ? 1 : 0);
}

void TestsGridScreen::rebuildChips(const QStringList &categories)
{
    // The same names in the same order keep the buttons. This matters because refresh() also runs
    // from a chip's own click, where rebuilding would delete the button still handling that click.
    if (categories == m_chipNames)
        return;
    m_chipNames = categories;
    // Deleting a button also takes it out of the row's layout, and the list is cleared at once so
    // that no dangling pointer stays in it.
    qDeleteAll(m_chipButtons);
    m_chipButtons.clear();
    for (int i = 0; i < categories.size(); ++i) {
        auto *chip = new QPushButton(categories[i], m_chips);
        chip->setObjectName(QStringLiteral("categoryChip_") + categories[i]);
        chip->setAccessibleName(categories[i]);
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        const QString name = categories[i];
        connect(chip, &QPushButton::clicked, this, [this, name] { showCategory(name); });
        m_chipRow->insertWidget(i, chip);
        m_chipButtons << chip;
    }
}

// Refreshes even when the category is the one already chosen: a click on a checkable chip flips
// it, and refresh() sets it back to checked.
void TestsGridScreen::showCategory(const QString &category)
{
    m_category = category;
    refresh();
}

void TestsGridScreen::refresh()
{
    const bool offered = m_catalogue.hasLaboratoryTests();
    m_state->setState(m_catalogue.catalogueLoad());

    // The built-in examples' categories are no more the laboratory's than their tests.
    rebuildChips(offered ? m_catalogue.availableCategories() : QStringList{QStringLiteral("All")});
    const QString &category = m_category;
    for (QPushButton *chip : std::as_const(m_chipButtons)) {
        const bool on = chip->text() == category;
        chip->setChecked(on);
        AppStyle::setStyleProperty(chip, "segment", on ? QStringLiteral("on") : QStringLiteral("off"));
    }

    // The ids are gathered in a set so that a row can be marked by a quick lookup instead of a
    // walk through the order.
    QSet<qint64> selected;
    for (const TestModel &test : m_booking.selectedTests())
        selected.insert(test.id);
    // Tiles show only when nothing narrows the list. "All" with "thy" typed gives the list, and so
    // does any other category with an empty search.
    const bool browsing = category == QLatin1String("All") && m_search->text().isEmpty();
    if (browsing) {
        m_body->setCurrentWidget(m_tilesPage);
    } else {
        const QList<TestModel> tests = offered ? m_catalogue.filteredTests(category, m_search->text()) : QList<TestModel>();
        m_model->setTests(tests, selected);
        m_body->setCurrentWidget(tests.isEmpty() ? static_cast<QWidget *>(m_empty) : m_list);
    }
    // While the tiles show, the model keeps the rows of the last search and only their selection
    // marks are renewed, so the model still agrees with the order.
    if (browsing)
        m_model->setTests(m_model->tests(), selected);

    const qsizetype count = m_booking.selectedTests().size();
    // The bar goes away with the last test of the order; its texts are written in any case, so
    // they are right when it returns.
    m_bottom->setVisible(count > 0);
    m_count->setText(CountText::of(count, QStringLiteral("Test Selected"), QStringLiteral("Tests Selected")));
    CheckoutKit::showTotal(m_total, m_fee, m_booking);
}

void TestsGridScreen::toggleRow(int row)
{
    // Also turns away -1, the row an invalid index gives. The rows are not redrawn here: the
    // booking provider's changed signal does that through refresh().
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_booking.toggleTest(m_model->testAt(row));
}

void TestsGridScreen::openRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The detail screen takes the test by value, so later searches may replace the model's rows
    // while that page is open.
    Router::push(this, new TestDetailScreen(m_catalogue, m_booking, m_model->testAt(row)));
}

void TestsGridScreen::openReview() { Router::push(this, new ReviewOrderScreen(m_catalogue, m_booking)); }
