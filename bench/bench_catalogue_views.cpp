// The catalogue views of the test management page against a bare QTableView over a
// QStandardItemModel holding the same rows and texts, written by plain Qt from the server's
// answer before any timing, standing in the room the view's table has in sight with rows
// as tall (each side draws what is in sight of its table): the profiles view over 2,000
// profiles and the masters view over 500 masters, first page drawn and a search
// keystroke; and the formula simulator working out a formula of 50 tokens. Each figure is
// the median of several rounds, the sides taken in turn. Both sides search the name and the
// description, and show the same rows after every step.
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

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <algorithm>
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

template <typename View>
void benchView(const char *name, CatalogDeskProvider &desk, const QString &listName, const QString &searchName,
               const Bench::Texts &texts, bool &ok)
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
    Bench::finish();
    auto *frame = view.template findChild<CatalogueListFrame *>(listName);
    const Bench::InSight sight = Bench::inSightOf(*frame->table());
    Bench::printInSight(name, sight);
    // Both sides say the same of every row, the description aside (the client's model read
    // here, outside every timing, only to check the bare side's texts).
    Bench::Texts withoutDescriptions = texts;
    for (QStringList &row : withoutDescriptions)
        row.removeLast();
    if (!Bench::sameTexts(name, Bench::textsOf(*frame->model()), withoutDescriptions)) {
        ok = false;
        return;
    }
    // The bare search looks through the name and the description, as the view's does.
    const QList<int> searched{CatalogTableModel::firstOwnColumn, int(texts.value(0).size()) - 1};
    Bench::BareRows bareRows(texts);
    Bench::StepRows firstRows;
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
            return ms;
        },
        [&] {
            return Bench::bareFirstPage(bareRows.model, searched, sight, firstRows.bare, Bench::BareList::unpaged);
        },
    });
    const double clientFirst = first[0], bareFirst = first[1];
    ok = Bench::report((QByteArray(name) + " first page drawn").constData(), clientFirst, bareFirst, kAim, "bare QTableView", 30) && ok;
    ok = firstRows.same(name) && ok;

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
        benchView<ProfilesView>("profiles", desk, QStringLiteral("profilesList"), QStringLiteral("profileSearch"),
                                profileTexts(profiles(kProfiles)), ok);
        benchView<MastersView>("masters", desk, QStringLiteral("mastersList"), QStringLiteral("masterSearch"), masterTexts(masters(kMasters)),
                               ok);
    }
    StateRegistry::resetInstance();
    return ok ? 0 : 1;
}
