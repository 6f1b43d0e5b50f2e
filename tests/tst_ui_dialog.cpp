/*
 * Drives StandardDialog through clicks and key presses over a window that init() makes afresh for
 * each case and cleanup() destroys. Cases that ask a question start a QCoro task, act on the
 * dialog found among the window's children, and only then wait for the task to compare its answer.
 * Others take the answer through a callback, or look only at the size limits, the footer and the
 * state of the primary button.
 */
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

// The data table carries the answer as a meta type, with three outcomes: true, false, or none when
// the question was dismissed.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestUiDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window;

    // findChild searches the whole tree below the window and gives null when no dialog is open, so
    // check the result before using it.
    StandardDialog *openDialog() const { return window->findChild<StandardDialog *>(); }

private Q_SLOTS:
    void init()
    {
        // The size matters: 1280x800 is what gives the card the 420x656 limit checked in
        // tallBodyScrollsInsideTheCard().
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    // Cancel is an answer (false), while the close box, a press outside and Escape give none, so a
    // caller can tell a refusal from a dismissal.
    void confirmAnswers_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::newRow("confirm button") << "primary" << std::optional<bool>(true);
        QTest::newRow("Cancel") << "secondary" << std::optional<bool>(false);
        QTest::newRow("close box") << "close" << std::optional<bool>();
        QTest::newRow("press outside") << "outside" << std::optional<bool>();
        QTest::newRow("Escape") << "escape" << std::optional<bool>();
    }
    void confirmAnswers()
    {
        QFETCH(QString, how);
        QFETCH(std::optional<bool>, answer);
        // The dialog is up as soon as confirm() returns its task: it is looked up next without the
        // event loop running in between.
        auto task = StandardDialog::confirm(window.get(), "Delete staff account?", "Asha will lose access.", "Delete",
                                            "delete", true);
        StandardDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QPushButton *>("dialogPrimary")->text(), QStringLiteral("Delete"));
        QCOMPARE(dialog->findChild<QPushButton *>("dialogSecondary")->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->findChild<QLabel *>("dialogMessage")->accessibleName(), QStringLiteral("Asha will lose access."));

        // The point (5, 5) is in the overlay's corner, clear of the centred card, and a press
        // without release is enough. Escape goes to the widget with the focus, as a typed key
        // would, or to the window if none has it.
        if (how == "primary")
            QTest::mouseClick(dialog->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        else if (how == "secondary")
            QTest::mouseClick(dialog->findChild<QPushButton *>("dialogSecondary"), Qt::LeftButton);
        else if (how == "close")
            QTest::mouseClick(dialog->findChild<QToolButton *>("dialogClose"), Qt::LeftButton);
        else if (how == "outside")
            QTest::mousePress(ModalOverlay::openOver(window.get()).constFirst(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.get(), Qt::Key_Escape);

        // Waiting before the action above would block, since nothing else would close the dialog.
        QCOMPARE(QCoro::waitFor(task), answer);
        QVERIFY(ModalOverlay::openOver(window.get()).isEmpty());
    }

    void confirmWithCallback()
    {
        // The outer optional tells whether the callback ran, the inner one holds its answer. A
        // callback given none would leave a set outer value around an empty inner one, which
        // differs from no call.
        std::optional<std::optional<bool>> received;
        StandardDialog::openConfirm(window.get(), "Deactivate?", "They cannot sign in.", "Deactivate", "help", false,
                                    [&received](std::optional<bool> a) { received = a; });
        QTest::mouseClick(openDialog()->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QCOMPARE(received, std::optional<std::optional<bool>>(std::optional<bool>(true)));
    }

    // A window that goes away with the dialog open answers none rather than never.
    void windowClosingAnswersNone()
    {
        // Apart from the fixture's window, because this case destroys it itself while the task is
        // still open.
        auto *other = new QWidget();
        other->resize(800, 600);
        other->show();
        auto task = StandardDialog::confirm(other, "Delete?", "Gone for good.", "Delete");
        delete other;
        QCOMPARE(QCoro::waitFor(task), std::optional<bool>());
    }

    void showAnswersTheValueItWasClosedWith()
    {
        auto *body = new QPushButton("Pick A4");
        // closeWith() is handed the body, not the dialog, so content can close the dialog it sits
        // in without a pointer to it.
        connect(body, &QPushButton::clicked, body, [body] { StandardDialog::closeWith(body, QStringLiteral("a4")); });
        StandardDialog::Options options;
        options.title = "Paper";
        options.icon = "info";
        options.body = body;
        auto task = StandardDialog::show(window.get(), options);
        QTest::mouseClick(body, Qt::LeftButton);
        const std::optional<QVariant> result = QCoro::waitFor(task);
        QVERIFY(result);
        QCOMPARE(result->toString(), QStringLiteral("a4"));
    }

    // At a height of 800 the limit is 656 from a width of 600 up and 704 below it. The width is
    // the size's own maximum unless the window is too narrow for it: 440 leaves 412 of 420.
    void maximumSizes_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("desktop, small") << QSize(1280, 800) << 420 << QSize(420, 656);
        QTest::newRow("desktop, medium") << QSize(1280, 800) << 540 << QSize(540, 656);
        QTest::newRow("narrow, small") << QSize(440, 800) << 420 << QSize(412, 704);
        QTest::newRow("exactly 600 uses the wide rules") << QSize(600, 800) << 420 << QSize(420, 656);
        QTest::newRow("599 is narrow") << QSize(599, 800) << 540 << QSize(540, 704);
    }
    void maximumSizes()
    {
        QFETCH(QSize, window);
        QFETCH(int, maxWidth);
        QFETCH(QSize, expected);
        const StandardDialogSize size = maxWidth == 420 ? StandardDialogSize::small : StandardDialogSize::medium;
        QCOMPARE(StandardDialog::maxSizeFor(window, size), expected);
    }

    void tallBodyScrollsInsideTheCard()
    {
        auto *body = new QLabel(QString("line\n").repeated(200));
        StandardDialog::Options options;
        options.title = "Long";
        options.icon = "info";
        options.body = body;
        options.primaryActionText = "OK";
        options.onPrimaryAction = [body] { StandardDialog::closeWith(body, true); };
        StandardDialog::open(window.get(), options);
        StandardDialog *dialog = openDialog();
        // The height settles only once the layout has run, so it is polled. 200 lines would need
        // far more than 656, and the primary button must still be in sight below them.
        QTRY_COMPARE(dialog->height(), 656);
        QCOMPARE(dialog->width(), 420);
        QVERIFY(dialog->findChild<QPushButton *>("dialogPrimary")->isVisible());
    }

    void withoutActionTextsThereIsNoFooter()
    {
        StandardDialog::Options options;
        options.title = "Details";
        options.subtitle = QString("");
        options.icon = "info";
        options.body = new QLabel("Body");
        StandardDialog::open(window.get(), options);
        StandardDialog *dialog = openDialog();
        // Asks both the dialog and its widget tree, so a footer that was built but merely hidden
        // would fail.
        QVERIFY(!dialog->hasFooter());
        QVERIFY(!dialog->findChild<QWidget *>("dialogFooter"));
        QCOMPARE(dialog->findChildren<QFrame *>("dialogDivider").size(), 1);
        // An empty subtitle shows no second line.
        QVERIFY(!dialog->findChild<QWidget *>("dialogSubtitle"));
    }

    void primaryWithoutActionIsDisabledAndLoadingBlocksIt()
    {
        StandardDialog::Options options;
        options.title = "Save";
        options.icon = "info";
        options.body = new QLabel("Body");
        options.primaryActionText = "Save";
        StandardDialog::open(window.get(), options);
        QVERIFY(!openDialog()->findChild<QPushButton *>("dialogPrimary")->isEnabled());

        int runs = 0;
        auto *other = new QWidget();
        other->resize(800, 600);
        other->show();
        StandardDialog::Options busy;
        busy.title = "Reset password";
        busy.icon = "lock";
        busy.body = new QLabel("Body");
        busy.primaryActionText = "Reset";
        busy.onPrimaryAction = [&runs] { ++runs; };
        // Built directly instead of through open(), which gives the case the card on which to
        // switch loading on and off.
        auto *card = new StandardDialog(busy, other);
        card->resize(420, 300);
        auto *primary = card->findChild<QPushButton *>("dialogPrimary");
        card->setPrimaryLoading(true);
        QVERIFY(!primary->isEnabled());
        QVERIFY(primary->text().isEmpty());
        QCOMPARE(primary->accessibleName(), QStringLiteral("Reset"));
        // click() on a disabled button does nothing, so runs stays 0; the same call after loading
        // ends brings it to 1.
        primary->click();
        QCOMPARE(runs, 0);
        card->setPrimaryLoading(false);
        primary->click();
        QCOMPARE(runs, 1);
        delete other;
    }
};

QTEST_MAIN(TestUiDialog)
#include "tst_ui_dialog.moc"
