/*
 * Checks how a Loadable handles answers that arrive late, out of order or as failures. Each load
 * takes a ticket from begin(), and finish() hands that ticket back with an answer and reports
 * whether the answer was applied. The tests then compare value, status and error, which are
 * tracked apart: a failure can set the last two while the value stays. A table of answer orders
 * drives the overlap test, and separate tests cover failed reloads, resets and the version counter
 * that follows the value.
 */
#include "providers/Loadable.h"

#include <QList>
#include <utility>
#include <QTest>

using Rows = Loadable<QList<int>>;
using Answer = ApiAnswer<QList<int>>;

class TestLoadable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two overlapping loads answering in every order. Steps: "s1" is a good answer of the
    // first load (value {1}), "f2" a failure of the second (message "f2"), and so on.
    void overlappingLoads_data()
    {
        // Each row below must stream its fields in this column order and with these types, since
        // QtTest matches them by position.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<bool>>("applied");
        QTest::addColumn<QList<int>>("value");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<LoadStatus>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("in order") << QStringList{"s1", "s2"} << QList<bool>{true, true} << QList<int>{2} << true
                                  << LoadStatus::loaded << "";
        QTest::newRow("older good answer after the newer's: dropped")
            << QStringList{"s2", "s1"} << QList<bool>{true, false} << QList<int>{2} << true << LoadStatus::loaded << "";
        // The failure of load 2 leaves no newer value, so {1} is still the best on hand; applying
        // it also clears the message "f2" and turns the status to loaded.
        QTest::newRow("older good answer after the newer's failure: kept")
            << QStringList{"f2", "s1"} << QList<bool>{true, true} << QList<int>{1} << true << LoadStatus::loaded << "";
        QTest::newRow("older good answer while the newer runs, then the newer fails: kept")
            << QStringList{"s1", "f2"} << QList<bool>{true, true} << QList<int>{1} << true << LoadStatus::failed << "f2";
        // Load 2 never answers in this row, so the status stays loading and "f1" is not reported.
        QTest::newRow("older failure while the newer runs: not shown")
            << QStringList{"f1"} << QList<bool>{false} << QList<int>{} << false << LoadStatus::loading << "";
        QTest::newRow("older failure, then the newer's good answer")
            << QStringList{"f1", "s2"} << QList<bool>{false, true} << QList<int>{2} << true << LoadStatus::loaded << "";
        QTest::newRow("older failure after the newer's good answer: dropped")
            << QStringList{"s2", "f1"} << QList<bool>{true, false} << QList<int>{2} << true << LoadStatus::loaded << "";
        QTest::newRow("newer failure while the older runs: shown")
            << QStringList{"f2"} << QList<bool>{true} << QList<int>{} << false << LoadStatus::failed << "f2";
        // Both loads are over here, yet "f1" is refused because the newer load has already set the
        // outcome.
        QTest::newRow("both fail, the newer first: its message stands")
            << QStringList{"f2", "f1"} << QList<bool>{true, false} << QList<int>{} << false << LoadStatus::failed << "f2";
    }
    // Runs once per row of overlappingLoads_data(), with a fresh Rows each time so that no state
    // carries over.
    void overlappingLoads()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<bool>, applied);
        Rows rows;
        // A braced list is evaluated left to right, so tickets[0] belongs to the older load and
        // tickets[1] to the newer one. Both begin before any answer is given.
        const quint64 tickets[] = {rows.begin(), rows.begin()};
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            // The digit picks the ticket and doubles as the value: "s2" finishes tickets[1] with
            // {2}, while "f2" finishes the same ticket with the whole step as its message.
            const int load = step.mid(1).toInt();
            const Answer answer = step.startsWith('s') ? Answer::success({load}) : Answer::failure(step);
            // A mismatch returns from the test at once, so the final state is compared only when
            // every step was accepted or refused as expected.
            QCOMPARE(rows.finish(tickets[load - 1], answer), applied.at(i));
        }
        QTEST(rows.value(), "value");
        QTEST(rows.hasValue(), "hasValue");
        QTEST(rows.status(), "status");
        // No error reads as an empty string here, which is what the "" in the rows stands for.
        QTEST(rows.error().value_or(QString()), "error");
    }

    void failureKeepsTheLastGoodValue()
    {
        Rows rows;
        rows.finish(rows.begin(), Answer::success({7}));
        // The failure counts as applied although the value stays: finish() returns true because
        // status and error change.
        QVERIFY(rows.finish(rows.begin(), Answer::failure(QStringLiteral("Server unreachable"))));
        QCOMPARE(rows.status(), LoadStatus::failed);
        QVERIFY(rows.hasValue());
        QCOMPARE(rows.value(), QList<int>{7});
        QCOMPARE(rows.error().value_or(QString()), QStringLiteral("Server unreachable"));

        // A good answer after a failure clears the error, and an empty list still replaces {7}.
        rows.finish(rows.begin(), Answer::success({}));
        QVERIFY(!rows.error());
        QVERIFY(rows.hasValue());   // loaded and empty is not "never loaded"
        QVERIFY(rows.value().isEmpty());
    }

    void resetOutdatesLoadsUnderWay()
    {
        Rows rows;
        rows.finish(rows.begin(), Answer::success({1}));
        // This ticket is taken before the reset, so its later answer {9} must be refused and leave
        // the idle, empty state alone.
        const quint64 running = rows.begin();
        rows.reset();
        QVERIFY(!rows.isCurrent(running));
        QVERIFY(!rows.finish(running, Answer::success({9})));
        QCOMPARE(rows.status(), LoadStatus::idle);
        QVERIFY(!rows.hasValue());
        QVERIFY(rows.value().isEmpty());
        // A load begun after the reset is not held back by the outdated one.
        QVERIFY(rows.finish(rows.begin(), Answer::failure(QStringLiteral("down"))));
        QCOMPARE(rows.status(), LoadStatus::failed);
    }

    // What a page that shows the value takes in again: a new value (a good answer, one set
    // or edited here, a reset), never a load starting, a failed reload or an answer dropped.
    void valueVersionFollowsTheValueOnly()
    {
        Rows rows;
        quint64 seen = rows.valueVersion();
        // Tells whether the version moved since the last call and remembers the new one, so each
        // call covers just the steps after the previous call. It compares for inequality and does
        // not rely on how far the version moves.
        const auto changed = [&] {
            const quint64 before = std::exchange(seen, rows.valueVersion());
            return before != seen;
        };
        const quint64 first = rows.begin();
        QVERIFY(!changed());
        rows.finish(first, Answer::success({1}));
        QVERIFY(changed());
        // Two loads overlap: the newer one's {2} moves the version, then the older one's {9} is
        // dropped and must not move it.
        const quint64 older = rows.begin();
        const quint64 newer = rows.begin();
        QVERIFY(!changed());
        rows.finish(newer, Answer::success({2}));
        QVERIFY(changed());
        rows.finish(older, Answer::success({9}));
        QVERIFY(!changed());
        // This failure is for the latest load and changes the status, but the value is untouched,
        // so the version holds.
        rows.finish(rows.begin(), Answer::failure(QStringLiteral("down")));
        QVERIFY(!changed());
        rows.edit().append(3);
        QVERIFY(changed());
        rows.set({4});
        QVERIFY(changed());
        rows.reset();
        QVERIFY(changed());
    }
};

// Supplies a main() that runs the slots under a QCoreApplication, so no display is needed. The moc
// output is included after it because the Q_OBJECT class is declared in a source file, not a
// header.
QTEST_GUILESS_MAIN(TestLoadable)
#include "tst_loadable.moc"
