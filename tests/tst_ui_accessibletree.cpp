#include "widgets/AppStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

// The accessible tree as a screen reader asks for it: it counts an object's children, then
// asks for each in a call of its own, while the application goes on changing in between.
class TestUiAccessibleTree : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // The scroll bars of a scroll area come and go as its content grows and shrinks (a
    // page's rows arriving, a report laid out after its load). A child counted while a bar
    // was shown and asked for after it went is none, not an object that is not there; the
    // children still there answer as before.
    void scrollAreaChildAskedAfterItsScrollBarWent_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<int>("counted");
        QTest::newRow("the vertical bar") << QSize(100, 900) << 2;
        QTest::newRow("the horizontal bar") << QSize(900, 100) << 2;
        QTest::newRow("both bars") << QSize(900, 900) << 3;
    }
    void scrollAreaChildAskedAfterItsScrollBarWent()
    {
        QFETCH(QSize, content);
        QFETCH(int, counted);
        QScrollArea area;
        auto *inner = new QWidget;
        inner->setFixedSize(content);
        area.setWidget(inner);
        area.resize(300, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&area);
        QVERIFY(read);
        QTRY_COMPARE(read->childCount(), counted);
        for (int i = 0; i < counted; ++i) {
            QAccessibleInterface *part = read->child(i);
            QVERIFY(part);
            QCOMPARE(read->indexOfChild(part), i);
        }

        inner->setFixedSize(100, 100);
        QTRY_VERIFY(!area.verticalScrollBar()->isVisible() && !area.horizontalScrollBar()->isVisible());
        QCOMPARE(read->childCount(), 1);
        for (int i = 1; i < counted; ++i)
            QCOMPARE(read->child(i), nullptr);
        QCOMPARE(read->child(0)->object(), area.viewport());
        QCOMPARE(read->indexOfChild(read->child(0)), 0);
    }
};

QTEST_MAIN(TestUiAccessibleTree)
#include "tst_ui_accessibletree.moc"
