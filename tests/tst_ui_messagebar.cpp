/*
 * Checks the message bar of a window from the outside: which message is current, which wait behind
 * it, and where the bar stands relative to buttons, fields and an open sheet. A test asks
 * MessageBar to show something, then reads the returned bar's text, kind, queue count and
 * geometry, letting the event loop run through the QTRY macros wherever time has to pass. The
 * tests share one top-level window, rebuilt around each run, so a bar and its queue do not outlive
 * the test that made them. Tests with a matching _data function run once per row, with a fresh
 * window for each row.
 */
#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/MessageBar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

// Qt Test stores data columns as QVariant, so Kind must be a known metatype before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(MessageBar::Kind)

class TestUiMessageBar : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row; a failed check
    // here keeps that run's body from starting.
    void init()
    {
        // This is a class-wide setting, written again before each run and not put back afterwards.
        MessageBar::gapMs = 10;
        window = std::make_unique<QWidget>();
        window->resize(1000, 700);
        window->show();
        // Visibility checks and the click sent through the native window need a window that is
        // really on screen, not merely asked to show.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Destroying the window deletes its child widgets too, so the next run starts without labels
    // or messages left over.
    void cleanup() { window.reset(); }

    void queuedMessagesShowInOrder()
    {
        // The first message is asked for from a nested label and the second from the window
        // itself; getting the same pointer back for both shows that they share one bar.
        auto *inner = new QLabel("deep inside", window.get());
        MessageBar *bar = MessageBar::show(inner, "Booking saved", MessageBar::Kind::success, 80);
        // The spies need the bar's pointer, which is known only once show() has returned it.
        QSignalSpy shown(bar, &MessageBar::messageShown);
        QSignalSpy hidden(bar, &MessageBar::messageHidden);
        QCOMPARE(MessageBar::show(window.get(), "Upload failed", MessageBar::Kind::failure, 80), bar);

        QVERIFY(bar->isVisible());
        QCOMPARE(bar->currentText(), QStringLiteral("Booking saved"));
        QCOMPARE(bar->currentKind(), MessageBar::Kind::success);
        QCOMPARE(bar->queuedCount(), 1);
        QCOMPARE(bar->findChild<QLabel *>("messageBarText")->text(), QStringLiteral("Booking saved"));

        // The checks above run without returning to the event loop, so the 80 ms message cannot
        // have ended yet; from here on the loop runs and the queue moves.
        QTRY_COMPARE(bar->currentText(), QStringLiteral("Upload failed"));
        QCOMPARE(bar->currentKind(), MessageBar::Kind::failure);
        QCOMPARE(bar->queuedCount(), 0);
        QTRY_VERIFY(!bar->isShowing());
        QVERIFY(!bar->isVisible());
        QCOMPARE(shown.size(), 1); // the first was already showing when the spy began
        QCOMPARE(hidden.size(), 2);
        QCOMPARE(hidden.at(0).at(0).toString(), QStringLiteral("Booking saved"));
        QCOMPARE(hidden.at(1).at(0).toString(), QStringLiteral("Upload failed"));
    }

    // A page kept alive behind another has its messages said when it is shown again, in
    // their order; a page that ends first takes them with it.
    void pageMessagesWaitForThePage()
    {
        // A child added to a window that is already visible stays hidden until it is shown itself.
        auto *page = new QLabel("settings page", window.get());
        page->show();
        // Sixty seconds is far beyond the five seconds a QTRY macro waits by default, so when the
        // message goes within that time it was dismissed and did not run out.
        MessageBar::showOnPage(page, "Shown at once", MessageBar::Kind::plain, 60'000);
        MessageBar *bar = MessageBar::forWindow(window.get(), false);
        QVERIFY(bar);
        QCOMPARE(bar->currentText(), QStringLiteral("Shown at once"));
        bar->dismissCurrent();
        QTRY_VERIFY(!bar->isShowing());

        page->hide();
        MessageBar::showOnPage(page, "Saved", MessageBar::Kind::success, 60'000);
        MessageBar::showOnPage(page, "Password changed", MessageBar::Kind::success, 60'000);
        QVERIFY(!bar->isShowing());
        // Messages held for a hidden page are not counted in the bar's queue. Showing the page
        // moves both over: "Saved" becomes current and one is left queued.
        QCOMPARE(bar->queuedCount(), 0);
        page->show();
        QCOMPARE(bar->currentText(), QStringLiteral("Saved"));
        QCOMPARE(bar->queuedCount(), 1);
        bar->dismissCurrent();
        QTRY_COMPARE(bar->currentText(), QStringLiteral("Password changed"));
        bar->dismissCurrent();

        // Hidden again: a new message waits again; one for a page that ends is dropped.
        page->hide();
        MessageBar::showOnPage(page, "Later", MessageBar::Kind::plain, 60'000);
        auto *gone = new QLabel("gone", window.get());
        gone->hide();
        MessageBar::showOnPage(gone, "Never said", MessageBar::Kind::plain, 60'000);
        // The page ends while its message is still held. The count of 0 after "Later" appears
        // shows that the message went with it.
        delete gone;
        page->show();
        // This waits instead of comparing at once because the dismissed "Password changed" may
        // still be leaving the bar.
        QTRY_COMPARE(bar->currentText(), QStringLiteral("Later"));
        QCOMPARE(bar->queuedCount(), 0);
    }

    void clickEndsTheMessageEarly()
    {
        MessageBar *bar = MessageBar::show(window.get(), "First", MessageBar::Kind::plain, 60'000);
        MessageBar::show(window.get(), "Second", MessageBar::Kind::plain, 60'000);
        QTest::mouseClick(bar, Qt::LeftButton);
        QTRY_COMPARE(bar->currentText(), QStringLiteral("Second"));
    }

    void oneBarPerWindowAtTheBottom()
    {
        QWidget other;
        other.resize(400, 300);
        other.show();
        MessageBar *a = MessageBar::show(window.get(), "Here", MessageBar::Kind::plain);
        MessageBar *b = MessageBar::show(&other, "There", MessageBar::Kind::plain);
        QVERIFY(a != b);
        QCOMPARE(a->parentWidget(), window.get());
        QCOMPARE(b->currentText(), QStringLiteral("There"));
        // QRect::bottom() is y + height - 1, hence the extra 1: in a window 700 high a margin of
        // 16 puts the last row of the bar at 683.
        QCOMPARE(a->geometry().bottom(), window->height() - 16 - 1);
        QVERIFY(a->width() <= 640);
        // With 16 at either side the narrow window gives 400 - 32 = 368. The same sum in the 1000
        // wide window would be 968, so there the limit of 640 applies.
        QCOMPARE(b->width(), 400 - 32);
        QCOMPARE(a->accessibleName(), QStringLiteral("Here"));
    }

    // A message never covers the page's controls: it stands above a bar of buttons at the
    // foot of the page, and under a foot of fields too tall to stand above, below the
    // controls at the top.
    void aMessageNeverCoversThePagesControls_data()
    {
        QTest::addColumn<int>("footHeight");
        QTest::addColumn<QString>("where");
        // In the 700 high window a foot of 68 starts at y 632 and leaves a large gap under the top
        // button. A foot of 560 starts at 140, so only rows 50 to 139 stay free between the two.
        QTest::newRow("a bar of buttons at the foot") << 68 << "above";
        QTest::newRow("fields up to near the top") << 560 << "below";
    }
    void aMessageNeverCoversThePagesControls()
    {
        QFETCH(int, footHeight);
        QFETCH(QString, where);
        auto *top = new QPushButton("Back", window.get());
        top->setGeometry(10, 10, 120, 40);
        auto *foot = new QWidget(window.get());
        foot->setGeometry(0, window->height() - footHeight, window->width(), footHeight);
        auto *total = new QLineEdit("Total", foot);
        total->setGeometry(10, 0, 300, footHeight - 10);
        auto *order = new QPushButton("Place Order", foot);
        order->setGeometry(window->width() - 200, footHeight - 56, 180, 44);
        top->show();
        foot->show();
        total->show();
        order->show();
        MessageBar *bar = MessageBar::show(window.get(), "Please enter patient name.", MessageBar::Kind::plain, 60'000);
        QVERIFY(bar->isShowing());
        for (QWidget *control : QList<QWidget *>{top, total, order}) {
            // The field and the order button are children of the foot, so their own geometry is
            // relative to it; mapTo brings them into the window's coordinates, which the bar uses.
            const QRect at(control->mapTo(window.get(), QPoint(0, 0)), control->size());
            QVERIFY2(!bar->geometry().intersects(at), qPrintable(control->objectName() + control->metaObject()->className()));
        }
        if (where == "above")
            QCOMPARE(bar->geometry().bottom() < foot->y(), true);
        else
            QVERIFY(bar->geometry().top() > top->geometry().bottom());
        // The window grows: the bar follows the foot down, still clear of it.
        window->resize(1000, 800);
        // No layout manages the foot, so the test has to move it after the resize: the 68 high
        // foot goes from y 632 to 732.
        foot->setGeometry(0, window->height() - footHeight, window->width(), footHeight);
        // A bar that stands below the top controls may lie within the tall foot's rectangle, so
        // that row passes here without waiting.
        QTRY_VERIFY(!bar->geometry().intersects(foot->geometry()) || where == "below");
    }

    // A message never lies over what an open sheet holds: above a short sheet, beside a
    // tall one where the window is wide, and where there is no room it waits (its time not
    // running) until the sheet closes. A click at the centre of the sheet's last button
    // reaches that button.
    void aMessageNeverCoversASheet_data()
    {
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<int>("contentHeight");
        QTest::addColumn<QString>("where");
        QTest::newRow("short sheet") << QSize(1000, 700) << 300 << "above";
        QTest::newRow("tall sheet, wide window") << QSize(1400, 700) << 900 << "beside";
        QTest::newRow("tall sheet, narrow window") << QSize(700, 600) << 900 << "waits";
    }
    void aMessageNeverCoversASheet()
    {
        QFETCH(QSize, windowSize);
        QFETCH(int, contentHeight);
        QFETCH(QString, where);
        window->resize(windowSize);
        // The message is on screen before the sheet opens, so the bar has to move or give way
        // rather than just pick a place at the start.
        MessageBar *bar = MessageBar::show(window.get(), "No clear answer from the server", MessageBar::Kind::plain, 60'000);
        QVERIFY(bar->isShowing());

        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        // The button takes the last 48 pixels, so the content comes to about contentHeight plus
        // the layout's margins.
        column->addSpacing(contentHeight - 48);
        auto *confirm = new QPushButton("Confirm", content);
        confirm->setObjectName("confirm");
        confirm->setFixedHeight(48);
        column->addWidget(confirm);
        QSignalSpy clicked(confirm, &QPushButton::clicked);
        BottomSheet *sheet = BottomSheet::open(window.get(), content);
        // The panel's rectangle is read once presence has reached 1.0, so that the bar is not
        // measured against a sheet still on its way in.
        QTRY_COMPARE(sheet->presence(), 1.0);
        const QRect panel = sheet->panelRect();

        if (where == "waits") {
            // A waiting message is not current, so the text is empty, yet it is kept: the same
            // text is expected again after the sheet is dismissed.
            QTRY_VERIFY(bar->isWaitingForRoom());
            QVERIFY(!bar->isVisible());
            QCOMPARE(bar->currentText(), QString());
        } else {
            QTRY_VERIFY(!bar->geometry().intersects(panel));
            QVERIFY(bar->isShowing() && bar->isVisible());
            if (where == "above")
                QVERIFY(bar->geometry().bottom() < panel.top());
            else
                QVERIFY(bar->geometry().right() < panel.left() || bar->geometry().left() > panel.right());
        }
        // Content 900 high does not fit these windows, so the button can be clipped out of sight;
        // the click is tried only where part of it can be seen.
        if (confirm->isVisibleTo(window.get()) && !confirm->visibleRegion().isEmpty()) {
            const QPoint centre = confirm->mapTo(window.get(), confirm->rect().center());
            QCOMPARE(window->childAt(centre), confirm);
            // The click goes to the native window, so Qt picks the widget under the point itself;
            // sent to the button directly it would arrive even with a bar on top.
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, centre);
            QCOMPARE(clicked.size(), 1);
            // A click on the bar would end the message, so its survival is a second sign that the
            // button took the click.
            QVERIFY(bar->isShowing() || bar->isWaitingForRoom());
        }

        sheet->dismiss();
        QTRY_VERIFY(bar->isShowing());
        QCOMPARE(bar->currentText(), QStringLiteral("No clear answer from the server"));
        // Back at the foot once the closed sheet has been let go.
        QTRY_COMPARE(bar->geometry().bottom(), window->height() - 16 - 1);
    }

    void colours()
    {
        QCOMPARE(MessageBar::colorFor(MessageBar::Kind::success), AppTheme::accent);
        QCOMPARE(MessageBar::colorFor(MessageBar::Kind::failure), AppTheme::error);
        QCOMPARE(MessageBar::colorFor(MessageBar::Kind::plain), AppTheme::ink);
    }

    // Under the application's style sheet the text is drawn in a colour that reads on the
    // bar's ground; white on the failure red did not.
    void textReadsOnItsGround_data()
    {
        QTest::addColumn<MessageBar::Kind>("kind");
        QTest::addColumn<QColor>("text");
        QTest::newRow("failure") << MessageBar::Kind::failure << AppTheme::onError;
        QTest::newRow("plain") << MessageBar::Kind::plain << AppTheme::surface;
    }
    void textReadsOnItsGround()
    {
        QFETCH(MessageBar::Kind, kind);
        QFETCH(QColor, text);
        AppStyle::apply(*qApp);
        MessageBar *bar = MessageBar::show(window.get(), "Could not save", kind, 2000);
        QTRY_VERIFY(bar->isShowing());
        auto *label = bar->findChild<QLabel *>("messageBarText");
        // Style sheet colours reach a widget's palette when it is polished; reading the palette
        // earlier could give the unstyled colour.
        label->ensurePolished();
        const QColor drawn = label->palette().color(QPalette::WindowText);
        // The style sheet belongs to the whole application and a failing comparison returns at
        // once, so it is cleared before the two checks below.
        qApp->setStyleSheet(QString());
        QCOMPARE(drawn, text);
        QVERIFY(AppTheme::contrastRatio(drawn, MessageBar::colorFor(kind)) >= 4.5);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so moc's output is included after it, where
// the full definition is known.
QTEST_MAIN(TestUiMessageBar)
#include "tst_ui_messagebar.moc"
