/*
 * Checks what a StateView shows for a load's status, for whether a value is held and empty, and
 * for an error. The table test hands setState loose values, while followsALoadable passes a
 * Loadable whose loads it begins and finishes by hand, so both reach a face without a server. The
 * other tests look at what stands around the rows: the failure bar's words, its place in the
 * layout, the focus chain and the accessibility tree. Retry is checked as a signal; nothing here
 * reloads because of it, so a test calls setState again for the next state.
 */
#include "providers/Loadable.h"
#include "widgets/CustomButton.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/StateView.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

// The data columns below carry these enums as meta-types, through addColumn and QFETCH.
Q_DECLARE_METATYPE(LoadStatus)
Q_DECLARE_METATYPE(StateView::Face)

class TestUiStateView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A held value outweighs the status: with rows to show, a running or failed load keeps the
    // content face. Without a value, idle looks the same as loading.
    void faceFollowsState_data()
    {
        QTest::addColumn<LoadStatus>("status");
        QTest::addColumn<bool>("hasValue");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QString>("error"); // empty: none
        QTest::addColumn<StateView::Face>("face");
        QTest::addColumn<QString>("shownError");
        using F = StateView::Face;
        // The words for a failure without a message are asked of the widget, so the row holds
        // whatever the default text is.
        const QString fallback = StateView::defaultErrorText();
        QTest::newRow("not started") << LoadStatus::idle << false << false << "" << F::loading << "";
        QTest::newRow("first load") << LoadStatus::loading << false << false << "" << F::loading << "";
        QTest::newRow("first load failed") << LoadStatus::failed << false << false << "Server down" << F::failed << "Server down";
        QTest::newRow("failed without message") << LoadStatus::failed << false << false << "" << F::failed << fallback;
        QTest::newRow("loaded") << LoadStatus::loaded << true << false << "" << F::content << "";
        QTest::newRow("reload keeps content") << LoadStatus::loading << true << false << "" << F::content << "";
        // errorText() is expected empty although the load failed: with rows on show, the words go
        // to the failure bar, which the test body checks.
        QTest::newRow("failed reload keeps content") << LoadStatus::failed << true << false << "Server down" << F::content << "";
        QTest::newRow("loaded empty") << LoadStatus::loaded << true << true << "" << F::empty << "";
        // An empty list kept through a failure would read as "nothing there", so the failed face
        // wins here, unlike in the row with content.
        QTest::newRow("failed reload of empty") << LoadStatus::failed << true << true << "Server down" << F::failed << "Server down";
    }
    void faceFollowsState()
    {
        QFETCH(LoadStatus, status);
        QFETCH(bool, hasValue);
        QFETCH(bool, empty);
        QFETCH(QString, error);
        QFETCH(StateView::Face, face);
        QFETCH(QString, shownError);
        auto *content = new QLabel(QStringLiteral("the page"));
        StateView view(content);
        view.resize(400, 300);
        view.show();
        // An empty string in the column stands for no error. "failed without message" thus reaches
        // the view as nullopt and must come back as the default text.
        view.setState(status, hasValue, error.isEmpty() ? std::nullopt : std::optional<QString>(error), empty);
        QCOMPARE(view.face(), face);
        QCOMPARE(view.errorText(), shownError);
        // Indexed by the face's number, so these names must keep the order of StateView::Face. A
        // face added or moved there needs the same change here.
        const char *visible[] = {"stateLoading", "stateEmpty", "stateFailed", "stateContent"};
        QCOMPARE(view.currentWidget()->objectName(), QString::fromLatin1(visible[int(face)]));
        QCOMPARE(content->isVisible(), face == StateView::Face::content);
        // Content kept through a failed reload is said over it, with "Retry".
        const bool kept = status == LoadStatus::failed && face == StateView::Face::content;
        QCOMPARE(view.failureBar()->isVisible(), kept);
        if (kept) {
            QCOMPARE(view.failureBar()->text(), QStringLiteral("Could not refresh the list: ") + error);
            // click() emits before it returns, so the count can be read at once without waiting.
            QSignalSpy retries(&view, &StateView::retry);
            view.failureBar()->retryButton()->click();
            QCOMPARE(retries.size(), 1);
        }
    }

    // Rows shown in place of a load that brought none say what they are, over the rows,
    // while a retry runs too; the load's own rows take the bar away.
    void standInsAreSaid()
    {
        auto *content = new QLabel(QStringLiteral("examples"));
        StateView view(content);
        view.resize(400, 300);
        view.show();
        // The note changes what a failed load without a value shows: the rows stay, where the
        // table above expects the failed face.
        view.setStandInNote(QStringLiteral("These are examples."));
        view.setState(LoadStatus::failed, false, QStringLiteral("Server down"));
        QCOMPARE(view.face(), StateView::Face::content);
        QCOMPARE(view.failureBar()->text(), QStringLiteral("These are examples.\nServer down"));
        // Without the note, loading with no value would give the loading face, as in "first load".
        view.setState(LoadStatus::loading, false, std::nullopt);
        QCOMPARE(view.face(), StateView::Face::content);
        QVERIFY(view.failureBar()->isVisible());
        // With the note withdrawn and a value held, the ordinary rules apply again: content and no
        // bar.
        view.setStandInNote(std::nullopt);
        view.setState(LoadStatus::loaded, true, std::nullopt);
        QCOMPARE(view.face(), StateView::Face::content);
        QVERIFY(!view.failureBar()->isVisible());
    }

    void retryButtonAsksAgain()
    {
        StateView view(new QLabel(QStringLiteral("the page")));
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy retries(&view, &StateView::retry);
        view.setState(LoadStatus::failed, false, QStringLiteral("Could not reach the server."));
        auto *retry = view.findChild<CustomButton *>(QStringLiteral("stateRetry"));
        QVERIFY(retry && retry->isVisible());
        QCOMPARE(QAccessible::queryAccessibleInterface(retry)->text(QAccessible::Name), QStringLiteral("Retry"));
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(retries.size(), 1);
        // The failed page carries the reason as its description, so a screen reader hears why and
        // not just "Retry".
        QCOMPARE(view.findChild<QWidget *>(QStringLiteral("stateFailed"))->accessibleDescription(),
                 QStringLiteral("Could not reach the server."));
    }

    // The bar of a failed reload stands between what comes before the list and its rows: above
    // them, its "Retry" next for Tab and for a screen reader, however late the reload failed.
    void failureBarStandsBeforeTheRows()
    {
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        auto *before = new QPushButton(QStringLiteral("Before"), &page);
        column->addWidget(before);
        // The view starts without content and gets it after the field exists. Focus order follows
        // the order of creation unless it is set, so this is the order that could put the bar
        // after the rows.
        auto *view = new StateView(nullptr, &page);
        column->addWidget(view);
        // Made after the view, as a list page makes its rows.
        auto *content = new QWidget(view);
        auto *field = new QLineEdit(content);
        (new QVBoxLayout(content))->addWidget(field);
        view->setContent(content);
        column->addWidget(new QPushButton(QStringLiteral("After"), &page));
        page.resize(400, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        view->setState(LoadStatus::loaded, true, std::nullopt);
        view->setState(LoadStatus::failed, true, QStringLiteral("Server down"));
        LoadFailureBar *bar = view->failureBar();
        QTRY_VERIFY(bar->isVisible());
        // The layout settles through the event loop, hence the retrying check. The strict
        // comparison leaves no pixel row shared by bar and content.
        QTRY_VERIFY(bar->geometry().bottom() < content->geometry().top());

        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // Going back from the field and then forward again shows that no other widget takes focus
        // between "Retry" and the rows.
        QTest::keyClick(field, Qt::Key_Backtab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(bar->retryButton()));
        QTest::keyClick(bar->retryButton(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));

        // The bar's parent is asked for both children, since a screen reader walks siblings in
        // child order.
        QAccessibleInterface *slot = QAccessible::queryAccessibleInterface(bar->parentWidget());
        QVERIFY(slot);
        QVERIFY(slot->indexOfChild(QAccessible::queryAccessibleInterface(bar))
                < slot->indexOfChild(QAccessible::queryAccessibleInterface(content)));
    }

    // A Loadable drives it through a load, a failed reload and an empty answer, with the
    // page's own widget kept throughout.
    void followsALoadable()
    {
        auto *content = new QLabel(QStringLiteral("the page"));
        StateView view(content);
        view.setEmptyText(QStringLiteral("No bookings yet."));
        Loadable<QList<int>> bookings;
        // begin() hands out a ticket for one load, and finish() takes it back with the answer.
        quint64 ticket = bookings.begin();
        view.setState(bookings);
        QCOMPARE(view.face(), StateView::Face::loading);
        QCOMPARE(view.currentWidget()->accessibleName(), QStringLiteral("Loading"));

        bookings.finish(ticket, ApiAnswer<QList<int>>::failure(QStringLiteral("Timed out")));
        view.setState(bookings);
        QCOMPARE(view.face(), StateView::Face::failed);
        QCOMPARE(view.errorText(), QStringLiteral("Timed out"));

        ticket = bookings.begin();
        bookings.finish(ticket, ApiAnswer<QList<int>>::success(QList<int>{1, 2}));
        view.setState(bookings);
        QCOMPARE(view.face(), StateView::Face::content);

        // This failure is the same as the first one, but {1, 2} is still held from the load
        // before, so the face stays content.
        ticket = bookings.begin();
        bookings.finish(ticket, ApiAnswer<QList<int>>::failure(QStringLiteral("Timed out")));
        view.setState(bookings);
        QCOMPARE(view.face(), StateView::Face::content);
        QCOMPARE(view.content(), content);

        // No empty flag is passed in this overload: the view finds out from the Loadable that the
        // list it holds has no entries.
        ticket = bookings.begin();
        bookings.finish(ticket, ApiAnswer<QList<int>>::success(QList<int>{}));
        view.setState(bookings);
        QCOMPARE(view.face(), StateView::Face::empty);
        QCOMPARE(view.currentWidget()->accessibleName(), QStringLiteral("No bookings yet."));
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("stateEmptyText"))->text(), QStringLiteral("No bookings yet."));
    }
};

QTEST_MAIN(TestUiStateView)
#include "tst_ui_stateview.moc"
