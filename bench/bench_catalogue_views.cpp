// The catalogue views of the test management page: the profiles view over 2,000 profiles
// and the masters view over 500 masters, each first page drawn and a search keystroke; and
// the formula simulator working out a formula of 50 tokens. Each figure is the median of
// several rounds, the sides taken in turn.
//
// A first page drawn is judged against the same view in plain Qt (the search bar with its
// field, the profiles' test-master filter and the view's buttons, the count with "Select all
// listed" where rows take ticks and the switch to cards, the chosen row's actions, and the
// table standing as tall as all its rows in a page that scrolls as a whole), checked to tell
// the same in sight before any timing; a bare QTableView's figure stands beside it. A
// keystroke is set against the bare QTableView alone. The plain sides hold the same rows and
// texts in a QStandardItemModel, written by plain Qt from the server's answer before any
// timing; the bare table stands in the room the view's table has in sight with rows as tall,
// and each side draws what is in sight of its table. Every side searches the name and the
// description, and shows the same rows after every step.
#include "models/CatalogTableModel.h"
#include "models/FormulaEvaluator.h"
#include "models/FormulaToken.h"
#include "providers/CatalogDeskProvider.h"
#include "providers/StateRegistry.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "screens/catalogue/MastersView.h"
#include "screens/catalogue/ProfilesView.h"
#include "widgets/AppStyle.h"
#include "widgets/list/RecordTableView.h"

#include "LabFixture.h"

#include "BenchHarness.h"
#include "SamePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kProfiles = 2000;
constexpr int kMasters = 500;
constexpr int kRounds = 7;
constexpr double kAim = 1.5;
constexpr double kSimulatorAimUs = 50;

QJsonArray profiles(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        QJsonArray tests;
        for (int t = 0; t < 3; ++t)
            tests.append(QJsonObject{{"id", i * 10 + t}, {"name", QStringLiteral("Parameter %1").arg(i * 10 + t)}, {"price", 100 + t}});
        rows.append(QJsonObject{{"id", i},
                                {"name", QStringLiteral("Profile %1").arg(i)},
                                {"description", QStringLiteral("Package number %1 of the laboratory").arg(i)},
                                {"price", 500 + i % 300},
                                {"offer_price", i % 2 ? QJsonValue(450) : QJsonValue(QJsonValue::Null)},
                                {"department", QJsonObject{{"id", i % 5 + 1}, {"name", QStringLiteral("Master %1").arg(i % 5 + 1)}}},
                                {"tests", tests}});
    }
    return rows;
}

QJsonArray masters(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},
                                {"name", QStringLiteral("Master %1").arg(i)},
                                {"description", QStringLiteral("Department number %1").arg(i)},
                                {"tests_count", i % 40},
                                {"profiles_count", i % 7}});
    return rows;
}

// The rows as a plain table shows them, read from the server's answer: an empty tick
// column, the number, the view's own columns and, in a column of its own, the description
// (which the view shows under the name).
QString counted(qint64 n, const QString &one, const QString &many) { return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many); }
QString rupees(double amount) { return QStringLiteral("\u20B9") + QString::number(amount, 'f', 2); }

Bench::Texts profileTexts(const QJsonArray &answer)
{
    Bench::Texts texts;
    for (const QJsonValue &value : answer) {
        const QJsonObject p = value.toObject();
        const double price = p.value(QLatin1String("price")).toDouble();
        const QJsonValue offer = p.value(QLatin1String("offer_price"));
        const bool offered = offer.isDouble() && offer.toDouble() > 0 && offer.toDouble() < price;
        texts << QStringList{QString(),
                             QString::number(texts.size() + 1),
                             p.value(QLatin1String("name")).toString(),
                             counted(p.value(QLatin1String("tests")).toArray().size(), QStringLiteral("Test"), QStringLiteral("Tests")),
                             p.value(QLatin1String("department")).toObject().value(QLatin1String("name")).toString(),
                             rupees(price),
                             offered ? rupees(offer.toDouble()) : QStringLiteral("\u2013 No Offer \u2013"),
                             p.value(QLatin1String("description")).toString()};
    }
    return texts;
}
Bench::Texts masterTexts(const QJsonArray &answer)
{
    Bench::Texts texts;
    for (const QJsonValue &value : answer) {
        const QJsonObject m = value.toObject();
        texts << QStringList{QString(),
                             QString::number(texts.size() + 1),
                             m.value(QLatin1String("name")).toString(),
                             counted(m.value(QLatin1String("tests_count")).toInt(), QStringLiteral("test mapped"),
                                     QStringLiteral("tests mapped")),
                             counted(m.value(QLatin1String("profiles_count")).toInt(), QStringLiteral("Profile"), QStringLiteral("Profiles")),
                             m.value(QLatin1String("description")).toString()};
    }
    return texts;
}

// A test master as the profiles' filter offers it: its name, how many profiles it holds, its id.
struct MasterChoice {
    QString name;
    int profiles = 0;
    qint64 id = 0;
};
QList<MasterChoice> masterChoices(const QJsonArray &answer)
{
    QList<MasterChoice> choices;
    for (const QJsonValue &value : answer) {
        const QJsonObject m = value.toObject();
        choices << MasterChoice{m.value(QLatin1String("name")).toString(), m.value(QLatin1String("profiles_count")).toInt(),
                                qint64(m.value(QLatin1String("id")).toDouble())};
    }
    return choices;
}

// What a catalogue view shows around its rows, in words: the search field and what stands
// beside it, the count, and the actions on the chosen row.
struct Face {
    QString searchName, searchHint, searchSaid;
    // The test-master filter beside the search, when the view has one.
    std::optional<QList<MasterChoice>> masters;
    // The buttons after the search: words, object name and look.
    QList<std::array<QString, 3>> buttons;
    QString countText;
    // Rows ticked for a bulk delete ("Select all listed").
    bool ticks = false;
    // The chosen row's actions: words, and whether it deletes.
    QList<std::pair<QString, bool>> actions;
    QString tableSaid;
    // The headings of the view's own columns.
    QStringList headings;
};

// A catalogue list's cells in plain Qt, as the views draw them: the tick box, the number,
// the name with its description after it in a quieter face (the description's own column
// is not shown), and the rest in one face.
void drawCatalogue(Bench::Plain::Records &view, int descriptionColumn)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells;
    auto *cells = new Cells(Plain::font(13, QFont::Normal), Plain::ink, &view);
    cells->setTicks(0);
    cells->setColumn(1, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Medium), Plain::slate, index.data().toString());
    });
    cells->setColumn(2, [descriptionColumn](QPainter *p, const QRect &cell, const QModelIndex &index) {
        // The name and, on the same line after it, the description, by one baseline.
        const QRect r = Plain::inner(cell);
        const QFont name = Plain::font(14, QFont::DemiBold), description = Plain::font(12, QFont::Normal);
        const QFontMetrics nm(name), dm(description);
        const QString title = index.data().toString() + QLatin1Char(' ');
        const int baseline = r.top() + (r.height() + nm.ascent() - nm.descent()) / 2;
        const QString shown = nm.elidedText(title, Qt::ElideRight, r.width());
        p->setFont(name);
        p->setPen(Plain::ink);
        p->drawText(r.left(), baseline, shown);
        const int x = r.left() + nm.horizontalAdvance(shown);
        if (shown != title || x >= r.right())
            return;
        p->setFont(description);
        p->setPen(Plain::muted);
        p->drawText(x, baseline, dm.elidedText(index.siblingAtColumn(descriptionColumn).data().toString(), Qt::ElideRight, r.right() - x));
    });
    view.setItemDelegate(cells);
}

// The view in plain Qt over the same rows: a page that scrolls as a whole, holding the
// search bar (the field, the filter and the buttons), the count with "Select all listed"
// and the switch to cards, the chosen row's actions, and the table as tall as all its rows
// with rows and heading as tall as the view's. Its search looks through the same columns as
// the bare side's.
struct SamePage {
    QWidget window;
    Bench::ColumnSearch search;
    QTableView *view = nullptr;

    SamePage(QStandardItemModel &rows, const QList<int> &searched, const Bench::InSight &sight, const Face &face)
    {
        namespace Plain = Bench::Plain;
        const Plain::Column column(&window, QMargins(), 12, Plain::Column::Scrolling::listPage);

        auto *bar = new QWidget(column.column);
        bar->setObjectName(QStringLiteral("catalogueFilterBar"));
        auto *barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(14, 12, 14, 12);
        barRow->setSpacing(10);
        QLineEdit *field = Plain::searchField(face.searchHint, face.searchSaid, bar);
        field->setObjectName(face.searchName);
        barRow->addWidget(field, face.masters ? 5 : 1);
        if (face.masters) {
            auto *filter = new QComboBox(bar);
            filter->setObjectName(QStringLiteral("profileMasterFilter"));
            filter->setAccessibleName(QStringLiteral("Filter by Test Master"));
            // Sized by a few characters rather than by measuring every choice each time its
            // hint is asked: the layout gives it its share of the row by its stretch anyway.
            filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            filter->setMinimumContentsLength(24);
            filter->addItem(QStringLiteral("-- All Test Masters --"));
            for (const MasterChoice &m : *face.masters)
                filter->addItem(QStringLiteral("%1 (%2)").arg(m.name, counted(m.profiles, QStringLiteral("Profile"), QStringLiteral("Profiles"))),
                                m.id);
            barRow->addWidget(filter, 4);
        }
        for (const auto &[words, name, look] : face.buttons) {
            auto *b = new QPushButton(words, bar);
            b->setObjectName(name);
            b->setAccessibleName(words);
            b->setProperty("variant", look);
            barRow->addWidget(b);
        }
        column.blocks->addWidget(bar);

        search.setColumns(searched);
        search.setSourceModel(&rows);
        QObject::connect(field, &QLineEdit::textChanged, &search, &Bench::ColumnSearch::setSearch);

        auto *countRow = new QHBoxLayout();
        countRow->addWidget(Plain::text(face.countText.arg(search.rowCount()), 15, QFont::Bold, column.column, "title",
                                        QStringLiteral("listCount")),
                            1);
        if (face.ticks) {
            auto *all = new QCheckBox(QStringLiteral("Select all listed"), column.column);
            all->setObjectName(QStringLiteral("selectAll"));
            all->setAccessibleName(all->text());
            all->setCursor(Qt::PointingHandCursor);
            countRow->addWidget(all, 0, Qt::AlignVCenter);
        }
        auto *toggle = new QPushButton(QStringLiteral("Switch to Card View"), column.column);
        toggle->setObjectName(QStringLiteral("viewToggle"));
        toggle->setAccessibleName(toggle->text());
        toggle->setToolTip(toggle->text());
        toggle->setProperty("variant", QStringLiteral("outline"));
        countRow->addWidget(toggle);
        column.blocks->addLayout(countRow);

        // No row is chosen yet: the actions wait for one.
        auto *actions = new QWidget(column.column);
        actions->setObjectName(QStringLiteral("rowActionBar"));
        auto *actionRow = new QHBoxLayout(actions);
        actionRow->setContentsMargins(0, 0, 0, 0);
        actionRow->setSpacing(8);
        actionRow->addWidget(Plain::text(QStringLiteral("Choose a row for its actions"), 13, QFont::Normal, actions, "caption",
                                         QStringLiteral("rowActionTarget")),
                             1);
        for (const auto &[words, deletes] : face.actions) {
            auto *b = new QPushButton(words, actions);
            b->setAccessibleName(words);
            b->setProperty("variant", deletes ? QStringLiteral("dangerOutline") : QStringLiteral("rowAction"));
            b->setCursor(Qt::PointingHandCursor);
            b->setEnabled(false);
            actionRow->addWidget(b);
        }
        column.blocks->addWidget(actions);

        auto *records = new Plain::Records(column.column, Plain::font(11, QFont::Bold), Plain::hue::headingStrong);
        view = records;
        view->setAccessibleName(face.tableSaid);
        view->setModel(&search);
        const int descriptionColumn = rows.columnCount() - 1;
        drawCatalogue(*records, descriptionColumn);
        // A list without ticks has no tick column; the description shows after the name.
        if (!face.ticks)
            view->hideColumn(0);
        view->hideColumn(descriptionColumn);
        Plain::standAllRows(*view, sight);
        column.blocks->addWidget(view);
        column.blocks->addStretch(1);
    }
};

// Answers false when the plain page did not show what the view shows: nothing was timed.
template <typename View>
bool benchView(const char *name, CatalogDeskProvider &desk, const QString &listName, const QString &searchName,
               const Bench::Texts &texts, const Face &face, bool &ok)
{
    const auto listedRows = [&](View &view) {
        return int(view.template findChild<CatalogueListFrame *>(listName)->table()->model()->rowCount());
    };
    // The view kept for the keystrokes, made first: the room its table has in sight is the
    // bare table's. Whatever its showing left for later is done before any timing, and every
    // round starts from that state.
    View view(desk);
    view.resize(1300, 800);
    view.show();
    Bench::draw(&view);
    auto *frame = view.template findChild<CatalogueListFrame *>(listName);
    const Bench::Plain::Frame clientFrame = Bench::Plain::frameOf(view, *frame->table());
    Bench::finish();
    const Bench::InSight sight = Bench::inSightOf(*frame->table());
    Bench::printInSight(name, sight);
    // Both sides say the same of every row, the description aside (the client's model read
    // here, outside every timing, only to check the bare side's texts).
    Bench::Texts withoutDescriptions = texts;
    for (QStringList &row : withoutDescriptions)
        row.removeLast();
    if (!Bench::sameTexts(name, Bench::textsOf(*frame->model()), withoutDescriptions)) {
        ok = false;
        return false;
    }
    // The bare search looks through the name and the description, as the view's does.
    const QList<int> searched{CatalogTableModel::firstOwnColumn, int(texts.value(0).size()) - 1};
    Bench::BareRows bareRows(texts);
    {
        QStringList headings{QString(), QStringLiteral("#")};
        headings << face.headings;
        Bench::Plain::setHeadings(bareRows.model, headings);
    }
    {
        // The plain page shows what the view does before either is timed.
        SamePage same(bareRows.model, searched, sight, face);
        Bench::Plain::showAt(same.window, view.size());
        const Bench::Plain::Frame plainFrame = Bench::Plain::frameOf(same.window, *same.view);
        Bench::finish();
        if (!Bench::Plain::sameSight(name, clientFrame, plainFrame)) {
            ok = false;
            return false;
        }
    }
    Bench::StepRows firstRows, plainRows;
    const std::vector<double> first = Bench::mediansInTurn(kRounds, {
        [&] {
            std::optional<View> shown;
            const double ms = Bench::timed([&] {
                shown.emplace(desk);
                shown->resize(1300, 800);
                shown->show();
                Bench::draw(&*shown);
            });
            firstRows.client.push_back(listedRows(*shown));
            plainRows.client.push_back(firstRows.client.back());
            return ms;
        },
        [&] {
            return Bench::Plain::timedFirstPage<SamePage>(
                view.size(), [&](SamePage &same) { plainRows.bare.push_back(same.search.rowCount()); }, bareRows.model, searched,
                sight, face);
        },
        [&] {
            return Bench::bareFirstPage(bareRows.model, searched, sight, firstRows.bare, Bench::BareList::unpaged);
        },
    });
    ok = Bench::Plain::reportPage((QByteArray(name) + " first page drawn").constData(), first[0], first[1], first[2], kAim) && ok;
    ok = firstRows.same(name) && plainRows.same(name) && ok;

    auto *search = view.template findChild<QLineEdit *>(searchName);
    auto *table = frame->table();
    Bench::BareList bare(bareRows.model, searched, sight, Bench::BareList::unpaged);
    bare.view.show();
    Bench::draw(&bare.view);
    const QStringList keystrokes{"1", "12", "1", "", "2", "25", "2", "", "num", "numb", "dep", ""};
    // The sides take turns, each finishing its own late work within its time
    // (Bench::finish), so that none of it lands in the other's round.
    Bench::StepRows keyRows;
    int clientKeyAt = 0, bareKeyAt = 0;
    const std::vector<double> keyTimes = Bench::mediansInTurn(int(keystrokes.size()), {
        [&] {
            const QString text = keystrokes[clientKeyAt++ % keystrokes.size()];
            const double ms = Bench::timedToFrame(table, [&] {
                search->setText(text);
            });
            keyRows.client.push_back(table->model()->rowCount());
            return ms;
        },
        [&] {
            const QString text = keystrokes[bareKeyAt++ % keystrokes.size()];
            const double ms = Bench::timedToFrame(&bare.view, [&] {
                bare.search.setSearch(text);
                bare.page.setPage(1);
            });
            keyRows.bare.push_back(bare.shownRows());
            return ms;
        },
    });
    const double clientKey = keyTimes[0], bareKey = keyTimes[1];
    ok = Bench::report((QByteArray(name) + " search keystroke").constData(), clientKey, bareKey, kAim, "bare QTableView", 30) && ok;
    ok = keyRows.same(name) && ok;
    return true;
}

void benchSimulator(bool &ok)
{
    // 50 tokens: operands, operators, numbers and parentheses.
    QStringList items;
    QHash<qint64, double> inputs;
    for (int i = 0; i < 8; ++i) {
        if (i)
            items << (i % 2 ? "+" : "*");
        items << "(" << QStringLiteral("[%1]").arg(i + 1) << "-" << QStringLiteral("%1.5").arg(i) << ")";
        inputs.insert(i + 1, 10.0 + i);
    }
    // 47 so far; a divisor with its sign makes 50.
    items << "/" << "-" << "2";
    const QString expression = items.join(QLatin1Char(' '));
    const FormulaStrip::ReadBack back = FormulaStrip::readExpression(expression, {});
    if (back.refusal || back.tokens.size() != 50) {
        std::printf("the simulator's formula did not read (%lld tokens)\n", qlonglong(back.tokens.size()));
        ok = false;
        return;
    }
    constexpr int kCalls = 20000;
    volatile double sink = 0;
    const double ms = Bench::medianOf(kRounds, [&] {
        return Bench::timed([&] {
            for (int c = 0; c < kCalls; ++c) {
                // What "Compute Result" does: the stored expression read, then worked out.
                const FormulaStrip::ReadBack read = FormulaStrip::readExpression(expression, {});
                sink = sink + FormulaEvaluator::evaluate(read.tokens, inputs).value.value_or(0);
            }
        });
    });
    const double perCallUs = ms * 1000.0 / kCalls;
    std::printf("%-30s | %8.2f us per formula of 50 tokens (read and worked out), aim <= %.0f us: %s\n", "simulator", perCallUs,
                kSimulatorAimUs, perCallUs <= kSimulatorAimUs ? "met" : "MISSED");
    ok = ok && perCallUs <= kSimulatorAimUs;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    benchSimulator(ok);
    {
        LabFixture lab;
        lab.signIn();
        const QJsonObject none{{"success", true}, {"data", QJsonArray()}};
        lab.server().onJson("GET", "/api/pathology/test-packages", 200, QJsonObject{{"success", true}, {"data", profiles(kProfiles)}});
        lab.server().onJson("GET", "/api/pathology/departments", 200, QJsonObject{{"success", true}, {"data", masters(kMasters)}});
        lab.server().onJson("GET", "/api/pathology/tests", 200, none);
        lab.server().onJson("GET", "/api/pathology/sample-types", 200, none);
        lab.server().onJson("GET", "/api/pathology/calculations", 200, none);
        CatalogDeskProvider desk;
        QCoro::waitFor(desk.loadAll());
        std::printf("profiles view over %lld profiles, masters view over %lld masters, medians of %d rounds taken in turn\n",
                    qlonglong(desk.profiles().value().size()), qlonglong(desk.masters().value().size()), kRounds);
        if (desk.profiles().value().size() != kProfiles || desk.masters().value().size() != kMasters) {
            std::printf("the lists did not load\n");
            return 1;
        }
        Face profilesFace;
        profilesFace.searchName = QStringLiteral("profileSearch");
        profilesFace.searchHint = QStringLiteral("Search by profile name...");
        profilesFace.searchSaid = QStringLiteral("Search Profile Name");
        profilesFace.masters = masterChoices(masters(kMasters));
        profilesFace.buttons = {{QStringLiteral("Reset"), QStringLiteral("resetProfileFilters"), QStringLiteral("outline")},
                                {QStringLiteral("Add Profile"), QStringLiteral("addProfile"), QStringLiteral("primary")}};
        profilesFace.countText = QStringLiteral("All Test Profiles (Total: %1)");
        profilesFace.ticks = true;
        profilesFace.actions = {{QStringLiteral("Edit Profile"), false}, {QStringLiteral("View Tests"), false},
                                {QStringLiteral("Test Order"), false}, {QStringLiteral("Delete"), true}};
        profilesFace.tableSaid = QStringLiteral("Test profiles");
        profilesFace.headings = {QStringLiteral("Profile Name"), QStringLiteral("Included Tests"), QStringLiteral("Selected Test Master"),
                                 QStringLiteral("Standard Price (\u20B9)"), QStringLiteral("Offer Price (\u20B9)")};
        if (!benchView<ProfilesView>("profiles", desk, QStringLiteral("profilesList"), QStringLiteral("profileSearch"),
                                     profileTexts(profiles(kProfiles)), profilesFace, ok))
            return 1;

        Face mastersFace;
        mastersFace.searchName = QStringLiteral("masterSearch");
        mastersFace.searchHint = QStringLiteral("Search Test Master by name or description...");
        mastersFace.searchSaid = QStringLiteral("Search Test Master");
        mastersFace.buttons = {{QStringLiteral("Add Test Master"), QStringLiteral("addMaster"), QStringLiteral("primary")}};
        mastersFace.countText = QStringLiteral("Total: %1");
        mastersFace.actions = {{QStringLiteral("Edit Master"), false}, {QStringLiteral("Profile Order"), false},
                               {QStringLiteral("Delete Master"), true}};
        mastersFace.tableSaid = QStringLiteral("Test masters");
        mastersFace.headings = {QStringLiteral("Test Master / Department"), QStringLiteral("Mapped Tests"), QStringLiteral("Related Profiles")};
        benchView<MastersView>("masters", desk, QStringLiteral("mastersList"), QStringLiteral("masterSearch"), masterTexts(masters(kMasters)),
                               mastersFace, ok);
    }
    StateRegistry::resetInstance();
    return ok ? 0 : 1;
}
