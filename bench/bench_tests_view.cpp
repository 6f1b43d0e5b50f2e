// The tests view of the test management page over 10,000 tests, against a bare QTableView
// over a QStandardItemModel with a QSortFilterProxyModel doing the same: the first page
// drawn, a server-filter change from its answer's arrival to drawn, a client filter
// keystroke drawn. The export of the same tests and the import of that text, against
// writing and reading the same CSV with a plain QTextStream loop. Each figure is the median of several rounds.
#include "models/ListPageProxy.h"
#include "models/TestCatalogCsv.h"
#include "models/TestsTableModel.h"
#include "providers/TestManagementState.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "services/api/ApiCatalogCalls.h"
#include "services/api/ApiRequest.h"
#include "widgets/AppStyle.h"
#include "widgets/list/ListPage.h"

#include "LabFixture.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kTests = 10000;
constexpr int kRounds = 7;
constexpr double kAim = 1.5;

QJsonArray tests(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i)
        rows.append(QJsonObject{{"id", i},
                                {"name", QStringLiteral("Test parameter %1").arg(i)},
                                {"short_name", QStringLiteral("T%1").arg(i)},
                                {"price", 100 + i % 500},
                                {"unit", "mg/dL"},
                                {"normal_range", "70 - 110"},
                                {"test_method", i % 2 ? "Enzymatic" : ""},
                                {"department_id", 1 + i % 5},
                                {"department_name", QStringLiteral("Master %1").arg(1 + i % 5)},
                                {"notes", "Fasting, \"preferred\""}});
    return rows;
}

// The bare table: the same rows and texts, a filter proxy on the name column, 50 rows to a
// page as the view shows them.
struct Baseline {
    QStandardItemModel model;
    QSortFilterProxyModel filter;
    Bench::PageWindow page{ListPageProxy::defaultPageSize};
    QTableView view;

    void fill(const QList<TestModel> &rows)
    {
        model.clear();
        model.setColumnCount(TestsTableModel::ColumnCount);
        for (int r = 0; r < rows.size(); ++r) {
            const TestModel &t = rows[r];
            model.appendRow({new QStandardItem(), new QStandardItem(QString::number(r + 1)),
                             new QStandardItem(t.name + QStringLiteral(" (") + t.shortName + QLatin1Char(')')),
                             new QStandardItem(TestsTableModel::masterLabel(t)), new QStandardItem(QStringLiteral("\u2013")),
                             new QStandardItem(t.testMethod.value_or(QString())), new QStandardItem()});
        }
    }
    explicit Baseline(const QList<TestModel> &rows)
    {
        fill(rows);
        filter.setSourceModel(&model);
        filter.setFilterKeyColumn(TestsTableModel::Name);
        filter.setFilterCaseSensitivity(Qt::CaseInsensitive);
        page.setSourceModel(&filter);
        view.setModel(&page);
        view.resize(1300, 800);
    }
};

QString plainExport(const QList<TestModel> &rows)
{
    QString out;
    QTextStream stream(&out);
    stream << TestCatalogCsv::headingLine() << '\n';
    for (const TestModel &t : rows) {
        const QString cells[] = {t.departmentName.value_or(QString()), t.testPackageName.value_or(QString()), t.name, t.shortName,
                                 t.printHeading.value_or(QString()), t.shortName};
        for (const QString &c : cells)
            stream << '"' << QString(c).replace(QLatin1Char('"'), QLatin1String("\"\"")) << "\",";
        stream << QString::number(t.price, 'f', 2);
        const QString rest[] = {t.unit.value_or(QString()), t.defaultValue.value_or(QString()), t.normalRange.value_or(QString()),
                                t.minRange.value_or(QString()), t.maxRange.value_or(QString()), t.testMethod.value_or(QString()),
                                t.isWidal ? QStringLiteral("Yes") : QStringLiteral("No"), t.notes.value_or(QString()),
                                t.interpretation.value_or(QString())};
        for (const QString &c : rest)
            stream << ",\"" << QString(c).replace(QLatin1Char('"'), QLatin1String("\"\"")) << '"';
        stream << '\n';
    }
    stream.flush();
    return out;
}

// The same eight fields read with a plain loop: a line each, cells split at commas, the
// quotes taken off.
qsizetype plainImport(QString text)
{
    QTextStream stream(&text);
    QList<TestCatalogCsv::ImportRow> rows;
    QString line;
    while (stream.readLineInto(&line)) {
        QStringList cells = line.split(QLatin1Char(','));
        for (QString &cell : cells) {
            cell = cell.trimmed();
            if (cell.startsWith(QLatin1Char('"')) && cell.endsWith(QLatin1Char('"')))
                cell = cell.mid(1, cell.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        }
        if (cells.size() < 10)
            continue;
        TestCatalogCsv::ImportRow row{cells[0], cells[1], cells[2], cells[3], cells[5], cells[6], cells[6].toDouble(), cells[7], cells[9]};
        rows.append(row);
    }
    return rows.size();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    {
        LabFixture lab;
        lab.signIn();
        ApiLimits::defaultMs = 120000;
        lab.server().onJson("GET", "/api/pathology/tests", 200, QJsonObject{{"success", true}, {"data", tests(kTests)}});
        for (const char *path : {"/api/pathology/test-packages", "/api/pathology/sample-types", "/api/pathology/calculations",
                                 "/api/pathology/departments"})
            lab.server().onJson("GET", path, 200, QJsonObject{{"success", true}, {"data", QJsonArray()}});

        TestManagementScreen screen(new TestManagementState(), 2);
        screen.resize(1300, 800);
        screen.show();
        while (screen.state().isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QList<TestModel> rows = screen.state().tests();
        std::printf("tests view over %lld tests, medians of %d rounds\n", qlonglong(rows.size()), kRounds);
        if (rows.size() != kTests) {
            std::printf("the list did not load\n");
            return 1;
        }

        const double clientFirst = Bench::medianOf(kRounds, [&] {
            return Bench::timed([&] {
                TestsView view(screen);
                view.resize(1300, 800);
                view.show();
                Bench::draw(&view);
            });
        });
        const double bareFirst = Bench::medianOf(kRounds, [&] {
            return Bench::timed([&] {
                Baseline bare(rows);
                bare.view.show();
                Bench::draw(&bare.view);
            });
        });
        ok = Bench::report("first page drawn", clientFirst, bareFirst, kAim, "bare", 30) && ok;

        TestsView view(screen);
        view.resize(1300, 800);
        view.show();
        Bench::draw(&view);
        Baseline bare(rows);
        bare.view.show();
        Bench::draw(&bare.view);

        // A server filter is timed from its answer's arrival to the view drawn: the fake
        // server takes seconds to send ten thousand tests, a time of its own that neither
        // side has any part in.
        QElapsedTimer clock;
        clock.start();
        qint64 arrivedNs = -1;
        QObject::connect(&ApiRequest::network(), &QNetworkAccessManager::finished, &app, [&](QNetworkReply *reply) {
            if (reply->url().path().endsWith(QLatin1String("/pathology/tests")))
                arrivedNs = clock.nsecsElapsed();
        });
        const auto sinceArrival = [&](const std::function<void()> &step) {
            arrivedNs = -1;
            step();
            return arrivedNs < 0 ? -1.0 : double(clock.nsecsElapsed() - arrivedNs) / 1e6;
        };
        int round = 0;
        const double clientServer = Bench::medianOf(kRounds, [&] {
            screen.state().testsView.departmentFilter = (round++ % 2) ? std::nullopt : std::optional<qint64>(2);
            return sinceArrival([&] {
                QCoro::waitFor(screen.state().fetchTests());
                Bench::draw(&view);
            });
        });
        round = 0;
        const double bareServer = Bench::medianOf(kRounds, [&] {
            const QString dep = (round++ % 2) ? QString() : QStringLiteral("2");
            return sinceArrival([&] {
                const ApiResult answer = QCoro::waitFor(ApiCatalogCalls::fetchTestsList(QString(), dep.isEmpty() ? std::nullopt : std::optional<qint64>(2)));
                QList<TestModel> read;
                for (const QJsonValue &v : answer.value("data").toArray())
                    if (auto t = TestModel::fromJson(v.toObject()))
                        read << *t;
                bare.fill(read);
                Bench::draw(&bare.view);
            });
        });
        ok = Bench::report("server filter, answer to drawn", clientServer, bareServer, kAim, "bare", 30) && ok;
        ok = Bench::sameRows("server filter", int(screen.state().tests().size()), bare.model.rowCount()) && ok;
        screen.state().testsView.departmentFilter.reset();
        QCoro::waitFor(screen.state().fetchTests());
        bare.fill(rows);

        auto *search = view.findChild<QLineEdit *>(QStringLiteral("testsSearch"));
        const QStringList keys{QStringLiteral("9"), QStringLiteral("99"), QStringLiteral("9"), QString()};
        int key = 0;
        const double clientKey = Bench::medianOf(kRounds, [&] {
            const QString text = keys[key++ % keys.size()];
            return Bench::timed([&] {
                search->setText(text);
                Bench::draw(&view);
            });
        });
        key = 0;
        const double bareKey = Bench::medianOf(kRounds, [&] {
            const QString text = keys[key++ % keys.size()];
            return Bench::timed([&] {
                bare.filter.setFilterFixedString(text);
                bare.page.setPage(1);
                Bench::draw(&bare.view);
            });
        });
        ok = Bench::report("client filter keystroke", clientKey, bareKey, kAim, "bare", 30) && ok;
        ok = Bench::sameRows("client filter keystroke", view.list()->pages()->rowCount(), bare.page.rowCount()) && ok;

        QString text;
        const double clientExport = Bench::medianOf(kRounds, [&] { return Bench::timed([&] { text = TestCatalogCsv::exportText(rows); }); });
        QString plainText;
        const double bareExport = Bench::medianOf(kRounds, [&] { return Bench::timed([&] { plainText = plainExport(rows); }); });
        ok = Bench::report("export of the tests", clientExport, bareExport, kAim, "bare", 30) && ok;

        qsizetype imported = 0;
        const double clientImport = Bench::medianOf(kRounds, [&] { return Bench::timed([&] { imported = TestCatalogCsv::parse(text).size(); }); });
        qsizetype cells = 0;
        const double bareImport = Bench::medianOf(kRounds, [&] { return Bench::timed([&] { cells = plainImport(text); }); });
        ok = Bench::report("import of that text", clientImport, bareImport, kAim, "bare", 30) && ok;
        if (imported != kTests || cells == 0) {
            std::printf("the import read %lld rows\n", qlonglong(imported));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
