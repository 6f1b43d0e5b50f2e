// Reading a large catalogue answer into TestModel rows, against decoding the same text with
// QJsonDocument alone. Prints both times and their ratio at three sizes, and the former
// reading (QJsonDocument, then fromJson per element) for comparison.
#include "models/ListTextRead.h"
#include "models/TestModel.h"
#include "services/ApiService.h"

#include "AnsweredReply.h"

#include "BenchHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The client's reading may take at most this share of the time QJsonDocument needs only to
// decode the text.
constexpr double kAim = 0.80;

QByteArray catalogueAnswer(int count)
{
    static const char *names[] = {"Haemoglobin", "Fasting Blood Sugar", "Serum Creatinine", "TSH Ultrasensitive",
                                  "Lipid Profile", "SGPT (ALT)", "Serum Uric Acid", "Widal Test", "Vitamin D3",
                                  "Complete Blood Count", "Beta HCG", "Covid-19 RT-PCR"};
    QJsonArray tests;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(names[i % 12]) + QStringLiteral(" %1").arg(i);
        tests.append(QJsonObject{
            {"id", i + 1},
            {"name", name},
            {"short_name", QStringLiteral("T%1").arg(i)},
            {"code", QStringLiteral("C%1").arg(i)},
            {"price", QStringLiteral("%1.00").arg(100 + i % 900)},
            {"unit", "mg/dL"},
            {"normal_range", "70 - 110"},
            {"age_wise_ranges", QJsonArray{
                QJsonObject{{"gender", "Male"}, {"age_from", 18}, {"from_unit", "Year"}, {"age_to", 100},
                            {"to_unit", "Year"}, {"normal_range", "13 - 17"}, {"min", 13}, {"max", 17}},
                QJsonObject{{"gender", "Female"}, {"age_from", 18}, {"from_unit", "Year"}, {"age_to", 100},
                            {"to_unit", "Year"}, {"normal_range", "12 - 15"}, {"min", 12}, {"max", 15}}}},
            {"department_id", 1 + i % 6},
            {"department", QJsonObject{{"id", 1 + i % 6}, {"name", "Biochemistry"}}},
            {"sample_type_id", 1 + i % 4},
            {"sample_type_ids", QJsonArray{1 + i % 4}},
            {"sample_types", QJsonArray{QJsonObject{{"id", 1 + i % 4}, {"name", "Serum"}}}},
            {"print_heading", QJsonValue::Null},
            {"default_value", QJsonValue::Null},
            {"test_method", "Enzymatic"},
            {"min_range", 70},
            {"max_range", 110},
            {"machine_keyword", QStringLiteral("K%1").arg(i)},
            {"notes_comments", QJsonValue::Null},
            {"interpretation", "Values outside the range should be correlated clinically."},
            {"test_package_id", QJsonValue::Null},
            {"test_package_ids", QJsonArray{}},
            {"is_widal", 0},
            {"is_title_bold", 0},
            {"is_underline", 0},
            {"is_dlc_formula", 0},
            {"created_at", "2024-05-01T10:00:00.000000Z"},
            {"updated_at", "2024-05-01T10:00:00.000000Z"},
        });
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"data", tests}}).toJson(QJsonDocument::Compact);
}

// One size: the decode alone, the client's reading and the former reading of the same
// text, each as a median, the three taken in turn. Returns false when the client's rows are
// not the former ones.
bool measure(int count, int rounds)
{
    const QByteArray text = catalogueAnswer(count);
    bool decoded = true;
    bool same = true;
    int round = 0;
    QList<TestModel> client;
    // Each result is gone before the next reading starts, so that all start from the same
    // heap.
    const std::vector<double> times = Bench::mediansInTurn(rounds, {
        [&] {
            QElapsedTimer timer;
            timer.start();
            const QJsonDocument document = QJsonDocument::fromJson(text);
            const double ms = timer.nsecsElapsed() / 1e6;
            decoded = document.isObject() && decoded;
            return ms;
        },
        [&] {
            QElapsedTimer timer;
            timer.start();
            ListTextRead::Result<TestModel> read = ApiService::readTestsAnswer(answered(text));
            const double ms = timer.nsecsElapsed() / 1e6;
            client = std::move(read.rows);
            return ms;
        },
        [&] {
            QElapsedTimer timer;
            timer.start();
            const auto items = ApiService::catalogListItems(answered(text));
            const auto former = items ? ApiService::convertCatalogList<TestModel>(*items) : std::nullopt;
            const double ms = timer.nsecsElapsed() / 1e6;
            if (round++ == 0)
                same = former && *former == client && client.size() == count;
            client = QList<TestModel>();
            return ms;
        },
    });
    if (!decoded)
        return false;
    // Had the walk left the text to QJsonDocument, the client's figure would not be its own.
    const bool undecided = ListTextRead::catalogueTests(text).outcome != ListTextRead::Outcome::Rows;

    const double decodeMs = times[0];
    const double clientMs = times[1];
    const double formerMs = times[2];
    const double ratio = clientMs / decodeMs;
    std::printf("%6d tests, %5.1f MB | client %8.1f ms | QJsonDocument decode alone %8.1f ms | ratio %5.2f, aim <= %.2f: %s"
                " | former reading %8.1f ms (%.2f)%s%s\n",
                count, text.size() / 1e6, clientMs, decodeMs, ratio, kAim, ratio <= kAim ? "met" : "MISSED", formerMs,
                formerMs / decodeMs, undecided ? " | the fast walk left the text undecided" : "",
                same ? "" : " | ROWS DIFFER");
    return same && !undecided;
}

// The walk alone with each compiled copy, rounds taken in turn so that a change of load on
// the machine falls on every copy alike. False when two copies read different rows.
bool compareKernels(int count, int rounds)
{
    const QByteArray text = catalogueAnswer(count);
    const QStringList kernels = ListTextRead::walkKernels();
    QList<TestModel> first;
    bool same = true;
    std::vector<int> round(size_t(kernels.size()), 0);
    std::vector<std::function<double()>> copies;
    for (qsizetype k = 0; k < kernels.size(); ++k) {
        copies.push_back([&, k] {
            same = ListTextRead::useWalkKernel(kernels[k]) && same;
            QElapsedTimer timer;
            timer.start();
            ListTextRead::Result<TestModel> read = ListTextRead::catalogueTests(text);
            const double ms = timer.nsecsElapsed() / 1e6;
            if (round[size_t(k)]++ == 0) {
                if (k == 0)
                    first = std::move(read.rows);
                else
                    same = read.rows == first && same;
            }
            return ms;
        });
    }
    const std::vector<double> medians = Bench::mediansInTurn(rounds, copies);
    ListTextRead::useWalkKernel(QString());
    std::printf("%6d tests, %5.1f MB | the walk alone, in turn:", count, text.size() / 1e6);
    for (qsizetype k = 0; k < kernels.size(); ++k)
        std::printf(" %s %7.1f ms (%.2f)", qPrintable(kernels[k]), medians[size_t(k)], medians[size_t(k)] / medians.back());
    std::printf("%s\n", same && first.size() == count ? "" : " | ROWS DIFFER");
    return same && first.size() == count;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool ok = true;
    // The copy of the walk chosen for this computer, then each other one compiled in, so
    // that the kernels compare within one run.
    const QString chosen = ListTextRead::kernels().section(QLatin1Char(','), 0, 0).mid(5);
    QStringList kernels = ListTextRead::walkKernels();
    kernels.removeAll(chosen);
    kernels.prepend(QString());
    for (const QString &kernel : kernels) {
        ok = ListTextRead::useWalkKernel(kernel) && ok;
        std::printf("catalogue answer -> TestModel rows, medians of rounds taken in turn (9; 5 at 50k); simdjson kernels: %s%s\n",
                    qPrintable(ListTextRead::kernels()), kernel.isEmpty() ? " (chosen for this computer)" : "");
        for (const int count : {1000, 10000, 50000})
            ok = measure(count, count >= 50000 ? 5 : 9) && ok;
    }
    ListTextRead::useWalkKernel(QString());
    std::printf("each copy of the walk against the baseline's (%s), medians of 15 rounds\n",
                qPrintable(ListTextRead::walkKernels().constLast()));
    for (const int count : {1000, 10000, 50000})
        ok = compareKernels(count, 15) && ok;
    return ok ? 0 : 1;
}
