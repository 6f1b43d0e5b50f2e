// Reading a large catalogue answer: what turning the decoded JSON into TestModel rows
// costs on top of decoding the text. Prints both times and their ratio.
#include "models/TestModel.h"
#include "services/ApiService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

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

double medianMs(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = 10000;
    const int rounds = 9;
    const QByteArray text = catalogueAnswer(count);

    std::vector<double> decodeRuns;
    std::vector<double> rowRuns;
    qsizetype rows = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        {
            // Gone before the rows are read, so that both start from the same heap.
            timer.start();
            const QJsonDocument decoded = QJsonDocument::fromJson(text);
            decodeRuns.push_back(timer.nsecsElapsed() / 1e6);
            if (!decoded.isObject())
                return 1;
        }

        timer.restart();
        HttpReply reply;
        reply.answered = true;
        reply.status = 200;
        reply.body = text;
        const auto items = ApiService::catalogListItems(reply);
        const auto tests = items ? ApiService::convertCatalogList<TestModel>(*items) : std::nullopt;
        rowRuns.push_back(timer.nsecsElapsed() / 1e6);
        if (!tests)
            return 1;
        rows = tests->size();
    }

    const double decodeMs = medianMs(decodeRuns);
    const double rowsMs = medianMs(rowRuns);
    std::printf("catalogue answer: %d tests, %.1f MB of JSON, median of %d rounds\n", count, text.size() / 1e6, rounds);
    std::printf("decode with QJsonDocument alone:   %8.1f ms\n", decodeMs);
    std::printf("decode and read into TestModel:    %8.1f ms (%lld rows)\n", rowsMs, static_cast<long long>(rows));
    std::printf("ratio rows / decode:               %8.2f  (aim: at most 2.00)\n", rowsMs / decodeMs);
    return 0;
}
