/*
 * Runs a one-field form against a fake server and checks what becomes of a write between the press
 * of its button and the server's answer. The form's coroutine submits the text and resumes with an
 * outcome only if the form is still open, while the message about the outcome belongs to the page
 * behind it. Tests that submit set a delayed answer first, then open the form, press Save and use
 * the delay to look at the busy state or to leave. The form's answer counter shows what reached
 * it, and the server's request list shows what was sent.
 */
#include "services/ApiService.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/FormSheet.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"

#include "SignedInCase.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QTest>

// Lets a FakeResponse travel in a QVariant, which the "answer" data column and its QFETCH depend
// on.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

// A form of one field whose primary button sends it to the server.
class NameForm : public FormSheet {
public:
    NameForm()
    {
        auto *column = new QVBoxLayout(this);
        column->addWidget(errorBox());
        column->addWidget(noticeBox());
        name = addField(column, QStringLiteral("Full Name"), new QLineEdit(this));
        name->setObjectName(QStringLiteral("name"));
        save = new CustomButton(QStringLiteral("Save"), this);
        save->setObjectName(QStringLiteral("save"));
        column->addWidget(save);
        // Registers the text shown while busy; the button's own text() stays "Save" throughout.
        addBusyButton(save, QStringLiteral("Sending..."));
        other = new QLineEdit(this);
        column->addWidget(other);
        // Stands for any control that is disabled during a submission and enabled again after it.
        addBusyControl(other);
        // The Task object dies as soon as the lambda returns, but the coroutine runs on: QCoro
        // starts it at once and keeps its frame until it finishes.
        connect(save, &CustomButton::clicked, this, [this] { auto task = send(); });
    }

    QCoro::Task<void> send()
    {
        // Guards calls that do not come through the button, such as the direct send() in
        // secondPressWhileBusySendsNothing.
        if (isBusy())
            co_return;
        // Copied into the coroutine's frame before the wait, so the value accepted below is the
        // one that was sent, even if the field is edited meanwhile.
        const QString text = name->text();
        auto sending = ApiService::sendPasswordResetOtp(text);
        const auto outcome = co_await submit(std::move(sending), words());
        if (!outcome)
            co_return; // closed or gone: nothing of the form is touched
        // Counts refusals as well as successes, so a 422 also leaves it at 1. It is touched only
        // after the check above, since the form may no longer exist when the wait ends.
        ++answers;
        if (outcome->done())
            accept(text);
    }

    // The order is done, refused, not known. A refusal gets the server's message appended: "Name
    // refused" with "Unknown name" is shown as "Name refused: Unknown name".
    static OutcomeWords words()
    {
        return {QStringLiteral("Name saved"), QStringLiteral("Name refused"), QStringLiteral("Name may have been saved")};
    }

    QLineEdit *name;
    QLineEdit *other;
    CustomButton *save;
    int answers = 0;
};

// Has to match the path that ApiService::sendPasswordResetOtp posts to, because both the prepared
// answers and the request counts are keyed by it.
const QString route = QStringLiteral("/api/password/send-otp");

} // namespace

class TestUiFormSheet : public LabCase {
    Q_OBJECT

    void prepare() override
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        window->show();
        // Mouse and key events are simulated on real widgets, so the window must be on screen
        // before a test begins.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // Deletes the window together with the pages and other children still parented to it.
    void finish() override { window.reset(); }
    std::unique_ptr<QWidget> window;

    // Presses Save, waits for the request, then leaves the form while it runs as `how`
    // says: "escape" (the sheet dismissed), "close" (the form closes itself), "destroy"
    // (the sheet deleted); anything else leaves it open.
    void saveThenLeave(NameForm *form, BottomSheet *holder, const QString &how)
    {
        // A failed QVERIFY in here returns from this helper only, so callers check
        // QTest::currentTestFailed() before going on.
        QTest::mouseClick(form->save, Qt::LeftButton);
        // Leaving before the request has arrived would test a different case: the write must
        // already be with the server, its answer still held back by the delay.
        QVERIFY(server().waitForRequests(1));
        if (how == QLatin1String("escape"))
            QTest::keyClick(form->name, Qt::Key_Escape);
        else if (how == QLatin1String("close"))
            form->closeSheet();
        else if (how == QLatin1String("destroy"))
            delete holder;
    }

private Q_SLOTS:
    void fieldIsLabelled()
    {
        NameForm form;
        // An unnamed findChild prefers the most direct child, so another label placed directly on
        // the form could be picked instead of the field's.
        auto *label = form.findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Full Name"));
        QCOMPARE(label->buddy(), form.name);
        QCOMPARE(form.name->accessibleName(), QStringLiteral("Full Name"));
    }

    // While the submission runs the button spins and a second press sends nothing; a
    // refusal shows in the error box and frees the form.
    void secondPressWhileBusySendsNothing()
    {
        // The 150 ms delay keeps the submission pending while the busy checks and the repeated
        // presses below run.
        server().onJson("POST", route, 422, QJsonObject{{"success", false}, {"message", "Unknown name"}}, 150);
        auto *form = new NameForm();
        FormSheet::openInSheet(window.get(), form);
        form->name->setText(QStringLiteral("Asha"));
        QTest::mouseClick(form->save, Qt::LeftButton);
        QVERIFY(form->isBusy());
        QVERIFY(form->save->isLoading());
        QCOMPARE(form->save->shownText(), QStringLiteral("Sending..."));
        QCOMPARE(form->save->text(), QStringLiteral("Save"));
        QVERIFY(!form->other->isEnabled());
        // Three further attempts: by mouse, by keyboard and by calling send() directly. The last
        // bypasses the button, so only the isBusy() check in send() can stop it.
        QTest::mouseClick(form->save, Qt::LeftButton);
        QTest::keyClick(form->save, Qt::Key_Return);
        auto again = form->send();

        QTRY_VERIFY(!form->isBusy());
        QCOMPARE(form->answers, 1);
        QCOMPARE(server().requests("POST", route).size(), 1);
        QVERIFY(!form->save->isLoading());
        QCOMPARE(form->save->shownText(), QStringLiteral("Save"));
        QVERIFY(form->other->isEnabled());
        QCOMPARE(form->errorText(), std::optional<QString>(QStringLiteral("Name refused: Unknown name")));
        // isVisibleTo() asks whether the box would show if the form did, so the result does not
        // hang on the state of the sheet around it.
        QVERIFY(form->findChild<QWidget *>(QStringLiteral("errorBox"))->isVisibleTo(form));
        QCOMPARE(form->findChild<QLabel *>(QStringLiteral("errorText"))->text(), QStringLiteral("Name refused: Unknown name"));
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("noticeBox"))->isVisibleTo(form));
        form->setError(std::nullopt);
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("errorBox"))->isVisibleTo(form));
    }

    // The page the form was opened from says the outcome, the same whether the form is
    // still open, was closed while the write ran, or was destroyed meanwhile.
    void pageSaysTheOutcome_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("kind");
        const FakeResponse done = FakeResponse::json(200, QJsonObject{{"success", true}}, 150);
        const FakeResponse refused = FakeResponse::json(422, QJsonObject{{"success", false}, {"message", "Unknown name"}}, 150);
        // An HTML page with status 502 does not say whether the write took place, so the outcome
        // is neither success nor failure and is announced in the plain kind.
        const FakeResponse lost = FakeResponse::raw(502, "<html>Bad gateway</html>", "text/html", 150);
        const int success = int(MessageBar::Kind::success), failure = int(MessageBar::Kind::failure),
                  plain = int(MessageBar::Kind::plain);
        // Four ways to leave times three answers gives twelve rows; the expected text and kind
        // depend on the answer alone.
        for (const char *how : {"open", "escape", "close", "destroy"}) {
            QTest::addRow("%s, done", how) << how << done << "Name saved" << success;
            QTest::addRow("%s, refused", how) << how << refused << "Name refused: Unknown name" << failure;
            QTest::addRow("%s, not known", how) << how << lost << "Name may have been saved" << plain;
        }
    }
    void pageSaysTheOutcome()
    {
        QFETCH(QString, how);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, said);
        QFETCH(int, kind);
        server().on("POST", route, answer);
        auto *page = new QWidget(window.get());
        page->resize(window->size());
        page->show();
        auto *form = new NameForm();
        // After saveThenLeave the raw form pointer may dangle, as it does for "destroy", so later
        // checks go through this guard.
        QPointer<NameForm> guard(form);
        BottomSheet *holder = FormSheet::openInSheet(page, form);
        QCOMPARE(form->outcomePage(), page);
        form->name->setText(QStringLiteral("Asha"));
        saveThenLeave(form, holder, how);
        if (QTest::currentTestFailed())
            return;

        // The spy must be connected before the answer comes in, or the message would be missed;
        // the answer's 150 ms delay leaves room for that.
        QSignalSpy shown(MessageBar::forWindow(window.get()), &MessageBar::messageShown);
        QTRY_VERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().first().toString(), said);
        QCOMPARE(int(MessageBar::forWindow(window.get())->currentKind()), kind);
        QCOMPARE(server().requests("POST", route).size(), 1);
        if (how == QLatin1String("open")) {
            QVERIFY(guard);
            QCOMPARE(guard->answers, 1);
            QCOMPARE(guard->isBusy(), false);
        } else if (guard) {
            // A closed form may still be alive at this point, and then the outcome must not have
            // reached it.
            QCOMPARE(guard->answers, 0);
        }
    }

    // An answer that comes after the form was closed or destroyed is dropped.
    void answerAfterCloseIsDropped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("sheet dismissed with Escape") << "escape";
        QTest::newRow("form closed itself") << "close";
        QTest::newRow("form destroyed") << "destroy";
    }
    void answerAfterCloseIsDropped()
    {
        QFETCH(QString, how);
        server().onJson("POST", route, 200, QJsonObject{{"success", true}}, 200);
        auto *form = new NameForm();
        QPointer<NameForm> guard(form);
        BottomSheet *holder = FormSheet::openInSheet(window.get(), form);
        // Set up before leaving, because the form may emit finished while it is being closed.
        QSignalSpy finished(form, &FormSheet::finished);
        saveThenLeave(form, holder, how);
        if (QTest::currentTestFailed())
            return;
        if (guard) {
            QVERIFY(guard->isClosed());
            QCOMPARE(finished.size(), 1);
            // The signal carries an empty optional: the form closed without a result, although the
            // server later answers with success.
            QVERIFY(!finished.first().first().value<std::optional<QVariant>>().has_value());
        }
        // Nothing signals a dropped answer, so the test waits a fixed time, twice the 200 ms
        // delay, before checking that the counter is still 0.
        QTest::qWait(400);
        if (guard)
            QCOMPARE(guard->answers, 0);
    }

    // Accepted in a dialog, the form's result arrives typed; the dialog's primary button
    // presses the form's and spins with it.
    void dialogGivesTypedResult()
    {
        server().onJson("POST", route, 200, QJsonObject{{"success", true}}, 100);
        auto *form = new NameForm();
        StandardDialog::Options options;
        options.title = QStringLiteral("Rename");
        options.icon = QStringLiteral("edit");
        options.primaryActionText = QStringLiteral("Rename");
        ModalOverlay *holder = FormSheet::openInDialog(window.get(), form, options);
        auto *dialog = qobject_cast<StandardDialog *>(holder->content());
        QVERIFY(dialog);
        form->name->setText(QStringLiteral("Asha Rao"));
        // Taken before the click, so the wait for the result is in place when the dialog finishes.
        auto result = FormSheet::result<QString>(holder);
        auto *primary = dialog->findChild<QAbstractButton *>(QStringLiteral("dialogPrimary"));
        QVERIFY(primary);
        primary->click();
        // Can be checked straight after the click because send() runs synchronously up to its
        // first wait, which leaves the form busy.
        QVERIFY(dialog->isPrimaryLoading());
        // Runs the event loop until the dialog is done. The text "Asha Rao" goes from the field
        // through send() to accept(), and comes back as a QString in the optional.
        QCOMPARE(QCoro::waitFor(result), std::optional<QString>(QStringLiteral("Asha Rao")));
        QCOMPARE(server().requests("POST", route).size(), 1);
    }

    // The heading's close box closes what holds it: a form its sheet or its dialog, a sheet's
    // content that is not a form the sheet.
    void closeBoxCloses_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("form in a sheet") << "sheet";
        QTest::newRow("form in a dialog") << "dialog";
        QTest::newRow("content that is not a form") << "plain";
    }
    void closeBoxCloses()
    {
        QFETCH(QString, content);
        auto *titles = new QVBoxLayout;
        // Becomes null when the holder is deleted, which the last checks wait for.
        QPointer<ModalOverlay> holder;
        if (content == QLatin1String("plain")) {
            auto *plain = new QWidget;
            auto *column = new QVBoxLayout(plain);
            titles->addWidget(new QLabel(QStringLiteral("Pick a patient"), plain));
            column->addWidget(FormSheet::heading(plain, titles));
            holder = BottomSheet::open(window.get(), plain);
        } else {
            auto *form = new NameForm();
            titles->addWidget(new QLabel(QStringLiteral("Rename"), form));
            // The cast relies on NameForm's constructor installing a QVBoxLayout; index 0 puts the
            // heading above the error box.
            static_cast<QVBoxLayout *>(form->layout())->insertWidget(0, FormSheet::heading(form, titles));
            if (content == QLatin1String("sheet")) {
                holder = FormSheet::openInSheet(window.get(), form);
            } else {
                StandardDialog::Options options;
                options.title = QStringLiteral("Rename");
                holder = FormSheet::openInDialog(window.get(), form, options);
            }
        }
        QVERIFY(holder);
        auto *close = holder->findChild<QAbstractButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);
        QCOMPARE(close->accessibleName(), QStringLiteral("Close"));
        QTest::mouseClick(close, Qt::LeftButton);
        // Closing has two stages: the holder counts as finished right after the click but still
        // exists, and its deletion follows once the event loop runs.
        QVERIFY(holder->isFinished());
        QTRY_VERIFY(holder.isNull());
        QCOMPARE(server().requestCount(), 0);
    }

    void dismissedDialogGivesNoResult()
    {
        auto *form = new NameForm();
        StandardDialog::Options options;
        options.title = QStringLiteral("Rename");
        ModalOverlay *holder = FormSheet::openInDialog(window.get(), form, options);
        // Requested while the dialog is still open; the dismissal then completes it with an empty
        // optional rather than leaving the wait hanging.
        auto result = FormSheet::result<QString>(holder);
        holder->dismiss();
        QVERIFY(!QCoro::waitFor(result).has_value());
        QCOMPARE(server().requestCount(), 0);
    }
};

// The test class has Q_OBJECT in a .cpp file, so its moc output is included below for the slots to
// be found and run.
QTEST_MAIN(TestUiFormSheet)
#include "tst_ui_formsheet.moc"
