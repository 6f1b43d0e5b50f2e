#include "providers/Loadable.h"

#include <QList>
#include <QtTest>

using Rows = Loadable<QList<int>>;
using Answer = ApiAnswer<QList<int>>;

class TestLoadable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answersOfOlderLoadsAreDropped()
    {
        Rows rows;
        const quint64 first = rows.begin();
        const quint64 second = rows.begin();
        QVERIFY(!rows.finish(first, Answer::success({1})));
        QVERIFY(!rows.hasValue());
        QCOMPARE(rows.status(), LoadStatus::loading);
        QVERIFY(rows.finish(second, Answer::success({2, 3})));
        QCOMPARE(rows.value(), (QList<int>{2, 3}));
        QCOMPARE(rows.status(), LoadStatus::loaded);
    }

    void failureKeepsTheLastGoodValue()
    {
        Rows rows;
        rows.finish(rows.begin(), Answer::success({7}));
        QVERIFY(rows.finish(rows.begin(), Answer::failure(QStringLiteral("Server unreachable"))));
        QCOMPARE(rows.status(), LoadStatus::failed);
        QVERIFY(rows.hasValue());
        QCOMPARE(rows.value(), QList<int>{7});
        QCOMPARE(rows.error().value_or(QString()), QStringLiteral("Server unreachable"));

        rows.finish(rows.begin(), Answer::success({}));
        QVERIFY(!rows.error());
        QVERIFY(rows.hasValue());   // loaded and empty is not "never loaded"
        QVERIFY(rows.value().isEmpty());
    }

    void resetOutdatesLoadsUnderWay()
    {
        Rows rows;
        rows.finish(rows.begin(), Answer::success({1}));
        const quint64 running = rows.begin();
        rows.reset();
        QVERIFY(!rows.finish(running, Answer::success({9})));
        QCOMPARE(rows.status(), LoadStatus::idle);
        QVERIFY(!rows.hasValue());
        QVERIFY(rows.value().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLoadable)
#include "tst_loadable.moc"
