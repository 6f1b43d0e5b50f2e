// Typing a four-letter search into the booking wizard's test list over 10,000 tests: the
// time from each keystroke to the list shown again, against a plain QSortFilterProxyModel
// over the same name, short name and test master in the same view, both checked to show
// the same rows after every keystroke, each in a view of its own of the same size, the two
// taking turns round by round. Prints both, their ratio, and whether a keystroke stays
// inside one frame.
#include "models/TestModel.h"
#include "models/TestPickModel.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kTests = 10000;
constexpr int kRounds = 15;
constexpr double kAimRatio = 1.5;
constexpr double kFrameMs = 16.0;
const QString kTyped = QStringLiteral("lipi");

QList<TestModel> catalogue()
{
    static const char *names[] = {"Haemoglobin", "Fasting Blood Sugar", "Serum Creatinine", "TSH Ultrasensitive",
                                  "Lipid Profile", "SGPT (ALT)", "Serum Uric Acid", "Widal Test", "Vitamin D3",
                                  "Complete Blood Count", "Beta HCG", "Covid-19 RT-PCR"};
    static const char *masters[] = {"Biochemistry", "Haematology", "Serology", "Microbiology", "Hormones", "Clinical Pathology"};
    QList<TestModel> tests;
    tests.reserve(kTests);
    for (int i = 0; i < kTests; ++i) {
        TestModel t;
        t.id = i + 1;
        t.name = QString::fromLatin1(names[i % 12]) + QStringLiteral(" %1").arg(i);
        t.shortName = QStringLiteral("T%1").arg(i);
        t.price = Money::ofPaise(qint64(100 + i % 900) * 100);
        t.departmentName = QString::fromLatin1(masters[i % 6]);
        t.sampleTypeName = QStringLiteral("Serum");
        t.normalRange = QStringLiteral("70 - 110");
        tests.append(t);
    }
    return tests;
}

// One round: from an empty search, the word typed letter by letter; a keystroke is timed
// from the new text to the view laid out and painted again. `times` gathers each
// keystroke's time, `shown` the rows the view shows after it.
void typeOnce(QListView &view, const std::function<void(const QString &)> &search, std::vector<double> &times, std::vector<int> &shown)
{
    search(QString());
    view.doItemsLayout();
    view.viewport()->repaint();
    for (int i = 1; i <= kTyped.size(); ++i) {
        QElapsedTimer timer;
        timer.start();
        search(kTyped.left(i));
        view.doItemsLayout();
        view.viewport()->repaint();
        times.push_back(timer.nsecsElapsed() / 1e6);
        shown.push_back(view.model()->rowCount());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QList<TestModel> tests = catalogue();

    const auto listView = [](QListView &view) {
        view.setUniformItemSizes(true);
        view.resize(520, 480);
        view.show();
    };

    TestPickModel client;
    client.setCatalogue(tests);
    QListView clientView;
    listView(clientView);
    clientView.setModel(&client);

    // The same three fields the wizard searches, a column each: the name shown, the short
    // name and the test master; a row is kept when any of them holds the typed text.
    QStandardItemModel plain(0, 3);
    for (const TestModel &t : tests)
        plain.appendRow({new QStandardItem(t.name), new QStandardItem(t.shortName), new QStandardItem(t.departmentName.value_or(QString()))});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&plain);
    proxy.setFilterKeyColumn(-1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QListView bareView;
    listView(bareView);
    bareView.setModel(&proxy);

    Bench::StepRows rows;
    std::vector<double> clientTimes, bareTimes;
    for (int round = 0; round < kRounds; ++round) {
        typeOnce(clientView, [&](const QString &text) { client.setSearch(text); }, clientTimes, rows.client);
        typeOnce(bareView, [&](const QString &text) { proxy.setFilterFixedString(text); }, bareTimes, rows.bare);
    }
    const double clientMs = Bench::median(clientTimes);
    const double baselineMs = Bench::median(bareTimes);
    const int clientRows = client.rowCount();
    const int baselineRows = proxy.rowCount();
    const bool same = rows.same("keystrokes");

    const double ratio = clientMs / baselineMs;
    const bool met = ratio <= kAimRatio && clientMs < kFrameMs;
    std::printf("%d tests, typing \"%s\" | client %.3f ms per keystroke | QSortFilterProxyModel %.3f ms | ratio %.2f, "
                "aim <= %.1f and < %.0f ms: %s | rows %d vs %d\n",
                kTests, qPrintable(kTyped), clientMs, baselineMs, ratio, kAimRatio, kFrameMs, met ? "met" : "MISSED",
                clientRows, baselineRows);
    return same ? 0 : 1;
}
