#include "models/KeyedTableModel.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "widgets/MessageBar.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/StateView.h"
#include "widgets/StatusPill.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/ActionsDelegate.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ChipFlow.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/PlainToneDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include "RowActionProbe.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPicture>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

namespace {

struct Sample {
    QString key;
    QString name;
    bool paid = false;
    bool operator==(const Sample &) const = default;
};

QList<Sample> samples(int count, const QString &prefix = QStringLiteral("s"))
{
    QList<Sample> list;
    for (int i = 0; i < count; ++i)
        list << Sample{prefix + QString::number(i), QStringLiteral("Sample %1").arg(i), i % 2 == 0};
    return list;
}

class SamplesModel : public KeyedTableModel<Sample> {
public:
    enum Column { Position, Name, Status, Actions, ColumnCount };
    QString keyOf(const Sample &s) const override { return s.key; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const Sample *s = recordAt(index.row());
        if (!s)
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return index.column() == Name ? s->name : index.column() == Status ? (s->paid ? "Paid" : "Unpaid") : QVariant();
        case ListRoles::RowKey:
            return s->key;
        case ListRoles::Filter:
            return s->name;
        case ListRoles::ChipKeys:
            return QStringList{s->paid ? QStringLiteral("paid") : QStringLiteral("unpaid")};
        case ListRoles::PillText:
            return s->paid ? QStringLiteral("Paid") : QStringLiteral("Unpaid");
        case ListRoles::PillTone:
            return QVariant::fromValue(s->paid ? Tone::success : Tone::danger);
        default:
            return {};
        }
    }
};

// A card: the sample's name, its pill and a button per row action.
class SampleCard : public QWidget {
public:
    SampleCard(const RowActions &actions, QWidget *parent) : QWidget(parent), m_actions(actions)
    {
        auto *column = new QVBoxLayout(this);
        m_name = new QLabel(this);
        column->addWidget(m_name);
        m_pill = new StatusPill(this);
        column->addWidget(m_pill);
        m_buttons = actions.makeButtons(this, [this] { return QModelIndex(m_row); });
        for (QPushButton *button : m_buttons)
            column->addWidget(button);
        setMinimumHeight(160);
    }
    void setRow(const QModelIndex &row)
    {
        m_row = row;
        m_name->setText(row.siblingAtColumn(SamplesModel::Name).data().toString());
        m_pill->setPill(row.data(ListRoles::PillText).toString(), row.data(ListRoles::PillTone).value<Tone>());
        m_actions.updateButtons(m_buttons, row);
    }
    QPersistentModelIndex m_row;
    const RowActions &m_actions;
    QLabel *m_name;
    StatusPill *m_pill;
    QList<QPushButton *> m_buttons;
};

// The samples with a tick box in the position column, the ticks kept by key.
class TickedSamplesModel : public SamplesModel {
public:
    QStringList ticked;
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::CheckStateRole && index.column() == Position && recordAt(index.row()))
            return ticked.contains(record(index.row()).key) ? Qt::Checked : Qt::Unchecked;
        return SamplesModel::data(index, role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || index.column() != Position || !recordAt(index.row()))
            return false;
        const QString key = record(index.row()).key;
        ticked.removeAll(key);
        if (value.toInt() == Qt::Checked)
            ticked << key;
        Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    void clear()
    {
        ticked.clear();
        Q_EMIT dataChanged(index(0, Position), index(rowCount() - 1, Position), {Qt::CheckStateRole});
    }
};

// A page over the samples, as a list page is made: a model, chips, cards and actions.
struct PageFixture {
    SamplesModel model;
    QStringList acted;
    int loads = 0;
    RowActions *actions;
    ListPage page;

    // `payWords`: the payment's words for a row, where they follow it.
    explicit PageFixture(std::function<QString(const QModelIndex &)> payWords = {})
    {
        const auto record = [this](const QString &key) {
            return [this, key](const QModelIndex &row) { acted << key + QLatin1Char(':') + row.data(ListRoles::RowKey).toString(); };
        };
        // Nothing is owed on a paid sample.
        const auto owes = [](const QModelIndex &row) { return !row.data(ListRoles::ChipKeys).toStringList().contains("paid"); };
        actions = new RowActions({{"open", "Open", QKeySequence(Qt::CTRL | Qt::Key_O), "visibility", Tone::neutral, record("open")},
                                  {"pay", "Record Payment", QKeySequence(Qt::CTRL | Qt::Key_P), "currency_rupee", Tone::success,
                                   record("pay"), -1, owes, std::move(payWords)}},
                                 &page);
        page.setBanner("Samples", "Every sample of the day");
        page.setSearchHint("Search samples", "Search samples");
        page.setChips({{"all", "All"}, {"paid", "Paid"}, {"unpaid", "Unpaid"}}, "Sample status");
        page.setModel(&model, SamplesModel::Position);
        page.setCards([this](QWidget *parent) -> QWidget * { return new SampleCard(*actions, parent); },
                      [](QWidget *card, const QModelIndex &row) { static_cast<SampleCard *>(card)->setRow(row); });
        page.setRowActions(actions, SamplesModel::Actions);
        page.setCountText([](int count) { return QStringLiteral("%1 Samples").arg(count); });
        page.setFailureText([](const QString &error) { return "Could not refresh the samples: " + error; });
        page.setLoader([this] { ++loads; });
        page.table()->horizontalHeader()->setStretchLastSection(true);
        page.resize(900, 700);
    }
    // The page over `count` samples, loaded.
    void load(int count)
    {
        model.setRows(samples(count));
        page.setState(LoadStatus::loaded, true, std::nullopt);
    }
    QList<SampleCard *> cards() const
    {
        QList<SampleCard *> list;
        for (QWidget *card : page.cards()->cards())
            list << static_cast<SampleCard *>(card);
        return list;
    }
    QModelIndex tableRow(const QString &key) const
    {
        for (int r = 0; r < page.pages()->rowCount(); ++r)
            if (page.pages()->index(r, 0).data(ListRoles::RowKey).toString() == key)
                return page.pages()->index(r, 0);
        return {};
    }
};

// A page inside a page that scrolls as a whole (its rows stand as tall as they are), shown;
// the page is handed back before the fixture that owns it goes.
struct ScrollingHost {
    QScrollArea outer;
    explicit ScrollingHost(ListPage &page, QSize size)
    {
        outer.setWidgetResizable(true);
        outer.resize(size);
        outer.setWidget(&page);
        outer.show();
    }
    ~ScrollingHost() { outer.takeWidget(); }
    // How far under the bottom of `rows` the pager starts, in the page.
    static int pagerGap(ListPage &page, QWidget *rows)
    {
        return page.pager()->mapTo(&page, QPoint(0, 0)).y() - rows->mapTo(&page, QPoint(0, rows->height())).y();
    }
};

} // namespace

// The list page scaffold: row actions the same in card, menu and table; the states; the
// filter, the pager and a reload that keeps the cards and their scroll.
class TestUiListPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An action that may not be done for a row is disabled in its card, in its context
    // menu and in the table's action column (a click there does nothing), and its shortcut
    // follows the current row.
    void actionEnabledPerRow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("payment of an unpaid sample") << "s1" << "pay" << true;
        QTest::newRow("payment of a paid sample") << "s0" << "pay" << false;
        QTest::newRow("opening a paid sample") << "s0" << "open" << true;
    }
    void actionEnabledPerRow()
    {
        QFETCH(QString, key);
        QFETCH(QString, action);
        QFETCH(bool, enabled);
        PageFixture f;
        f.model.setRows(samples(4));
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        const QModelIndex row = f.tableRow(key);
        QVERIFY(row.isValid());

        // The card.
        f.page.setViewMode(ViewMode::Cards);
        QTRY_COMPARE(f.cards().size(), 4);
        QPushButton *button = f.cards().at(row.row())->findChild<QPushButton *>("rowAction_" + action);
        QVERIFY(button);
        QCOMPARE(button->isEnabled(), enabled);

        // The context menu.
        std::unique_ptr<QMenu> menu(f.actions->makeMenu(row, &f.page));
        QAction *item = menu->findChild<QAction *>("rowAction_" + action);
        QVERIFY(item);
        QCOMPARE(item->isEnabled(), enabled);

        // The table's action column: a click on the action's icon.
        f.page.setViewMode(ViewMode::Table);
        RecordTableView *table = f.page.table();
        QTRY_VERIFY(table->isVisible());
        auto *delegate = qobject_cast<ActionsDelegate *>(table->itemDelegateForColumn(SamplesModel::Actions));
        QVERIFY(delegate);
        const QRect cell = table->visualRect(row.siblingAtColumn(SamplesModel::Actions));
        const QRect icon = delegate->buttonRects(cell).at(delegate->keys().indexOf(action));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, icon.center());
        QCOMPARE(f.acted, enabled ? QStringList{action + ':' + key} : QStringList());

        // The shortcut acts on the current row.
        table->setCurrentIndex(row);
        QAction *shortcut = f.actions->action(RowActionProbe::indexOf(*f.actions, action));
        QCOMPARE(shortcut->isEnabled(), enabled);
        f.acted.clear();
        shortcut->trigger();
        QCOMPARE(f.acted, enabled ? QStringList{action + ':' + key} : QStringList());
    }

    // The action buttons rows share, enabled or not, are copied from their first painting:
    // the action column shows the same pixels as when each button is painted where it stands
    // (a recording played back paints them so), on the first painting and on later ones.
    void sharedLooksPaintTheSamePixels()
    {
        PageFixture f;
        f.load(6);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        RecordTableView *table = f.page.table();
        QWidget *rows = table->viewport();
        const QRect column(table->columnViewportPosition(SamplesModel::Actions), 0, table->columnWidth(SamplesModel::Actions),
                           table->rowViewportPosition(5) + table->rowHeight(5));
        const auto painted = [&](bool recorded) {
            QImage image(rows->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            if (recorded) {
                QPicture picture;
                QPainter recording(&picture);
                rows->render(&recording);
                recording.end();
                QPainter p(&image);
                p.drawPicture(0, 0, picture);
            } else {
                rows->render(&image);
            }
            return image.copy(column);
        };
        QPixmapCache::clear();
        const QImage first = painted(false);
        const QImage copied = painted(false);
        const QImage inPlace = painted(true);
        QCOMPARE(first, inPlace);
        QCOMPARE(copied, inPlace);
    }

    // A row keeps one shade across its columns, whatever draws each cell (plain toned
    // words beside a pill): every other row in the light grey, the chosen row in the tint.
    void rowKeepsOneShadeAcrossColumns_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QColor>("ground");
        QTest::newRow("first row") << 0 << false << QColor(AppTheme::surface);
        QTest::newRow("second row") << 1 << false << QColor(AppTheme::subtleGround);
        QTest::newRow("chosen row") << 3 << true << QColor(AppTheme::primarySoft);
    }
    void rowKeepsOneShadeAcrossColumns()
    {
        QFETCH(int, row);
        QFETCH(bool, chosen);
        QFETCH(QColor, ground);
        SamplesModel model;
        model.setRows(samples(4));
        RecordTableView table;
        table.setModel(&model);
        table.setItemDelegate(new PlainToneDelegate(&table));
        table.setItemDelegateForColumn(SamplesModel::Status, new PillDelegate(AppTheme::font(11, QFont::Bold), &table));
        table.resize(700, 400);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        if (chosen)
            table.selectRow(row);
        const QImage image = table.viewport()->grab().toImage();
        const int y = table.rowViewportPosition(row) + table.rowHeight(row) / 2;
        for (int column = 0; column < SamplesModel::ColumnCount; ++column) {
            const QColor seen = image.pixelColor(table.columnViewportPosition(column) + 2, y);
            QVERIFY2(seen == ground, qPrintable(QStringLiteral("column %1: %2, not %3").arg(column).arg(seen.name(), ground.name())));
        }
    }

    // An action's words may follow its row: the menu says the row's words, and an action
    // the rule says nothing of keeps its own.
    void actionTextPerRow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("payment of an unpaid sample") << "s1" << "pay" << "Pay the Balance";
        QTest::newRow("payment of a paid sample") << "s0" << "pay" << "Record Payment";
        QTest::newRow("opening") << "s1" << "open" << "Open";
    }
    void actionTextPerRow()
    {
        QFETCH(QString, key);
        QFETCH(QString, action);
        QFETCH(QString, text);
        PageFixture f([](const QModelIndex &row) {
            const bool owes = row.data(ListRoles::ChipKeys).toStringList().contains("unpaid");
            return owes ? QStringLiteral("Pay the Balance") : QString();
        });
        f.model.setRows(samples(4));
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        const QModelIndex row = f.tableRow(key);
        QVERIFY(row.isValid());
        QCOMPARE(f.actions->text(RowActionProbe::indexOf(*f.actions, action), row), text);
        std::unique_ptr<QMenu> menu(f.actions->makeMenu(row, &f.page));
        QCOMPARE(menu->findChild<QAction *>("rowAction_" + action)->text(), text);
    }

    // A page's own words on the empty face (a hint and a button that leads on) and on the
    // failed face's button, which still loads again.
    void stateViewTakesThePagesWords()
    {
        PageFixture f;
        StateView *state = f.page.stateView();
        auto *lead = new QPushButton("Create One", state);
        lead->setObjectName("leadButton");
        state->addEmptyAction(lead);
        state->setEmptyHint("Samples come from the bookings.");
        state->setRetryText("Try Again");
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));

        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        QCOMPARE(state->face(), StateView::Face::empty);
        QCOMPARE(state->emptyHint(), QStringLiteral("Samples come from the bookings."));
        QVERIFY(state->findChild<QLabel *>("stateEmptyHint")->isVisible());
        QVERIFY(lead->isVisible());

        f.page.setState(LoadStatus::failed, false, QStringLiteral("Server said no."));
        QCOMPARE(state->face(), StateView::Face::failed);
        QVERIFY(!lead->isVisible());
        auto *retry = state->findChild<QAbstractButton *>("stateRetry");
        QCOMPARE(retry->text(), QStringLiteral("Try Again"));
        QCOMPARE(retry->accessibleName(), QStringLiteral("Try Again"));
        const int before = f.loads;
        retry->click();
        QCOMPARE(f.loads, before + 1);
    }

    // A chip hidden for now takes no room among the others, and comes back in its place.
    void hiddenChipTakesNoRoom()
    {
        ChipFlow flow(8, 8);
        QList<QPushButton *> chips;
        for (const char *text : {"One", "Two", "Three"}) {
            chips << new QPushButton(text);
            flow.addChip(chips.last());
        }
        flow.resize(600, 40);
        flow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&flow));
        flow.relayout();
        const int secondX = chips[1]->x();
        chips[1]->hide();
        flow.relayout();
        QCOMPARE(chips[2]->x(), secondX);
        chips[1]->show();
        flow.relayout();
        QCOMPARE(chips[1]->x(), secondX);
        QVERIFY(chips[2]->x() > secondX);
    }

    void states_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("face");
        QTest::addColumn<bool>("failureBar");
        using F = StateView::Face;
        QTest::newRow("first load") << int(LoadStatus::loading) << false << 0 << int(F::loading) << false;
        QTest::newRow("first load failed") << int(LoadStatus::failed) << false << 0 << int(F::failed) << false;
        QTest::newRow("nothing there") << int(LoadStatus::loaded) << true << 0 << int(F::empty) << false;
        QTest::newRow("rows") << int(LoadStatus::loaded) << true << 3 << int(F::content) << false;
        QTest::newRow("reload runs over rows") << int(LoadStatus::loading) << true << 3 << int(F::content) << false;
        QTest::newRow("reload failed over rows") << int(LoadStatus::failed) << true << 3 << int(F::content) << true;
        // An empty list kept through a failed reload is not known to be empty.
        QTest::newRow("reload failed over none") << int(LoadStatus::failed) << true << 0 << int(F::failed) << false;
    }
    void states()
    {
        QFETCH(int, status);
        QFETCH(bool, hasValue);
        QFETCH(int, rows);
        QFETCH(int, face);
        QFETCH(bool, failureBar);
        PageFixture f;
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCOMPARE(f.loads, 1); // loaded on first show
        f.model.setRows(samples(rows));
        f.page.setState(LoadStatus(status), hasValue, status == int(LoadStatus::failed) ? std::optional<QString>("Server said no.") : std::nullopt);
        QCOMPARE(int(f.page.stateView()->face()), face);
        QCOMPARE(f.page.refreshButton()->isEnabled(), status != int(LoadStatus::loading));
        LoadFailureBar *bar = f.page.stateView()->failureBar();
        QCOMPARE(bar->isVisible(), failureBar);
        if (failureBar) {
            QCOMPARE(bar->text(), QStringLiteral("Could not refresh the samples: Server said no."));
            QCOMPARE(f.page.table()->model()->rowCount(), rows);
            // The bar's "Retry" loads again, and the bar stays until a load is good.
            bar->retryButton()->click();
            QCOMPARE(f.loads, 2);
            QVERIFY(bar->isVisible());
        }
        if (face == int(StateView::Face::failed)) {
            f.page.stateView()->findChild<QAbstractButton *>("stateRetry")->click();
            QCOMPARE(f.loads, 2);
        }
        // F5 and the refresh button load again.
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        const int before = f.loads;
        f.page.refreshButton()->click();
        QCOMPARE(f.loads, before + 1);
    }

    void filterAndPages_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("rowsShown");
        QTest::addColumn<int>("firstNumber");
        QTest::newRow("all, page 3") << "all" << "" << 3 << "120 Samples" << 20 << 101;
        QTest::newRow("paid") << "paid" << "" << 1 << "60 Samples" << 50 << 1;
        QTest::newRow("paid, page past the end") << "paid" << "" << 3 << "60 Samples" << 10 << 51;
        QTest::newRow("search") << "all" << "sample 11" << 1 << "11 Samples" << 11 << 1;
        QTest::newRow("search and chip") << "unpaid" << "sample 11" << 1 << "6 Samples" << 6 << 1;
    }
    void filterAndPages()
    {
        QFETCH(QString, chip);
        QFETCH(QString, search);
        QFETCH(int, page);
        QFETCH(QString, count);
        QFETCH(int, rowsShown);
        QFETCH(int, firstNumber);
        PageFixture f;
        f.model.setRows(samples(120));
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        QSignalSpy chosen(&f.page, &ListPage::chipChanged);
        f.page.findChild<QRadioButton *>("listChip_" + chip)->click();
        QCOMPARE(chosen.size(), chip == "all" ? 0 : 1);
        QCOMPARE(f.page.chip(), chip);
        f.page.searchField()->setText(search);
        f.page.pager()->pageChanged(page);
        QCOMPARE(f.page.countLabel()->text(), count);
        QCOMPARE(f.page.table()->model()->rowCount(), rowsShown);
        QCOMPARE(f.page.table()->model()->index(0, SamplesModel::Position).data().toInt(), firstNumber);
        QCOMPARE(f.page.pager()->currentPage(), f.page.pages()->shownPage());
    }

    // A list shown whole has no pager and shows every row in table and cards; without its
    // search row, F5 still loads again.
    void unpagedWithoutSearch()
    {
        PageFixture f;
        f.page.setPaged(false);
        f.page.setSearchRowVisible(false);
        f.model.setRows(samples(120));
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCOMPARE(f.page.table()->model()->rowCount(), 120);
        QVERIFY(!f.page.pager()->isVisible());
        QVERIFY(!f.page.searchField()->isVisible());
        f.page.setViewMode(ViewMode::Cards);
        QTRY_COMPARE(f.cards().size(), 120);
        const int before = f.loads;
        f.page.table()->setFocus();
        QTest::keyClick(f.page.table(), Qt::Key_F5);
        QCOMPARE(f.loads, before + 1);
    }

    // "Select page" ticks the rows of the page shown and shows ticked while they all are;
    // unticking it unticks that page, or empties the whole selection where the page says so.
    // Space ticks the current row, a card's box its row.
    void ticksAndSelectPage_data()
    {
        QTest::addColumn<bool>("clearsAll");
        QTest::addColumn<int>("leftAfterUnticking");
        QTest::newRow("unticking unticks the page") << false << 50;
        QTest::newRow("unticking empties the selection") << true << 0;
    }
    void ticksAndSelectPage()
    {
        QFETCH(bool, clearsAll);
        QFETCH(int, leftAfterUnticking);
        TickedSamplesModel model;
        ListPage page;
        page.setModel(&model, SamplesModel::Position);
        int changes = 0;
        QObject::connect(&page, &ListPage::ticksChanged, [&changes] { ++changes; });
        page.setTicks(SamplesModel::Position, clearsAll ? std::function<void()>([&model] { model.clear(); }) : std::function<void()>());
        page.setCards([](QWidget *parent) -> QWidget * { return new QCheckBox(parent); },
                      [&page](QWidget *card, const QModelIndex &row) { page.bindCardTick(static_cast<QCheckBox *>(card), row); });
        model.setRows(samples(120));
        page.setState(LoadStatus::loaded, true, std::nullopt);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCheckBox *box = page.selectPageBox();
        QVERIFY(box->isVisible());
        QVERIFY(!box->isChecked());

        box->click();
        QCOMPARE(model.ticked.size(), 50);
        QCOMPARE(model.ticked.first(), QStringLiteral("s0"));
        QVERIFY(box->isChecked());
        QVERIFY(changes > 0);
        page.pages()->setRequestedPage(2);
        QVERIFY(!box->isChecked());
        box->click();
        QCOMPARE(model.ticked.size(), 100);
        QVERIFY(model.ticked.contains(QStringLiteral("s99")));
        box->click();
        QCOMPARE(model.ticked.size(), leftAfterUnticking);
        QVERIFY(!model.ticked.contains(QStringLiteral("s99")));

        page.table()->setFocus();
        page.table()->setCurrentIndex(page.pages()->index(3, SamplesModel::Name));
        QTest::keyClick(page.table(), Qt::Key_Space);
        QVERIFY(model.ticked.contains(QStringLiteral("s53")));
        QVERIFY(page.isTicked(page.pages()->index(3, 0)));

        page.setViewMode(ViewMode::Cards);
        QTRY_COMPARE(page.cards()->cards().size(), 50);
        auto *card = static_cast<QCheckBox *>(page.cards()->cards().at(3));
        QVERIFY(card->isChecked());
        card->click();
        QVERIFY(!model.ticked.contains(QStringLiteral("s53")));
        static_cast<QCheckBox *>(page.cards()->cards().at(4))->click();
        QVERIFY(model.ticked.contains(QStringLiteral("s54")));
    }

    // In a row too narrow for the count, the switch's words and the page's buttons, the
    // switch shows its icons alone (its buttons keep their names) rather than cut words; with
    // room again the words come back.
    void narrowSwitchKeepsItsIcons()
    {
        TickedSamplesModel model;
        // In a column that gives it its width, as a page's column does, whatever it asks for.
        QWidget column;
        column.resize(900, 600);
        ListPage page(&column);
        page.setModel(&model, SamplesModel::Position);
        page.setCountText([](int n) { return QStringLiteral("%1 Bookings Registered Today").arg(n); });
        model.setRows(samples(10));
        page.setState(LoadStatus::loaded, true, std::nullopt);
        page.resize(900, 600);
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        auto *table = page.findChild<QRadioButton *>(QStringLiteral("tableViewButton"));
        auto *cards = page.findChild<QRadioButton *>(QStringLiteral("cardsViewButton"));
        QVERIFY(table && cards);
        QCOMPARE(table->text(), QStringLiteral("Table View"));
        QCOMPARE(cards->text(), QStringLiteral("Cards View"));

        page.resize(380, 600);
        QTRY_COMPARE(table->text(), QString());
        QCOMPARE(cards->text(), QString());
        QCOMPARE(table->accessibleName(), QStringLiteral("Table View"));
        QCOMPARE(cards->toolTip(), QStringLiteral("Cards View"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // What the row holds now fits it.
        QVERIFY(page.findChild<QFrame *>(QStringLiteral("viewModeSwitch"))->geometry().right() <= page.width());

        page.resize(900, 600);
        QTRY_COMPARE(table->text(), QStringLiteral("Table View"));
        QCOMPARE(cards->toolTip(), QString());
    }

    // The bulk bar after "Select page" stands in the count row only while it holds an action
    // to show: empty, it took a gap of the row's and set the box apart from the view switch.
    void bulkBarStandsOnlyWithAnAction()
    {
        TickedSamplesModel model;
        ListPage page;
        page.setModel(&model, SamplesModel::Position);
        page.setTicks(SamplesModel::Position, {});
        auto *action = new QPushButton(QStringLiteral("Delete Selected (0)"));
        action->hide();
        page.bulkBar()->addWidget(action);
        model.setRows(samples(10));
        page.setState(LoadStatus::loaded, true, std::nullopt);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto *bar = page.findChild<QWidget *>(QStringLiteral("listBulkBar"));
        QVERIFY(bar);
        QTRY_VERIFY(!bar->isVisible());
        action->show();
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(action->isVisible());
        action->hide();
        QTRY_VERIFY(!bar->isVisible());
        // A page that hides its count row hides the bar with it, action or not.
        action->show();
        QTRY_VERIFY(bar->isVisible());
        page.setCountRowVisible(false);
        QVERIFY(!bar->isVisible());
        page.setCountRowVisible(true);
        QTRY_VERIFY(bar->isVisible());
    }

    // The tick box over the rows says what it ticks, in the same words on every list: all
    // the rows listed while they stand on one page, the page shown past that.
    void selectBoxSaysWhatItTicks_data()
    {
        QTest::addColumn<bool>("paged");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("words");
        QTest::newRow("a list shown whole") << false << 120 << QString() << "Select all listed";
        QTest::newRow("one page of rows") << true << 26 << QString() << "Select all listed";
        QTest::newRow("a full page") << true << 50 << QString() << "Select all listed";
        QTest::newRow("more than a page") << true << 120 << QString() << "Select page";
        QTest::newRow("searched down to one page") << true << 120 << "Sample 1" << "Select all listed";
    }
    void selectBoxSaysWhatItTicks()
    {
        QFETCH(bool, paged);
        QFETCH(int, rows);
        QFETCH(QString, search);
        QFETCH(QString, words);
        TickedSamplesModel model;
        ListPage page;
        page.setModel(&model, SamplesModel::Position);
        page.setPaged(paged);
        page.setTicks(SamplesModel::Position);
        model.setRows(samples(rows));
        page.setState(LoadStatus::loaded, true, std::nullopt);
        page.resize(900, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.searchField()->setText(search);
        QCheckBox *box = page.selectPageBox();
        QTRY_COMPARE(box->text(), words);
        QCOMPARE(box->accessibleName(), words);
    }

    // Inside a page that scrolls as a whole, the table and the cards stand as tall as all
    // their rows, also after a reload brings more; the page scrolls, they do not.
    void growsWithRows_data()
    {
        QTest::addColumn<ViewMode>("view");
        QTest::newRow("table") << ViewMode::Table;
        QTest::newRow("cards") << ViewMode::Cards;
    }
    void growsWithRows()
    {
        QFETCH(ViewMode, view);
        PageFixture f;
        f.page.setPaged(false);
        f.page.setSearchRowVisible(false);
        f.page.setGrowsWithRows(true);
        f.model.setRows(samples(12));
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        f.page.setViewMode(view);
        ScrollingHost host(f.page, QSize(900, 600));
        QScrollArea &outer = host.outer;
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        QAbstractScrollArea *rows = view == ViewMode::Cards ? static_cast<QAbstractScrollArea *>(f.page.cardsScroll())
                                                                   : f.page.table();
        const int rowCount = view == ViewMode::Cards ? 12 : 0;
        QTRY_COMPARE(f.cards().size(), rowCount);
        QTRY_VERIFY(outer.verticalScrollBar()->maximum() > 0);
        QTRY_COMPARE(rows->verticalScrollBar()->maximum(), 0);
        const int twelve = rows->height();

        f.model.setRows(samples(24));
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        QTRY_COMPARE(f.cards().size(), 2 * rowCount);
        QTRY_VERIFY(rows->height() > twelve * 3 / 2);
        QTRY_COMPARE(rows->verticalScrollBar()->maximum(), 0);
        QVERIFY(outer.verticalScrollBar()->maximum() > 0);
    }

    // Rows that stand as tall as they are keep the pager right under the last of them, in a
    // page taller than they need: the room left over goes below the pager.
    void pagerStandsUnderTheRows_data()
    {
        QTest::addColumn<ViewMode>("view");
        QTest::newRow("table") << ViewMode::Table;
        QTest::newRow("cards") << ViewMode::Cards;
    }
    void pagerStandsUnderTheRows()
    {
        QFETCH(ViewMode, view);
        PageFixture f;
        f.page.setGrowsWithRows(true);
        f.load(3);
        f.page.setViewMode(view);
        ScrollingHost host(f.page, QSize(900, 1400));
        QVERIFY(QTest::qWaitForWindowExposed(&host.outer));
        QWidget *rows = view == ViewMode::Cards ? static_cast<QWidget *>(f.page.cardsScroll()) : f.page.table();
        QTRY_COMPARE(f.cards().size(), view == ViewMode::Cards ? 3 : 0);
        QTRY_VERIFY(f.page.pager()->isVisible());
        QTRY_VERIFY2(ScrollingHost::pagerGap(f.page, rows) >= 0 && ScrollingHost::pagerGap(f.page, rows) <= 16,
                     qPrintable(QStringLiteral("the pager starts %1 px under the rows").arg(ScrollingHost::pagerGap(f.page, rows))));
    }

    // Rows that come or go in a page that scrolls as a whole are drawn in place: the first
    // frame after them already has the page laid out for their height, the pager right
    // under the last row. (The layouts above the table took the new height one turn of the
    // event loop at a time, the first frame drawn with the pager where the old rows ended.)
    void rowsThatChangeHeightAreDrawnInPlace_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("fewer") << 30 << 4;
        QTest::newRow("more") << 4 << 30;
    }
    void rowsThatChangeHeightAreDrawnInPlace()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        PageFixture f;
        f.page.setGrowsWithRows(true);
        f.load(before);
        ScrollingHost host(f.page, QSize(900, 1400));
        QVERIFY(QTest::qWaitForWindowExposed(&host.outer));
        RecordTableView *table = f.page.table();
        const auto gap = [&] { return ScrollingHost::pagerGap(f.page, table); };
        QTRY_VERIFY(f.page.pager()->isVisible());
        QTRY_VERIFY(gap() >= 0 && gap() <= 16);
        QTest::qWait(50);

        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } paints;
        table->viewport()->installEventFilter(&paints);
        f.model.setRows(samples(after, QStringLiteral("t")));
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        QVERIFY2(gap() >= 0 && gap() <= 16, qPrintable(QStringLiteral("the pager starts %1 px under the rows").arg(gap())));
        table->viewport()->removeEventFilter(&paints);
    }

    // A page's own words under the spinner, and its hint and buttons under the empty
    // message, each shown only on its face.
    void stateViewLoadingTextAndEmptyExtra()
    {
        StateView view;
        view.setLoadingText("Loading the samples...");
        auto *extra = new QPushButton("Add a sample");
        view.addEmptyAction(extra);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *loading = view.findChild<QLabel *>("stateLoadingText");
        QVERIFY(loading);
        QCOMPARE(loading->text(), QStringLiteral("Loading the samples..."));
        view.setState(LoadStatus::loading, false, std::nullopt);
        QVERIFY(loading->isVisible());
        QVERIFY(!extra->isVisible());
        view.setState(LoadStatus::loaded, true, std::nullopt, true);
        QCOMPARE(view.face(), StateView::Face::empty);
        QVERIFY(extra->isVisible());
        QVERIFY(!loading->isVisible());
        view.setState(LoadStatus::failed, false, QStringLiteral("Server said no."));
        QVERIFY(!extra->isVisible());
    }

    // The cards' view is made once, whichever way it is first reached, and shows the rows.
    void cardsViewMadeOnce_data()
    {
        QTest::addColumn<QString>("reach");
        QTest::newRow("view asked for") << "cards";
        QTest::newRow("scroll area asked for") << "scroll";
        QTest::newRow("cards shown") << "shown";
    }
    void cardsViewMadeOnce()
    {
        QFETCH(QString, reach);
        PageFixture f;
        f.load(3);
        if (reach == "cards")
            QVERIFY(f.page.cards());
        else if (reach == "scroll")
            QVERIFY(f.page.cardsScroll());
        f.page.setViewMode(ViewMode::Cards);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCOMPARE(f.page.findChildren<CardListView *>().size(), 1);
        QTRY_COMPARE(f.cards().size(), 3);
    }

    // A reload in the cards view (a row added on top, one changed) fills the same cards
    // again and leaves the scroll where it was; another page goes back to the top.
    void reloadKeepsCardsAndScroll()
    {
        PageFixture f;
        f.model.setRows(samples(30));
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        f.page.setViewMode(ViewMode::Cards);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QTRY_COMPARE(f.cards().size(), 30);
        const QList<SampleCard *> before = f.cards();
        QScrollBar *scroll = f.page.cardsScroll()->verticalScrollBar();
        QTRY_VERIFY(scroll->maximum() > 600);
        scroll->setValue(600);

        QList<Sample> next = samples(30);
        next.prepend(Sample{"new", "New sample", false});
        next[5].name = "Changed";
        f.page.setState(LoadStatus::loading, true, std::nullopt);
        f.model.setRows(next);
        f.page.setState(LoadStatus::loaded, true, std::nullopt);
        QTRY_COMPARE(f.cards().size(), 31);
        QCOMPARE(f.cards().mid(0, 30), before);
        QCOMPARE(f.cards().at(5)->m_name->text(), QStringLiteral("Changed"));
        QCOMPARE(f.cards().at(0)->m_name->text(), QStringLiteral("New sample"));
        QCOMPARE(scroll->value(), 600);

        f.page.findChild<QRadioButton *>("listChip_paid")->click();
        QCOMPARE(scroll->value(), 0);
    }

    // A page whose view follows the window shows the table from the width given and the
    // cards under it, until the user picks one in the switch (the one already shown too);
    // from then on the width no longer counts.
    void viewFollowsWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ViewMode>("followed");
        QTest::addColumn<QString>("clicked");
        QTest::newRow("wide, then the cards kept") << 900 << ViewMode::Table << "cardsViewButton";
        QTest::newRow("narrow, then the table kept") << 899 << ViewMode::Cards << "tableViewButton";
    }
    void viewFollowsWindow()
    {
        QFETCH(int, width);
        QFETCH(ViewMode, followed);
        QFETCH(QString, clicked);
        PageFixture f;
        f.load(3);
        // Built at a width of its own before the window is sized and shown.
        f.page.resize(700, 600);
        f.page.setViewFollowsWindow(900);
        f.page.resize(width, 600);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QTRY_COMPARE(f.page.viewMode(), followed);
        QVERIFY(!f.page.viewChosen());
        // Set before the window was shown, the rule reads the width it is shown at: no cards
        // are made for the width the window had before.
        QCOMPARE(f.page.findChild<QScrollArea *>("listCardsScroll") != nullptr, followed == ViewMode::Cards);

        const ViewMode other = followed == ViewMode::Table ? ViewMode::Cards : ViewMode::Table;
        f.page.resize(followed == ViewMode::Table ? 700 : 1100, 600);
        QTRY_COMPARE(f.page.viewMode(), other);

        // A click on the view already shown is a choice as well.
        QTest::mouseClick(f.page.findChild<QRadioButton *>(clicked), Qt::LeftButton);
        QCOMPARE(f.page.viewMode(), other);
        QVERIFY(f.page.viewChosen());
        f.page.resize(width, 600);
        QTRY_COMPARE(f.page.width(), width);
        QCOMPARE(f.page.viewMode(), other);
    }

    // A list under a heading of the page's own hides its count line: the count, the view
    // switch and the page's buttons there; the rows stay.
    void countRowHidden()
    {
        PageFixture f;
        auto *tool = new QToolButton(&f.page);
        f.page.toolRow()->addWidget(tool);
        f.page.setCountRowVisible(false);
        f.load(3);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QVERIFY(!f.page.countLabel()->isVisible());
        QVERIFY(!f.page.findChild<QFrame *>("viewModeSwitch")->isVisible());
        QVERIFY(!tool->isVisible());
        QVERIFY(f.page.table()->isVisible());
        QCOMPARE(f.page.table()->model()->rowCount(), 3);
    }

    // The name links to its record: a click there acts, a click elsewhere only selects, and
    // Enter acts once wherever the row's current cell is.
    void linkColumnActsOnce_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QStringList>("acted");
        QTest::newRow("click on the name") << int(SamplesModel::Name) << false << QStringList{"open:s1"};
        QTest::newRow("click elsewhere") << int(SamplesModel::Status) << false << QStringList{};
        QTest::newRow("Enter on the name") << int(SamplesModel::Name) << true << QStringList{"open:s1"};
        QTest::newRow("Enter elsewhere") << int(SamplesModel::Status) << true << QStringList{"open:s1"};
    }
    void linkColumnActsOnce()
    {
        QFETCH(int, column);
        QFETCH(bool, enter);
        QFETCH(QStringList, acted);
        PageFixture f;
        f.actions->setLinkColumn(SamplesModel::Name);
        f.load(3);
        f.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        RecordTableView *table = f.page.table();
        const QModelIndex cell = table->model()->index(1, column);
        if (enter) {
            table->setFocus();
            table->setCurrentIndex(cell);
            QTest::keyClick(table, Qt::Key_Return);
        } else {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        }
        QCOMPARE(f.acted, acted);
    }

    // A list that seldom fills a page shows its pager only once the rows do.
    void pagerOnlyOverOnePage_data()
    {
        QTest::addColumn<bool>("overOnePage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("pager");
        QTest::newRow("one page, default") << false << 50 << true;
        QTest::newRow("none, default") << false << 0 << false;
        QTest::newRow("one page") << true << 50 << false;
        QTest::newRow("one row more") << true << 51 << true;
    }
    void pagerOnlyOverOnePage()
    {
        QFETCH(bool, overOnePage);
        QFETCH(int, rows);
        QFETCH(bool, pager);
        PageFixture f;
        f.page.setPagerOnlyOverOnePage(overOnePage);
        f.load(rows);
        QCOMPARE(f.page.pager()->isVisibleTo(&f.page), pager);
        // A search that leaves one page hides it again.
        f.page.searchField()->setText("sample 1");
        QCOMPARE(f.page.pager()->isVisibleTo(&f.page), pager && !overOnePage && rows > 0);
    }

    // Chips made again from the rows keep the chosen chip while it is still offered, and
    // its rows with it; once it is gone the first chip is chosen and every row shows.
    void replaceChipsKeepsTheChosenChip_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("count");
        QTest::newRow("still offered") << QStringList{"all", "unpaid", "paid"} << "paid" << "3 Samples";
        QTest::newRow("gone") << QStringList{"all", "unpaid"} << "all" << "6 Samples";
    }
    void replaceChipsKeepsTheChosenChip()
    {
        QFETCH(QStringList, offered);
        QFETCH(QString, chip);
        QFETCH(QString, count);
        PageFixture f;
        f.load(6);
        f.page.findChild<QRadioButton *>("listChip_paid")->click();
        QCOMPARE(f.page.countLabel()->text(), QStringLiteral("3 Samples"));
        QList<ListPage::Chip> chips;
        for (const QString &key : offered)
            chips << ListPage::Chip{key, key.toUpper()};
        f.page.replaceChips(chips);
        QCOMPARE(f.page.chip(), chip);
        QCOMPARE(f.page.countLabel()->text(), count);
        const QList<QRadioButton *> buttons = f.page.chipStrip()->findChildren<QRadioButton *>();
        QCOMPARE(buttons.size(), offered.size());
        auto *chosen = f.page.chipStrip()->findChild<QRadioButton *>("listChip_" + chip);
        QVERIFY(chosen && chosen->isChecked());
        QCOMPARE(chosen->accessibleName(), chip.toUpper());
        QCOMPARE(f.page.chipStrip()->accessibleName(), QStringLiteral("Sample status"));
    }
};

QTEST_MAIN(TestUiListPage)
#include "tst_ui_listpage.moc"
