// The report detail page: an answer of 10, 100 and 400 result rows until the page is
// painted, against the same answer fetched, decoded with QJsonDocument, put into a
// QStandardItemModel with the same rows (a heading row over each profile's results) and
// painted by a bare QTableView; and a report PDF fetched and saved
// where the save dialog points, against a bare GET of the same document and a plain file
// write, the bare side's GET a plain QNetworkAccessManager of its own. Each figure is the
// median of several rounds, the sides taken in turn, both over the same fake server.
#include "models/ReportModel.h"
#include "models/ReportSheet.h"
#include "providers/ReportDetailProvider.h"
#include "providers/StateRegistry.h"
#include "screens/reports/ReportDetailScreen.h"
#include "services/ApiService.h"
#include "services/FileDialogs.h"
#include "services/StorageService.h"
#include "widgets/AppStyle.h"

#include "LabFixture.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRounds = 9;
constexpr double kPaintAim = 2.0;
constexpr double kPdfAim = 1.3;

QByteArray detailAnswer(int rows)
{
    QJsonArray results;
    for (int i = 0; i < rows; ++i)
        results.append(QJsonObject{
            {"test_id", i + 1},
            {"test", QJsonObject{{"name", QStringLiteral("Parameter %1").arg(i + 1)},
                                 {"package_name", QStringLiteral("Profile %1").arg(i / 8)},
                                 {"unit", "mg/dL"}, {"normal_range", "70 - 110"}}},
            {"result_value", QString::number(80 + i % 40)},
            {"flag", i % 9 ? "normal" : "high"}});
    const QJsonObject report{
        {"id", 7}, {"booking_id", 41}, {"status", "approved"}, {"approver", QJsonObject{{"name", "Dr. Iyer"}}},
        {"technician_name", "Sneha Patil"},
        {"booking", QJsonObject{{"id", 41}, {"booking_no", "BK-1042"}, {"created_at", "2026-03-14T09:30:00Z"},
                                {"patient", QJsonObject{{"name", "Asha Rao"}, {"age", 52}, {"gender", "Female"}, {"phone", "9876501234"}}},
                                {"doctor", QJsonObject{{"name", "Dr. Kavita Rao"}}},
                                {"invoice", QJsonObject{{"total_amount", 1250}, {"paid_amount", 500}, {"due_amount", 750}}}}},
        {"results", results}};
    return QJsonDocument(QJsonObject{{"success", true}, {"report", report},
                                     {"pathology", QJsonObject{{"name", "City Lab"}, {"address", "12 MG Road, Pune"}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray pdfBytes(int size)
{
    QByteArray pdf("%PDF-1.7\n");
    pdf.reserve(size);
    while (pdf.size() < size)
        pdf.append(char('a' + pdf.size() % 26));
    return pdf;
}

ReportModel listed()
{
    ReportModel r;
    r.id = 7;
    r.bookingId = 41;
    r.status = QStringLiteral("approved");
    return r;
}

// The save dialog points at a file of the bench's folder.
class PointingDialogs final : public FileDialogs {
public:
    QString folder;
    int asked = 0;
    // A new file each time, as a user saving a report does.
    QCoro::Task<std::optional<QString>> saveFile(QString, QString, QStringList) override
    {
        co_return QStringLiteral("%1/report-%2.pdf").arg(folder).arg(++asked);
    }
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickImage(QString) override { co_return std::nullopt; }
};

// The bare side's GET: a network manager of its own, the same token and the same JSON
// asked for as the client sends, waited for in a local event loop; answers the body.
QByteArray plainGet(QNetworkAccessManager &network, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Authorization", "Bearer tok-9");
    QNetworkReply *reply = network.get(request);
    QEventLoop wait;
    QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
    wait.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// The baseline: the same answer fetched, decoded, one row per result in a plain model under
// a heading row for each profile, as the page shows them, painted by a bare table.
struct Baseline {
    QNetworkAccessManager network;
    QStandardItemModel model;
    QTableView view;

    Baseline()
    {
        // No row-number column, as the page's results have none.
        view.verticalHeader()->hide();
        view.setModel(&model);
        view.resize(1000, 900);
        view.show();
    }

    void load(const QUrl &url)
    {
        const QJsonObject body = QJsonDocument::fromJson(plainGet(network, url)).object();
        const QJsonArray results = body.value("report").toObject().value("results").toArray();
        model.clear();
        model.setColumnCount(4);
        view.clearSpans();
        QString profile;
        for (const QJsonValue &v : results) {
            const QJsonObject row = v.toObject();
            const QJsonObject test = row.value("test").toObject();
            const QString package = test.value("package_name").toString();
            if (model.rowCount() == 0 || package != profile) {
                profile = package;
                model.appendRow(new QStandardItem(profile));
                view.setSpan(model.rowCount() - 1, 0, 1, 4);
            }
            model.appendRow({new QStandardItem(test.value("name").toString()), new QStandardItem(row.value("result_value").toString()),
                             new QStandardItem(test.value("unit").toString()), new QStandardItem(test.value("normal_range").toString())});
        }
        Bench::draw(&view);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    LabFixture lab;
    lab.signIn();
    std::printf("report detail, medians of %d rounds taken in turn\n", kRounds);

    for (const int rows : {10, 100, 400}) {
        lab.server().on("GET", "/api/pathology/reports/7", FakeResponse::raw(200, detailAnswer(rows), "application/json"));
        ReportDetailScreen page(new ReportDetailProvider(listed(), StateRegistry::instance().settings()));
        page.resize(1100, 900);
        page.show();
        Bench::runEvents();
        if (!QTest::qWaitFor([&] { return !page.state().isLoading() && page.state().detail(); }, 5000)) {
            std::printf("the report did not load\n");
            return 1;
        }
        Baseline bare;
        Bench::finish();
        const QUrl url(lab.server().apiBase() + QStringLiteral("/pathology/reports/7"));
        // Answer to painted: a reload of the open page, the answer read, the page painted;
        // the sides take turns, each finishing its own late work within its time, so that
        // none of it lands in the other's round.
        const std::vector<double> times = Bench::medianTimesInTurn(kRounds, {
            [&] {
                QCoro::waitFor(page.state().load());
                Bench::draw(&page);
                Bench::finish();
            },
            [&] {
                bare.load(url);
                Bench::finish();
            },
        });
        const double client = times[0], baseline = times[1];
        const QByteArray what = QByteArray("answer -> painted, ") + QByteArray::number(rows) + " rows";
        ok = Bench::report(what.constData(), client, baseline, kPaintAim, "baseline", 30) && ok;
        const auto *shown = page.findChild<QTableView *>(QStringLiteral("reportResults"));
        ok = Bench::sameRows(what.constData(), shown ? shown->model()->rowCount() : -1, bare.model.rowCount()) && ok;
    }

    // The PDF: fetched and written where the save dialog points.
    QTemporaryDir dir;
    PointingDialogs dialogs;
    dialogs.folder = dir.path();
    FileDialogs::setInstance(&dialogs);
    const QByteArray pdf = pdfBytes(600 * 1024);
    const QUrl route = ApiService::reportPdfRoutes(*RecordId::of(7), "with_header_footer", "a4").first();
    lab.server().on("GET", route.path(), FakeResponse::raw(200, pdf, "application/pdf"));
    const auto clientSave = [&] {
        const auto path = QCoro::waitFor(ApiService::saveReportPdfWithPicker(*RecordId::of(7), "Report.pdf", "with_header_footer", "a4"));
        if (!path)
            std::printf("the PDF was not saved\n");
    };
    int bareFiles = 0;
    QNetworkAccessManager bareNetwork;
    // The same address the client asks first.
    const QUrl bareRoute = route;
    // The baseline saves as the desk needs a save: the file is on disk whole, or the one
    // already there is left as it was.
    const auto bareSave = [&] {
        const QByteArray body = plainGet(bareNetwork, bareRoute);
        QSaveFile file(dir.filePath(QStringLiteral("bare-%1.pdf").arg(++bareFiles)));
        if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size())
            file.commit();
    };
    // Both sides meet the same machine: the pages above have left their stored copies
    // written, one untimed download of each goes first, and the rounds alternate.
    StorageService::waitForCacheWrites();
    clientSave();
    bareSave();
    // The client keeps a copy of the document on a thread of its own; it is let finish
    // untimed before every round, so that it slows neither side's next round, as it would no
    // user's next save.
    const std::vector<double> saves = Bench::mediansInTurn(kRounds, {
        [&] {
            StorageService::waitForCacheWrites();
            return Bench::timed(clientSave);
        },
        [&] {
            StorageService::waitForCacheWrites();
            return Bench::timed(bareSave);
        },
    });
    const double client = saves[0], baseline = saves[1];
    ok = Bench::report("PDF download -> file written", client, baseline, kPdfAim, "baseline", 30) && ok;
    // A figure against a save of other bytes would mean nothing: both sides left the whole
    // document, and the client its stored copy as well.
    const auto written = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    StorageService::waitForCacheWrites();
    if (written(dir.filePath(QStringLiteral("report-%1.pdf").arg(dialogs.asked))) != pdf
        || written(dir.filePath(QStringLiteral("bare-%1.pdf").arg(bareFiles))) != pdf
        || StorageService::getCachedReportPdf(7, QStringLiteral("with_header_footer-a4")) != pdf) {
        std::printf("the saved documents differ from the one served\n");
        ok = false;
    }
    // For scale: the same download written plainly, neither synced nor renamed into place.
    const double plain = Bench::medianOf(kRounds, [&] {
        return Bench::timed([&] {
            const QByteArray body = plainGet(bareNetwork, bareRoute);
            QFile file(dir.filePath(QStringLiteral("bare-%1.pdf").arg(++bareFiles)));
            if (file.open(QIODevice::WriteOnly))
                file.write(body);
        });
    });
    std::printf("%-30s | bare GET + plain write           %8.2f ms: the safe save costs %.2f ms of it\n", "", plain,
                baseline - plain);
    StorageService::waitForCacheWrites();
    FileDialogs::setInstance(nullptr);
    return ok ? 0 : 1;
}
