// Reading a large bookings list into records, against decoding the same text with
// QJsonDocument alone, at three sizes; and keeping a large PDF copy in the store.
#include "models/BookingModel.h"
#include "models/ListTextRead.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AnsweredReply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

QByteArray bookingsAnswer(int count)
{
    QJsonArray rows;
    for (int i = 1; i <= count; ++i) {
        QJsonArray tests;
        for (int t = 0; t < 3; ++t)
            tests.append(QJsonObject{{"id", 1 + (i + t) % 26}, {"name", QStringLiteral("Test %1").arg((i + t) % 26)},
                                     {"short_name", "T"}, {"price", 150 + t * 50}, {"unit", "mg/dL"},
                                     {"normal_range", "70 - 110"}});
        rows.append(QJsonObject{
            {"id", i},
            {"booking_no", QStringLiteral("BK-2026-%1").arg(i, 5, 10, QLatin1Char('0'))},
            {"patient", QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("Patient %1").arg(i)},
                                    {"phone", "98765" + QString::number(10000 + i % 90000)}, {"address", "12 MG Road, Pune"},
                                    {"gender", i % 2 ? "Male" : "Female"}, {"age", 20 + i % 60}}},
            {"doctor", i % 3 ? QJsonValue(QJsonObject{{"id", i % 7}, {"name", "Dr. Kavita Rao"}}) : QJsonValue()},
            {"total_amount", "450.00"},
            {"net_amount", 450},
            {"paid_amount", i % 4 ? 450 : 200},
            {"payment_status", i % 4 ? "paid" : "partial"},
            {"report_status", "pending"},
            {"report_id", 200 + i},
            {"invoice", QJsonObject{{"id", 300 + i}, {"paid_amount", i % 4 ? 450 : 200}, {"due_amount", i % 4 ? 0 : 250}}},
            {"created_at", "2026-03-14T09:30:00.000000Z"},
            {"samples", QJsonArray{QJsonObject{{"barcode", QStringLiteral("S%1-1").arg(i)}, {"sample_type", QJsonObject{{"name", "Serum"}}}},
                                   QJsonObject{{"barcode", QStringLiteral("S%1-2").arg(i)}, {"sample_type", "Urine"}}}},
            {"tests", tests}});
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

// Median of several runs, in milliseconds.
double medianMs(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer timer;
        timer.start();
        work();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The client's reading may take at most this share of the time QJsonDocument needs only to
// decode the text.
constexpr double kAim = 0.80;

// One size: the decode alone, the client's reading and the former reading (QJsonDocument,
// then BookingModel::fromJson per element). False when the rows differ.
bool measureBookings(int count, int rounds)
{
    const QByteArray answer = bookingsAnswer(count);
    qsizetype sink = 0;
    const double parseOnly = medianMs(rounds, [&] {
        const QJsonDocument doc = QJsonDocument::fromJson(answer);
        sink += doc.object().value(QLatin1String("data")).toArray().size();
    });
    std::optional<QList<BookingModel>> client;
    const double clientMs = medianMs(rounds, [&] {
        client.reset();
        client = ApiService::readBookingsAnswer(answered(answer));
    });
    std::optional<QList<BookingModel>> former;
    const double formerMs = medianMs(rounds, [&] {
        former.reset();
        const auto body = ApiService::decodeObject(answer);
        former = body ? ApiService::bookingsOfBody(*body) : std::nullopt;
    });
    const bool same = client && former && *client == *former && client->size() == count && sink > 0;
    const bool undecided = ListTextRead::bookings(answer).outcome != ListTextRead::Outcome::Rows;
    const double ratio = clientMs / parseOnly;
    std::printf("%6d bookings, %5.1f MB | client %8.1f ms | QJsonDocument decode alone %8.1f ms | ratio %5.2f, aim <= %.2f: %s"
                " | former reading %8.1f ms (%.2f)%s%s\n",
                count, answer.size() / 1e6, clientMs, parseOnly, ratio, kAim, ratio <= kAim ? "met" : "MISSED", formerMs,
                formerMs / parseOnly, undecided ? " | the fast walk left the text undecided" : "",
                same ? "" : " | ROWS DIFFER");
    return same && !undecided;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("bookings list answer -> BookingModel rows, medians (9 rounds; 5 at 20k)\n");
    bool ok = true;
    for (const int count : {1000, 5000, 20000})
        ok = measureBookings(count, count >= 20000 ? 5 : 9) && ok;

    QTemporaryDir dir;
    StorageService::setDirectoriesForTesting(dir.filePath("data"), dir.filePath("cache"));
    QByteArray pdf = "%PDF-1.4\n";
    pdf.reserve(2 * 1024 * 1024);
    while (pdf.size() < 2 * 1024 * 1024)
        pdf.append(char(QRandomGenerator::global()->bounded(256)));
    std::optional<QByteArray> back;
    const double save = medianMs(9, [&] { StorageService::saveCachedReportPdf(42, "with_header_footer-a4", pdf); });
    const double read = medianMs(9, [&] { back = StorageService::getCachedReportPdf(42, "with_header_footer-a4"); });
    qint64 stored = 0;
    for (const QFileInfo &f : QDir(StorageService::cacheDirectory()).entryInfoList(QDir::Files))
        stored += f.size();
    std::printf("2 MB PDF copy: store %.1f ms, read back %.1f ms, %.2f MB in the store, intact: %s\n", save, read,
                stored / 1048576.0, back && *back == pdf ? "yes" : "NO");
    StorageService::setDirectoriesForTesting(QString(), QString());
    return ok && back ? 0 : 1;
}
