/*
 * Checks the doctors and patients directories against a fake server, from the list down to the
 * sheets and dialogs opened over it. A case sets the server's answers first, then loads and shows
 * a page, acts on it as a user would, and compares both what is shown and what was sent. The
 * records live in the providers of StateRegistry, which the pages, the sheets and the cases share.
 * Much of it guards one rule: a value the server did not give is shown as not known and is not
 * replaced by a made-up one on the way back.
 */
#include "app/PageTable.h"
#include "frame/NavigationShell.h"
#include "frame/PageHost.h"
#include "models/DoctorRules.h"
#include "models/DoctorsTableModel.h"
#include "models/ListRoles.h"
#include "models/PatientsTableModel.h"
#include "providers/DoctorsProvider.h"
#include "providers/PatientsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/doctors/DoctorCard.h"
#include "screens/doctors/DoctorFormSheet.h"
#include "screens/doctors/DoctorPayoutSheet.h"
#include "screens/doctors/DoctorProfileSheet.h"
#include "screens/doctors/DoctorsScreen.h"
#include "screens/patients/PatientEditDialog.h"
#include "screens/patients/PatientsDirectoryScreen.h"
#include "services/UnconfirmedPayments.h"
#include "services/api/ApiRequest.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/list/ActionsDelegate.h"
#include "models/ListPageProxy.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "RowsInView.h"
#include "widgets/list/RowActions.h"

#include "SettledPayment.h"
#include "SignedInCase.h"
#include "UiProbes.h"
#include "RowActionProbe.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QAbstractButton>
#include <QTest>
#include <memory>
#include <atomic>

// Both enums are columns of data tables here, which hold their cells as meta types.
Q_DECLARE_METATYPE(MessageBar::Kind)
Q_DECLARE_METATYPE(StateView::Face)

namespace {

// Updates and payouts append to this path: "/7" for doctor 7, "/7/payout" for a payout to that
// doctor.
const QString doctorsPath = QStringLiteral("/api/pathology/doctors");

// A complete doctor as the list gives it, at 15 percent commission with 200 already paid. Cases
// that need a value missing or odd remove the key or insert over it afterwards.
QJsonObject doctorJson(qint64 id, const QString &name, double unpaid, const QString &image = QString())
{
    QJsonObject d{{"id", id},
                  {"name", name},
                  {"specialization", "Pathologist"},
                  {"clinic", "City Care"},
                  {"phone", "+91 98450 11223"},
                  {"commission_type", "percentage"},
                  {"commission_value", 15},
                  {"unpaid_commission", unpaid},
                  {"paid_commission", 200},
                  {"bookings_count", 4}};
    // Without an image the key is absent altogether, not present and empty.
    if (!image.isEmpty())
        d.insert("image", image);
    return d;
}

// A doctor whose id is no whole number: the list keeps the doctor without an id.
QJsonObject doctorWithoutId(const QString &name, const QJsonValue &id = QJsonValue("DR-12"))
{
    // The 0 is only a placeholder, as insert() replaces the value of an existing key. The 1000
    // unpaid makes a payout otherwise possible, so a refusal can only come from the id.
    QJsonObject d = doctorJson(0, name, 1000);
    d.insert("id", id);
    return d;
}

// Compared word for word with tooltips, bars and sheet errors. It holds the doctor's name, so the
// cases that use it must name the doctor "Dr. Nameless".
const QString noIdText =
    QStringLiteral("Dr. Nameless came from the server without a record id, so it cannot be paid, edited or deleted here.");
} // namespace

class TestUiDirectory : public SignedInCase {
    Q_OBJECT

    std::unique_ptr<DoctorsScreen> showDoctors(const QJsonArray &doctors)
    {
        // The answer has to be in place before the fetch. The screen is made only after the
        // provider holds the doctors, so callers may read doctors().first() straight after this
        // returns.
        server().onJson("GET", doctorsPath, 200, QJsonObject{{"success", true}, {"data", doctors}});
        DoctorsProvider &provider = StateRegistry::instance().doctors();
        auto load = provider.fetchDoctors();
        // QTRY_COMPARE leaves its function with a bare return on failure, which a function
        // returning a pointer cannot do; the lambda takes that return. After a failure the screen
        // is therefore still made and returned.
        [&] { QTRY_COMPARE(provider.doctors().size(), doctors.size()); }();
        auto screen = std::make_unique<DoctorsScreen>(provider);
        screen->resize(1300, 900);
        screen->show();
        return screen;
    }

private:
    // The directory over one patient as the server gives it, with an edit of it answered.
    std::unique_ptr<PatientsDirectoryScreen> directoryOf(const QJsonObject &patient)
    {
        // Nothing is awaited here, unlike in showDoctors(): the screen loads by itself, so callers
        // wait until shownRows() is 1. The edit is answered for id 41 only, so the patient passed
        // in must carry that id.
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"success", true}, {"data", QJsonArray{patient}}});
        server().onJson("PUT", "/api/pathology/patients/41", 200, QJsonObject{{"success", true}});
        auto screen = std::make_unique<PatientsDirectoryScreen>(StateRegistry::instance().patients());
        screen->resize(1300, 900);
        screen->show();
        return screen;
    }

private Q_SLOTS:
    // The main frame a case opens lists and makes the app's pages.
    void initTestCase()
    {
        // Done once, before any widget exists, so that sizes such as the row heights behind
        // eightRowsInView() are those of the app's own style. The dereference needs a real
        // QApplication, which QTEST_MAIN creates.
        AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        PageTable::install(mainFramePages());
    }

    // At a desk's 1366x768 window (the page 1096x678 beside the drawer) and larger, the
    // header band, the totals, the search and the tabs leave at least eight rows in view.
    void eightRowsInView_data() { deskPageRows({QStringLiteral("doctors"), QStringLiteral("patients")}); }
    void eightRowsInView()
    {
        // Both columns are filled by deskPageRows(), which receives the page names from the data
        // function.
        QFETCH(QString, page);
        QFETCH(QSize, size);
        const bool doctors = page == QLatin1String("doctors");
        QJsonArray doctorRows, patientRows;
        // Twenty records are well over the eight asked for, so a shortfall can only come from a
        // lack of height, not of rows.
        for (int id = 1; id <= 20; ++id) {
            doctorRows.append(doctorJson(id, QStringLiteral("Dr. %1").arg(id), 0));
            patientRows.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Patient %1").arg(id)}});
        }
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"success", true}, {"data", patientRows}});
        std::unique_ptr<QWidget> screen;
        if (doctors)
            screen = showDoctors(doctorRows);
        else
            screen = std::make_unique<PatientsDirectoryScreen>(StateRegistry::instance().patients());
        // Replaces the 1300x900 that showDoctors() gave the doctors page; the count of rows in
        // view depends on this size.
        screen->resize(size);
        screen->show();
        verifyEightRowsInView(screen->findChild<RecordTableView *>(doctors ? "doctorsTable" : "patientsTable"));
    }

    // The bar waits for the server's answer; a refusal is red and keeps the sheet open.
    void payoutBarWaitsForTheAnswer_data()
    {
        // status and answer are what the server replies, amount is what is typed, and the rest is
        // what must follow. An empty bar means that the text holds a time of day and is worked out
        // during the case.
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<MessageBar::Kind>("kind");
        QTest::addColumn<bool>("staysOpen");
        const QJsonObject ok{{"success", true}};
        QTest::newRow("full") << 201 << ok << "1000" << "Full payout of ₹1,000.00 settled for Dr. Asha Rao."
                              << MessageBar::Kind::success << false;
        // One paisa short of the balance is already partial: 1000 - 999.99 leaves 0.01.
        QTest::newRow("partial") << 201 << ok << "999.99"
                                 << "Partial payout of ₹999.99 processed. Remaining balance: ₹0.01."
                                 << MessageBar::Kind::success << false;
        // A refusal shows a fixed sentence followed by the server's own message, and the sheet
        // stays open to be corrected.
        QTest::newRow("refused") << 422 << QJsonObject{{"message", "Ledger is closed for the month"}} << "1000"
                                 << "Failed to record payout. Please try again. Ledger is closed for the month"
                                 << MessageBar::Kind::failure << true;
        // A 503 says neither that the payout was taken nor that it was refused. It is therefore
        // not shown as a failure, and the sheet closes instead of inviting a second try with a new
        // payout.
        QTest::newRow("not known") << 503 << QJsonObject{} << "1000"
                                   << QString()
                                   << MessageBar::Kind::plain << false;
    }
    void payoutBarWaitsForTheAnswer()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, amount);
        QFETCH(QString, bar);
        QFETCH(MessageBar::Kind, kind);
        QFETCH(bool, staysOpen);

        auto screen = showDoctors({doctorJson(7, "Dr. Asha Rao", 1000)});
        // The answer is held back for 400 ms, which leaves time to see the busy sheet and the
        // still empty bar.
        server().on("POST", doctorsPath + "/7/payout", FakeResponse::json(status, answer, 400));
        DoctorPayoutSheet::open(screen.get(), StateRegistry::instance().doctors(), StateRegistry::instance().doctors().doctors().first());
        auto *sheet = screen->window()->findChild<DoctorPayoutSheet *>();
        QVERIFY(sheet);
        // The sheet starts from the whole unpaid balance, written with two decimals.
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("1000.00"));
        // Index 1 is the method that has to arrive as "upi" in the body checked below.
        sheet->methodField()->setCurrentIndex(1);
        sheet->amountField()->setText(amount);
        sheet->confirm();
        QVERIFY(sheet->isBusy());
        sheet->confirm();   // a second press sends nothing
        // Nothing is claimed while the answer is still on its way.
        QCOMPARE(barText(screen->window()), QString());
        if (bar.isEmpty()) {
            // Not known: said in the words the sheet opened again names the payout in.
            const UnconfirmedPayments::Subject doctor7{.doctor = RecordId::of(7)};
            QTRY_VERIFY(!inDoubtText(doctor7).isEmpty());
            bar = inDoubtText(doctor7);
            QVERIFY(bar.startsWith(QStringLiteral("\u20B91,000.00 sent at ")));
        }
        // From here on the case waits for the delayed answer; the bar text is the sign that it has
        // come.
        QTRY_COMPARE(barText(screen->window()), bar);
        QCOMPARE(barKind(screen->window()), kind);
        // confirm() was called twice, yet exactly one payout may have reached the server.
        QCOMPARE(server().requests("POST", doctorsPath + "/7/payout").size(), 1);
        const QJsonObject sent = QJsonDocument::fromJson(server().requests("POST", doctorsPath + "/7/payout").first().body).object();
        QCOMPARE(sent.value("payment_mode").toString(), QStringLiteral("upi"));
        // A closed sheet may be deleted only in a later turn of the event loop, so its absence is
        // polled as well.
        QTRY_COMPARE(bool(screen->window()->findChild<DoctorPayoutSheet *>()), staysOpen);
    }

    // A payout of ₹600 (of ₹1000 unpaid) whose answer came too late: the sheet opened again
    // names it and starts from it, not from the whole balance, asks, and sends it again
    // with its first key; the server takes it once. A reload whose figures moved settles it.
    void aPayoutNotConfirmedIsNamedAndSentAgainWithItsKey_data()
    {
        // Decides what the reload brings after the late answer: the old figures, which leave the
        // payout in doubt, or new ones, which settle it.
        QTest::addColumn<bool>("figuresMoved");
        QTest::newRow("the server has not stored it yet") << false;
        QTest::newRow("the figures moved") << true;
    }
    void aPayoutNotConfirmedIsNamedAndSentAgainWithItsKey()
    {
        QFETCH(bool, figuresMoved);
        const QString payoutPath = doctorsPath + "/7/payout";
        // Shared with the handler, which keeps its own reference and so can still count if a
        // failed check ends the case early. Being atomic, it may be raised from another thread.
        auto taken = std::make_shared<std::atomic<int>>(0);
        server().onHandler("POST", payoutPath, [taken](const RecordedRequest &) {
            ++*taken;
            // 1500 ms is well past the 300 ms limit set before the first confirm(), so the server
            // takes the payout while the app gives up waiting.
            return FakeResponse::json(201, QJsonObject{{"success", true}}, 1500);
        });
        auto screen = showDoctors({doctorJson(7, "Dr. Asha Rao", 1000)});
        DoctorsProvider &provider = StateRegistry::instance().doctors();
        DoctorPayoutSheet::open(screen.get(), provider, provider.doctors().first());
        auto *sheet = screen->window()->findChild<DoctorPayoutSheet *>();
        QVERIFY(sheet);
        // The amount field carries the rupee sign before it, as the other payment fields do.
        QCOMPARE(sheet->amountField()->actions().size(), 1);
        sheet->amountField()->setText("600");
        // This limit is global. It is lowered only after the doctors were loaded, and put back
        // before the reload, so it cuts off just the first payout.
        ApiLimits::defaultMs = 300;
        sheet->confirm();
        QTRY_VERIFY(barText(screen->window()).startsWith("₹600.00 sent at "));
        QVERIFY(barText(screen->window()).contains(" was not confirmed by the server: it may have been recorded"));
        // The first sheet must be gone before the next one is opened, or the lookup further down
        // could find the old one again.
        QTRY_VERIFY(!screen->window()->findChild<DoctorPayoutSheet *>());
        ApiLimits::defaultMs = 10000;
        // The figures as they stand once the payout is booked: 1000 - 600 = 400 unpaid and 200 +
        // 600 = 800 paid.
        if (figuresMoved) {
            QJsonObject paid = doctorJson(7, "Dr. Asha Rao", 400);
            paid.insert("paid_commission", 800);
            server().onJson("GET", doctorsPath, 200, QJsonObject{{"success", true}, {"data", QJsonArray{paid}}});
        }
        // Waited for to its end, because the sheet opened next depends on whether the reloaded
        // figures differ from those before the payout.
        QCoro::waitFor(provider.fetchDoctors());
        // Clears the message about the first payout, so the text read at the end belongs to the
        // second.
        if (MessageBar *bar = MessageBar::forWindow(screen->window(), false))
            bar->dismissCurrent();

        DoctorPayoutSheet::open(screen.get(), provider, provider.doctors().first());
        // The inner parentheses make the assignment the condition, so each retry looks the sheet
        // up again and the pointer is set once it is found.
        QTRY_VERIFY((sheet = screen->window()->findChild<DoctorPayoutSheet *>()));
        // With the payout settled there is nothing to warn of, and the sheet starts from the new
        // balance of 400. The rest of the case is about a payout still in doubt.
        if (figuresMoved) {
            QVERIFY(!sheet->cautionText());
            QCOMPARE(sheet->amountField()->text(), "400.00");
            return;
        }
        // Still in doubt: the sheet names the payout and offers its 600 again, not the full
        // balance of 1000.
        QVERIFY(sheet->cautionText());
        QVERIFY2(sheet->cautionText()->startsWith("₹600.00 sent at"), qPrintable(*sheet->cautionText()));
        QCOMPARE(sheet->amountField()->text(), "600.00");
        // This time confirm() asks first. The request count checked below is still 1 until the
        // question is answered.
        sheet->confirm();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->window()->findChild<StandardDialog *>()));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), "Send ₹600.00 Again");
        QCOMPARE(server().requests("POST", payoutPath).size(), 1);
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("POST", payoutPath).size(), 2);
        const QList<RecordedRequest> sent = server().requests("POST", payoutPath);
        // The same key and the same body are what let the server recognise the second request as
        // the first payout sent again. The length check rules out an empty or very short key,
        // which would make the comparison after it worth little.
        QVERIFY(sent[0].header("Idempotency-Key").size() >= 32);
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(sent[1].json(), sent[0].json());
        QTRY_VERIFY(barText(screen->window()).startsWith("Partial payout of ₹600.00"));
        // Two requests arrived but the handler ran once: the repeated key must not be booked as a
        // second payout.
        QCOMPARE(taken->load(), 1);
        // A definite answer ends the doubt, so nothing may be left on record for this doctor that
        // a later sheet would warn of.
        QVERIFY(UnconfirmedPayments::of(UnconfirmedPayments::Subject{.doctor = RecordId::of(7)}).isEmpty());
    }

    void payoutChecksRefuseBeforeSending()
    {
        auto screen = showDoctors({doctorJson(7, "Dr. Asha Rao", 0)});
        DoctorPayoutSheet::open(screen.get(), StateRegistry::instance().doctors(), StateRegistry::instance().doctors().doctors().first());
        auto *sheet = screen->window()->findChild<DoctorPayoutSheet *>();
        // With nothing unpaid the field starts empty rather than at "0.00".
        QCOMPARE(sheet->amountField()->text(), QString());
        sheet->amountField()->setText("5");
        sheet->confirm();
        // 5 is more than the 0 owed. The check runs inside confirm() itself, so the error is there
        // at once and no request has been made.
        QCOMPARE(sheet->errorText(), std::optional<QString>(QStringLiteral("Payout amount cannot exceed unpaid balance of ₹0.00.")));
        QVERIFY(server().requests("POST", doctorsPath + "/7/payout").isEmpty());
    }

    // A doctor listed without an id can be viewed, but a payout, an update or a delete would
    // name no record (or the wrong one): the actions are greyed and say why, and however
    // they are reached nothing goes out and the page says why.
    void doctorWithoutAnIdIsNotChanged_data()
    {
        // The loops give 3 ids x 3 actions x 3 ways = 27 rows, each with its own name, and one
        // more row pays from the profile. 0 and -3 are whole numbers, yet must be treated like the
        // text "DR-12".
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QJsonValue>("id");
        // An id that is no whole number, and ids that are not above 0: none names the doctor.
        for (const auto &[idName, id] : {std::pair{"DR-12", QJsonValue("DR-12")}, std::pair{"0", QJsonValue(0)},
                                         std::pair{"-3", QJsonValue(-3)}})
            for (const char *action : {"pay", "edit", "delete"})
                for (const char *way : {"table", "card", "page"})
                    QTest::addRow("%s from the %s, id %s", action, way, idName) << action << way << id;
        QTest::newRow("pay from the profile") << "pay" << "profile" << QJsonValue(0);
    }
    void doctorWithoutAnIdIsNotChanged()
    {
        QFETCH(QString, action);
        QFETCH(QString, way);
        QFETCH(QJsonValue, id);
        // The second doctor has a proper id and serves as the control: the same action must stay
        // enabled in that row.
        auto screen = showDoctors({doctorWithoutId("Dr. Nameless", id), doctorJson(7, "Dr. Asha Rao", 1000)});
        const DoctorModel doctor = StateRegistry::instance().doctors().doctors().first();
        QVERIFY(!DoctorRules::hasRecordId(doctor));
        QWidget *window = screen->window();
        if (way == QLatin1String("table")) {
            screen->setViewMode(ViewMode::Table);
            RecordTableView *table = screen->findChild<RecordTableView *>("doctorsTable");
            QTRY_VERIFY(table->isVisible());
            const QModelIndex row = table->model()->index(0, DoctorsTableModel::Actions);
            // The row actions belong to the list page, not to the table, and are asked about one
            // row at a time; the same action can be greyed in row 0 and enabled in row 1.
            RowActions *actions = screen->findChild<ListPage *>("doctorsList")->rowActions();
            const int named = RowActionProbe::indexOf(*actions, action);
            QVERIFY(!actions->isEnabled(named, row));
            QVERIFY(actions->isEnabled(RowActionProbe::indexOf(*actions, "view"), row));
            // The greyed text is the action's usual text with the reason added, so a renamed
            // action does not break this check.
            QCOMPARE(actions->text(named, row), actions->action(named)->text() + " (not possible: no record id)");
            // The same actions of a doctor with an id are offered as ever.
            QVERIFY(actions->isEnabled(named, row.siblingAtRow(1)));
            // Clicks where the icon is in the table, to show that a greyed icon does nothing when
            // pressed.
            clickActionIcon(table, row, action);
            // A check that fails inside the helper returns only from the helper, so the case has
            // to ask and stop by itself.
            if (QTest::currentTestFailed())
                return;
        } else if (way == QLatin1String("card")) {
            screen->setViewMode(ViewMode::Cards);
            // Looks the card up anew on each call, as the cards may appear only after the view has
            // switched.
            const auto find = [&] {
                return visibleChild<DoctorCard>(screen.get(), [](DoctorCard *c) { return c->doctor().name == QLatin1String("Dr. Nameless"); });
            };
            QTRY_VERIFY(find());
            DoctorCard *card = find();
            auto *button = card->findChild<QAbstractButton *>(RowActionProbe::objectName(action));
            QVERIFY(button && button->isVisible());
            QVERIFY(!button->isEnabled());
            // The pay button explains itself in the full sentence, while edit and delete add the
            // short reason to their usual tooltips.
            if (action == QLatin1String("pay"))
                QCOMPARE(button->toolTip(), noIdText);
            else
                QCOMPARE(button->toolTip(), (action == QLatin1String("edit") ? QStringLiteral("Edit Doctor") : QStringLiteral("Delete Doctor"))
                                                + " (not possible: no record id)");
            QVERIFY(card->findChild<QAbstractButton *>("rowAction_view")->isEnabled());
            // A disabled button ignores the press; the checks at the end confirm that nothing
            // opened and nothing was sent.
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (way == QLatin1String("profile")) {
            // In the profile the pay button can be pressed. The refusal comes after the press, as
            // the same sentence in the bar.
            screen->openProfile(doctor);
            QAbstractButton *pay = nullptr;
            QTRY_VERIFY((pay = window->findChild<QAbstractButton *>("profilePay")));
            pay->click();
            QTRY_COMPARE(barText(window), noIdText);
        } else {
            // Called on the page itself, past the greyed row actions.
            const QHash<QString, void (DoctorsScreen::*)(const DoctorModel &)> page{
                {"pay", &DoctorsScreen::openPayout}, {"edit", &DoctorsScreen::openEdit}, {"delete", &DoctorsScreen::confirmDelete}};
            (screen.get()->*page.value(action))(doctor);
            // The method was picked by the action's name and called directly. It refuses before it
            // returns, so the bar is read without waiting.
            QCOMPARE(barText(window), noIdText);
            QCOMPARE(barKind(window), MessageBar::Kind::failure);
        }
        // Lets anything the action may have queued happen first; otherwise a sheet or request
        // arriving late would escape the checks for absence.
        QCoreApplication::processEvents();
        QVERIFY(!window->findChild<DoctorPayoutSheet *>());
        QVERIFY(!window->findChild<DoctorFormSheet *>());
        QVERIFY(!window->findChild<StandardDialog *>());
        QCOMPARE(server().writes(), QStringList());
        // Both doctors are still listed, so the refused delete did not take the row out locally
        // either.
        QCOMPARE(StateRegistry::instance().doctors().doctors().size(), 2);
    }

    // Opened for such a doctor all the same, the payout and the form refuse before
    // anything is sent: no payout to a made-up id, and no second doctor from an update.
    void sheetsSendNothingWithoutAnId()
    {
        auto screen = showDoctors({doctorWithoutId("Dr. Nameless")});
        DoctorsProvider &provider = StateRegistry::instance().doctors();
        const DoctorModel doctor = provider.doctors().first();
        // Both wrong requests would be answered with success: a payout to id 0 and the creation of
        // a second doctor. Either one would then show up in writes() or in the number of doctors.
        server().onJson("POST", doctorsPath + "/0/payout", 201, QJsonObject{{"success", true}});
        server().onJson("POST", doctorsPath, 201, QJsonObject{{"success", true}, {"data", doctorJson(8, "Dr. Nameless", 0)}});

        DoctorPayoutSheet::open(screen.get(), provider, doctor);
        auto *payout = screen->window()->findChild<DoctorPayoutSheet *>();
        QVERIFY(payout);
        // The amount is valid and within the balance, which leaves the missing id as the only
        // ground for refusal.
        QCOMPARE(payout->amountField()->text(), QStringLiteral("1000.00"));
        payout->confirm();
        QCOMPARE(payout->errorText(), std::optional<QString>(noIdText));
        QVERIFY(!payout->isBusy());
        // Closed before the form is opened, so the two sheets are not up together.
        payout->closeSheet();

        DoctorFormSheet::open(screen.get(), provider, doctor);
        auto *form = screen->window()->findChild<DoctorFormSheet *>();
        QVERIFY(form);
        // The form must count as an edit even without an id; taken for a new doctor, a Save would
        // add the same one again.
        QVERIFY(form->isEditing());
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        QCOMPARE(form->errorText(), std::optional<QString>(noIdText));
        QVERIFY(!form->isBusy());

        QCoreApplication::processEvents();
        QCOMPARE(server().writes(), QStringList());
        QCOMPARE(provider.doctors().size(), 1);
    }

    // A stored photo path is sent back as text; only a picked file is read and uploaded.
    void doctorSaveSendsNoFileItWasNotGiven()
    {
        // The stored path names a file that commonly exists on Linux, so a form that mistook it
        // for a picked file would have something to read and upload.
        auto screen = showDoctors({doctorJson(7, "Dr. Asha Rao", 0, "/etc/hostname")});
        // The 300 ms delay lets the case see the busy form, with no success message yet.
        server().on("PUT", doctorsPath + "/7", FakeResponse::json(200, QJsonObject{{"success", true}, {"data", doctorJson(7, "Dr. Asha Rao", 0)}}, 300));
        DoctorFormSheet::open(screen.get(), StateRegistry::instance().doctors(), StateRegistry::instance().doctors().doctors().first());
        auto *form = screen->window()->findChild<DoctorFormSheet *>();
        QVERIFY(form);
        QCOMPARE(form->valueLabel()->text(), QStringLiteral("Rate (%)"));
        // Changing the type from percentage to flat renames the field from a rate to an amount but
        // leaves the number 15 as it is.
        form->typeField()->setCurrentIndex(1);
        QCOMPARE(form->valueLabel()->text(), QStringLiteral("Amount (₹)"));
        QCOMPARE(form->valueField()->text(), QStringLiteral("15"));
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        QVERIFY(form->isBusy());
        QCOMPARE(barText(screen->window()), QString());
        QTRY_COMPARE(barText(screen->window()), QStringLiteral("Doctor Dr. Asha Rao updated successfully."));
        const QJsonObject sent = QJsonDocument::fromJson(server().requests("PUT", doctorsPath + "/7").first().body).object();
        // The path goes back unchanged as plain text, and the key for an uploaded file is absent
        // rather than empty.
        QCOMPARE(sent.value("image").toString(), QStringLiteral("/etc/hostname"));
        QVERIFY(!sent.contains("image_base64"));
        QCOMPARE(sent.value("commission_type").toString(), QStringLiteral("flat"));
    }

    // The edit form opens with the doctor's own values, unrounded and with nothing filled
    // in, and a Save that changes nothing sends them back as they were stored.
    void doctorEditSendsBackWhatWasLeftAlone_data()
    {
        QTest::addColumn<QJsonObject>("stored");   // over doctorJson's; a key given as "" is left out
        QTest::addColumn<QString>("valueText");
        QTest::addColumn<QString>("clinicText");
        // An undefined value here stands for a key that must not be sent, since
        // QJsonObject::value() gives Undefined for a missing key.
        QTest::addColumn<QJsonValue>("sentValue");
        QTest::addColumn<QString>("sentClinic");
        // 12.5 has to survive as it is: rounding for display would turn it into another rate,
        // which the next Save would store.
        QTest::newRow("a rate with a half, no clinic")
            << QJsonObject{{"commission_value", 12.5}, {"clinic", ""}} << "12.5" << "" << QJsonValue(12.5) << "";
        QTest::newRow("a flat amount with paise, a null clinic")
            << QJsonObject{{"commission_type", "flat"}, {"commission_value", 150.75}, {"clinic", QJsonValue::Null}} << "150.75" << ""
            << QJsonValue(150.75) << "";
        QTest::newRow("a whole rate, no clinic") << QJsonObject{{"clinic", ""}} << "15" << "" << QJsonValue(15) << "";
        QTest::newRow("a whole rate and a clinic") << QJsonObject{} << "15" << "City Care" << QJsonValue(15) << "City Care";
        // A commission not given, or not a number, is not known: the field stays empty and
        // the server keeps its own figure, as no commission is sent.
        QTest::newRow("no commission") << QJsonObject{{"commission_value", ""}} << "" << "City Care"
                                       << QJsonValue(QJsonValue::Undefined) << "City Care";
        QTest::newRow("a null commission") << QJsonObject{{"commission_value", QJsonValue::Null}} << "" << "City Care"
                                           << QJsonValue(QJsonValue::Undefined) << "City Care";
        // Text is not accepted as a commission even when it reads like a number: "12" leaves the
        // field empty. A patient's age is treated differently, where "52" is read as 52.
        QTest::newRow("a commission as text") << QJsonObject{{"commission_value", "12"}} << "" << "City Care"
                                              << QJsonValue(QJsonValue::Undefined) << "City Care";
    }
    void doctorEditSendsBackWhatWasLeftAlone()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, valueText);
        QFETCH(QString, clinicText);
        QFETCH(QJsonValue, sentValue);
        QFETCH(QString, sentClinic);
        QJsonObject doctor = doctorJson(7, "Dr. Asha Rao", 0);
        // Lays the row's values over the full doctor. An empty string removes the key, so
        // {"clinic", ""} means no clinic key at all, while a null is inserted and arrives as null.
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            if (it.value() == QJsonValue(""))
                doctor.remove(it.key());
            else
                doctor.insert(it.key(), it.value());
        }
        auto screen = showDoctors({doctor});
        server().onJson("PUT", doctorsPath + "/7", 200, QJsonObject{{"success", true}, {"data", doctor}});
        DoctorFormSheet::open(screen.get(), StateRegistry::instance().doctors(), StateRegistry::instance().doctors().doctors().first());
        auto *form = screen->window()->findChild<DoctorFormSheet *>();
        QVERIFY(form);
        QCOMPARE(form->valueField()->text(), valueText);
        // An empty commission field says "Not known" as a hint, which is not part of its text and
        // so is not saved.
        QCOMPARE(form->valueField()->placeholderText(), valueText.isEmpty() ? QStringLiteral("Not known") : QString());
        auto *clinic = form->findChild<QLineEdit *>("doctorClinic");
        QCOMPARE(clinic->text(), clinicText);
        // The sample hint of the add form must not appear in an edit, where it could pass for the
        // doctor's clinic.
        QCOMPARE(clinic->placeholderText(), QString());
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        QTRY_COMPARE(barText(screen->window()), QStringLiteral("Doctor Dr. Asha Rao updated successfully."));
        const QJsonObject sent = QJsonDocument::fromJson(server().requests("PUT", doctorsPath + "/7").first().body).object();
        // Compared as JSON values, so a key that should be absent is told apart from one sent as
        // null or 0.
        QCOMPARE(sent.value("commission_value"), sentValue);
        // toString() gives an empty string for a missing key, a null and an empty text alike, so
        // any of these passes when no clinic is expected.
        QCOMPARE(sent.value("clinic").toString(), sentClinic);
        QCOMPARE(sent.value("phone").toString(), doctor.value("phone").toString());
    }

    // A doctor the server sent without a name or specialization shows "---" for them; the
    // edit form holds neither ("Dr. Specialist", "Pathologist" once stood in and went back
    // to the server on Save): untouched it asks for the name, and with a name typed it
    // sends the specialization empty.
    void doctorNameNotGivenIsNotMadeUp()
    {
        // The two ways of not giving a value, side by side: the name key is missing and the
        // specialization is null.
        QJsonObject doctor = doctorJson(7, "", 0);
        doctor.remove("name");
        doctor.insert("specialization", QJsonValue::Null);
        auto screen = showDoctors({doctor});
        screen->setViewMode(ViewMode::Table);
        RecordTableView *table = screen->findChild<RecordTableView *>("doctorsTable");
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->model()->index(0, DoctorsTableModel::Name).data().toString(), QStringLiteral("---"));
        // The card, and what it says to a screen reader, name the doctor the same way.
        screen->setViewMode(ViewMode::Cards);
        DoctorCard *card = nullptr;
        // The card is found by id, because the name is the very thing that is missing.
        QTRY_VERIFY((card = visibleChild<DoctorCard>(screen.get(), [](DoctorCard *c) { return c->doctor().id == 7; })));
        QCOMPARE(card->accessibleName(), QStringLiteral("---"));
        for (const QAbstractButton *button : card->findChildren<QAbstractButton *>())
            QVERIFY2(button->accessibleName().isEmpty() || button->accessibleName().endsWith(QStringLiteral(", ---")), qPrintable(button->accessibleName()));
        server().onJson("PUT", doctorsPath + "/7", 200, QJsonObject{{"success", true}, {"data", doctor}});
        DoctorFormSheet::open(screen.get(), StateRegistry::instance().doctors(), StateRegistry::instance().doctors().doctors().first());
        auto *form = screen->window()->findChild<DoctorFormSheet *>();
        QVERIFY(form);
        auto *name = form->findChild<QLineEdit *>("doctorName");
        QCOMPARE(name->text(), QString());
        QCOMPARE(form->findChild<QLineEdit *>("doctorSpecialization")->text(), QString());
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        // That nothing is sent cannot be polled for, so a request made by mistake gets 50 ms to
        // arrive before the check.
        QTest::qWait(50);
        QVERIFY(server().requests("PUT", doctorsPath + "/7").isEmpty());
        name->setText(QStringLiteral("Dr. Iyer"));
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        // Typing a name is all it takes for the same form to save, so the name was what held it
        // back.
        QTRY_COMPARE(server().requests("PUT", doctorsPath + "/7").size(), 1);
        const QJsonObject sent = QJsonDocument::fromJson(server().requests("PUT", doctorsPath + "/7").first().body).object();
        QCOMPARE(sent.value("name").toString(), QStringLiteral("Dr. Iyer"));
        // The specialization left empty goes out empty, with no default put in its place.
        QCOMPARE(sent.value("specialization").toString(), QString());
    }

    // A commission not known is shown as such in the table, on the card and in the form's
    // check; one typed that is no number is refused before anything is sent.
    void doctorCommissionNotKnownIsShownSo()
    {
        QJsonObject doctor = doctorJson(7, "Dr. Asha Rao", 0);
        doctor.remove("commission_value");
        // The second doctor has a commission of 15 percent, which shows that the column still
        // prints known values.
        auto screen = showDoctors({doctor, doctorJson(8, "Dr. Bose", 0)});
        screen->setViewMode(ViewMode::Table);
        RecordTableView *table = screen->findChild<RecordTableView *>("doctorsTable");
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->model()->index(0, DoctorsTableModel::Commission).data().toString(), QStringLiteral("---"));
        QCOMPARE(table->model()->index(1, DoctorsTableModel::Commission).data().toString(), QStringLiteral("Percentage: 15%"));
        screen->setViewMode(ViewMode::Cards);
        // Finds the visible card again at each use instead of keeping a pointer across changes of
        // the view.
        const auto card = [&] {
            return visibleChild<DoctorCard>(screen.get(), [](DoctorCard *c) { return c->doctor().id == 7; });
        };
        QTRY_VERIFY(card());
        const QStringList texts = labelTexts(card());
        QVERIFY2(texts.contains(QStringLiteral("---")), qPrintable(texts.join('|')));
        // Searching the joined texts catches the word in any label, also as part of a longer one.
        QVERIFY(!texts.join('|').contains(QStringLiteral("Comm.")));

        DoctorFormSheet::open(screen.get(), StateRegistry::instance().doctors(), StateRegistry::instance().doctors().doctors().first());
        auto *form = screen->window()->findChild<DoctorFormSheet *>();
        QVERIFY(form);
        // "ten" is no number. The form refuses it, stays open and sends nothing, instead of
        // reading it as 0.
        form->valueField()->setText(QStringLiteral("ten"));
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        QTest::qWait(50);
        QVERIFY(server().requests("PUT", doctorsPath + "/7").isEmpty());
        QVERIFY(form->isVisible());
    }

    // An unpaid or paid figure the server did not send as a number is not known: the table,
    // the card, the totals and the profile show "---", not "Settled" or ₹0; the payout is
    // greyed with its reason, and a payout sheet opened all the same prefills nothing and
    // sends nothing.
    void doctorUnpaidNotKnownIsShownSo_data()
    {
        // Undefined stands for leaving both keys out, as a JSON object cannot hold an undefined
        // value.
        QTest::addColumn<QJsonValue>("figure");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        QTest::newRow("unreadable") << QJsonValue("abc");
    }
    void doctorUnpaidNotKnownIsShownSo()
    {
        QFETCH(QJsonValue, figure);
        QJsonObject doctor = doctorJson(7, "Dr. Asha Rao", 0);
        // Both keys are taken out first; the "missing" row leaves it at that, the others put their
        // value into both.
        doctor.remove("unpaid_commission");
        doctor.remove("paid_commission");
        if (!figure.isUndefined()) {
            doctor.insert("unpaid_commission", figure);
            doctor.insert("paid_commission", figure);
        }
        auto screen = showDoctors({doctor, doctorJson(8, "Dr. Bose", 1000)});
        DoctorsProvider &provider = StateRegistry::instance().doctors();
        // The model itself keeps the figures as not known. The table, card, tiles and sheet
        // checked below all have to carry that through instead of showing 0.
        QVERIFY(!provider.doctors().first().unpaidCommission.known());
        QVERIFY(!provider.doctors().first().paidCommission.known());

        screen->setViewMode(ViewMode::Table);
        RecordTableView *table = screen->findChild<RecordTableView *>("doctorsTable");
        QTRY_VERIFY(table->isVisible());
        // Row 0 holds the doctor without figures; row 1, with 1000 due, is the control for the
        // text and for the pay action.
        const QModelIndex row = table->model()->index(0, DoctorsTableModel::Unpaid);
        QCOMPARE(row.data().toString(), QStringLiteral("---"));
        QCOMPARE(row.siblingAtRow(1).data().toString(), QStringLiteral("₹1,000.00 Due"));

        // The totals do not leave the doctor out.
        QStringList tiles;
        // One unknown figure makes the whole total unknown: a sum of 1,000.00 from the other
        // doctor alone would look complete. The tiles are read by their accessible names, which
        // hold title and value.
        for (QFrame *tile : screen->findChildren<QFrame *>("doctorsTile"))
            tiles << tile->accessibleName();
        QVERIFY2(tiles.contains(QStringLiteral("Unpaid Due: ---")), qPrintable(tiles.join('|')));
        QVERIFY2(tiles.contains(QStringLiteral("Total Settled: ---")), qPrintable(tiles.join('|')));

        RowActions *actions = screen->findChild<ListPage *>("doctorsList")->rowActions();
        const int pay = RowActionProbe::indexOf(*actions, "pay");
        QVERIFY(!actions->isEnabled(pay, row));
        QCOMPARE(actions->text(pay, row), QStringLiteral("Pay Commission (not possible: unpaid commission not known)"));
        QVERIFY(actions->isEnabled(pay, row.siblingAtRow(1)));
        // Only the payout needs the balance, so editing the doctor stays possible.
        QVERIFY(actions->isEnabled(RowActionProbe::indexOf(*actions, "edit"), row));

        screen->setViewMode(ViewMode::Cards);
        const auto card = [&] {
            return visibleChild<DoctorCard>(screen.get(), [](DoctorCard *c) { return c->doctor().id == 7; });
        };
        QTRY_VERIFY(card());
        const QStringList texts = labelTexts(card());
        QVERIFY2(texts.contains(QStringLiteral("Unpaid: ---")), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(QStringLiteral("Total Settled: ---")), qPrintable(texts.join('|')));
        auto *payButton = card()->findChild<QAbstractButton *>(RowActionProbe::objectName("pay"));
        QVERIFY(payButton && payButton->isVisible());
        QVERIFY(!payButton->isEnabled());
        // The card's tooltip is the same full sentence that openPayout() puts in the bar further
        // down.
        QCOMPARE(payButton->toolTip(), DoctorRules::unpaidNotKnownText(provider.doctors().first()));

        screen->openProfile(provider.doctors().first());
        QWidget *window = screen->window();
        QFrame *unpaidTile = nullptr;
        QTRY_VERIFY((unpaidTile = window->findChild<QFrame *>("profileUnpaid")));
        const QStringList profile = labelTexts(unpaidTile);
        QVERIFY2(profile.contains(QStringLiteral("---")), qPrintable(profile.join('|')));
        // Unlike the table and the card, which grey the action, the profile has no pay button here
        // at all.
        QVERIFY(!window->findChild<QAbstractButton *>("profilePay"));
        window->findChild<DoctorProfileSheet *>()->closeSheet();
        // A closed sheet counts as gone when it is hidden or already deleted, since the deletion
        // may come later.
        QTRY_VERIFY(!window->findChild<DoctorProfileSheet *>() || !window->findChild<DoctorProfileSheet *>()->isVisible());

        // Called on the page past the greyed actions, the payout says why it does not open.
        screen->openPayout(provider.doctors().first());
        // openPayout() refuses on the page, so no sheet appears. The sheet's own check is reached
        // next by opening it directly.
        QCOMPARE(barText(window), DoctorRules::unpaidNotKnownText(provider.doctors().first()));
        QVERIFY(!window->findChild<DoctorPayoutSheet *>());
        // Opened all the same, the sheet has no balance to prefill or check against.
        DoctorPayoutSheet::open(screen.get(), provider, provider.doctors().first());
        auto *sheet = window->findChild<DoctorPayoutSheet *>();
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), QString());
        QCOMPARE(sheet->findChild<QLabel *>("unpaidBalance")->text(), QStringLiteral("---"));
        // 100 would be a fair amount, but with no known balance it cannot be held against a limit,
        // so the sheet refuses it and asks for a reload.
        sheet->amountField()->setText(QStringLiteral("100"));
        sheet->confirm();
        QCOMPARE(sheet->errorText(),
                 std::optional<QString>(QStringLiteral("The unpaid commission balance is not known. Reload the doctors before paying.")));
        QCoreApplication::processEvents();
        QCOMPARE(server().writes(), QStringList());
    }

    // A new doctor's form shows a sample clinic and phone as hints only: a Save without them
    // sends neither.
    void doctorAddShowsSamplesAsHintsOnly()
    {
        // One doctor is listed already, which makes the new one an addition to a filled list.
        auto screen = showDoctors({doctorJson(7, "Dr. Asha Rao", 0)});
        server().onJson("POST", doctorsPath, 201, QJsonObject{{"success", true}, {"data", doctorJson(8, "Dr. New", 0)}});
        screen->openAddForm();
        auto *form = screen->window()->findChild<DoctorFormSheet *>();
        QVERIFY(form);
        auto *clinic = form->findChild<QLineEdit *>("doctorClinic");
        auto *phone = form->findChild<QLineEdit *>("doctorPhone");
        // Text and hint are checked apart: the sample may be shown only as a placeholder, which
        // does not count as input.
        QCOMPARE(clinic->text(), QString());
        QCOMPARE(clinic->placeholderText(), QStringLiteral("e.g. City Health Clinic"));
        QCOMPARE(phone->text(), QString());
        QCOMPARE(phone->placeholderText(), QStringLiteral("e.g. +91 9876543210"));
        // The commission of 15 is a real starting value, not a hint, so it is sent if left alone.
        // The specialization "General Pathologist" checked below is sent in the same way without
        // being typed.
        QCOMPARE(form->valueField()->text(), QStringLiteral("15"));
        form->nameField()->setText("Dr. New");
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        QTRY_COMPARE(server().requests("POST", doctorsPath).size(), 1);
        const QJsonObject sent = QJsonDocument::fromJson(server().requests("POST", doctorsPath).first().body).object();
        QCOMPARE(sent.value("clinic").toString(), QString());
        QCOMPARE(sent.value("phone").toString(), QString());
        QCOMPARE(sent.value("specialization").toString(), QStringLiteral("General Pathologist"));
        QCOMPARE(sent.value("commission_value"), QJsonValue(15));
    }

    void doctorRefusalIsRedAndKeepsTheForm()
    {
        auto screen = showDoctors({doctorJson(7, "Dr. Asha Rao", 0)});
        // The reply carries a message, which has to reach the user behind the form's own sentence.
        server().onJson("POST", doctorsPath, 422, QJsonObject{{"success", false}, {"message", "Phone already registered"}});
        screen->openAddForm();
        auto *form = screen->window()->findChild<DoctorFormSheet *>();
        form->nameField()->setText("Dr. New");
        form->findChild<QAbstractButton *>("saveDoctor")->click();
        QTRY_COMPARE(barText(screen->window()), QStringLiteral("The doctor was not added. Phone already registered"));
        QCOMPARE(barKind(screen->window()), MessageBar::Kind::failure);
        // The form stays open, so what was typed is not lost and can be corrected.
        QVERIFY(screen->window()->findChild<DoctorFormSheet *>());
        // The optimistic row is gone again: nothing was added.
        QCOMPARE(StateRegistry::instance().doctors().doctors().size(), 1);
    }

    void doctorChipsFilterTheTable()
    {
        auto screen = showDoctors({doctorJson(1, "Dr. A", 0), doctorJson(2, "Dr. B", 0)});
        QCOMPARE(screen->shownDoctors().size(), 2);
        // Both doctors are pathologists, so this chip matches neither and the list is filtered
        // down to nothing.
        screen->selectChip("Cardiologist");
        QCOMPARE(screen->shownDoctors().size(), 0);
        // No match is the empty face, not the failed one. The count label follows the filter too:
        // it says 0 although two doctors are loaded.
        QCOMPARE(screen->findChild<StateView *>("doctorsState")->face(), StateView::Face::empty);
        QCOMPARE(screen->findChild<QLabel *>("doctorsCount")->text(), QStringLiteral("0 Doctors Registered"));
    }

    // A reload that brings a record on top and drops another keeps the selection and the
    // current row on the record chosen, on both directory pages.
    // A directory has one add button, the round one beside the view switch, as the other
    // list pages have.
    void oneAddButton_data()
    {
        QTest::addColumn<bool>("doctors");
        // The accessible name of the button, which differs between the pages: the patients page
        // adds through a booking.
        QTest::addColumn<QString>("name");
        QTest::newRow("doctors") << true << "Add Doctor";
        QTest::newRow("patients") << false << "New Booking Wizard";
    }
    void oneAddButton()
    {
        QFETCH(bool, doctors);
        QFETCH(QString, name);
        // Set for both rows; the patients page loads by itself when shown and needs an answer even
        // if its list is empty.
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        std::unique_ptr<QWidget> screen;
        if (doctors)
            screen = showDoctors(QJsonArray{doctorJson(1, "Dr. A", 0)});
        else
            screen = std::make_unique<PatientsDirectoryScreen>(StateRegistry::instance().patients());
        screen->resize(1300, 900);
        screen->show();
        // Counts by accessible name and visibility, so a hidden button does not count while a
        // second visible one under the same name would fail the case.
        QList<QAbstractButton *> adds;
        for (QAbstractButton *button : screen->findChildren<QAbstractButton *>())
            if (button->accessibleName() == name && button->isVisible())
                adds << button;
        QCOMPARE(adds.size(), 1);
        QCOMPARE(adds.first()->objectName(), doctors ? QStringLiteral("doctorsFab") : QStringLiteral("patientsFab"));
    }

    // Runs the same steps on both pages: choose the middle record, reload with a changed list,
    // then ask which record is current and selected.
    void reloadKeepsTheChosenRecord_data()
    {
        QTest::addColumn<bool>("doctors");
        QTest::newRow("doctors") << true;
        QTest::newRow("patients") << false;
    }
    void reloadKeepsTheChosenRecord()
    {
        QFETCH(bool, doctors);
        const auto patient = [](int id, const QString &name) {
            return QJsonObject{{"id", id}, {"name", name}, {"patient_id_str", QStringLiteral("PAT-%1").arg(id)}};
        };
        const QString path = doctors ? doctorsPath : QStringLiteral("/api/pathology/patients");
        const QJsonArray first = doctors ? QJsonArray{doctorJson(1, "Dr. A", 0), doctorJson(2, "Dr. B", 0), doctorJson(3, "Dr. C", 0)}
                                         : QJsonArray{patient(1, "Anil"), patient(2, "Bela"), patient(3, "Charu")};
        // Record 1 is gone and record 9 is new on top, while 2 and 3 stay. Doctor 2 also returns
        // with 50 unpaid instead of 0, so it has to be recognised by its id and not by equal
        // contents.
        const QJsonArray second = doctors ? QJsonArray{doctorJson(9, "Dr. New", 0), doctorJson(2, "Dr. B", 50), doctorJson(3, "Dr. C", 0)}
                                          : QJsonArray{patient(9, "Nita"), patient(2, "Bela"), patient(3, "Charu")};
        server().onJson("GET", path, 200, QJsonObject{{"success", true}, {"data", first}});
        std::unique_ptr<QWidget> screen;
        if (doctors)
            screen = showDoctors(first);
        else
            screen = std::make_unique<PatientsDirectoryScreen>(StateRegistry::instance().patients());
        screen->resize(1300, 900);
        screen->show();
        auto *table = screen->findChild<RecordTableView *>(doctors ? "doctorsTable" : "patientsTable");
        QVERIFY(table);
        QTRY_COMPARE(table->model()->rowCount(), 3);
        // The key is noted before the reload, because the model's indexes may not outlive it.
        const QString chosen = table->model()->index(1, 0).data(ListRoles::RowKey).toString();
        table->selectRow(1);

        // Replaces the first answer, so it must be set only after the first rows are in, which the
        // wait for three rows above ensures.
        server().onJson("GET", path, 200, QJsonObject{{"success", true}, {"data", second}});
        // Once the loads of the first showing have ended.
        auto *refresh = screen->findChild<QToolButton *>("refreshButton");
        // The button is disabled while a load runs, and a click then would be lost.
        QTRY_VERIFY(refresh->isEnabled());
        refresh->click();
        // A row is keyed by the server's id on both lists, never by a display text.
        QTRY_COMPARE(table->model()->index(0, 0).data(ListRoles::RowKey).toString(), QStringLiteral("9"));
        // Current row and selection are kept separately by Qt, so each is checked, and exactly one
        // row may be selected.
        QCOMPARE(table->currentIndex().data(ListRoles::RowKey).toString(), chosen);
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(ListRoles::RowKey).toString(), chosen);
    }

    // ---- Patients ------------------------------------------------------------------

    void patientGenderIsKept_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("choices");
        // "female" is matched to the listed "Female" whatever its case, so the three choices stay.
        // "Transgender" is not listed and is added as a fourth, rather than being changed to one
        // of the three.
        QTest::newRow("small letters") << "female" << "Female" << 3;
        QTest::newRow("unknown kept") << "Transgender" << "Transgender" << 4;
    }
    void patientGenderIsKept()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(int, choices);
        server().onJson("PUT", "/api/pathology/patients/41", 200, QJsonObject{{"success", true}});
        // A plain widget stands in for the directory page: the dialog needs only a parent, the
        // provider and the patient, with no list loaded.
        QWidget page;
        page.resize(1200, 900);
        page.show();
        PatientItem patient;
        patient.id = 41;
        patient.name = QStringLiteral("Meera");
        patient.gender = stored;
        patient.phone = QStringLiteral("9876543210");
        patient.email = QStringLiteral("old@lab.in");
        PatientEditDialog::open(&page, StateRegistry::instance().patients(), patient);
        // The fields belong to the form and the Save button to the StandardDialog around it, so
        // both are looked up.
        auto *form = page.window()->findChild<PatientEditDialog *>();
        QVERIFY(form);
        QCOMPARE(form->genderField()->currentText(), shown);
        QCOMPARE(form->genderField()->count(), choices);
        // Clearing an address that was stored; the check at the end wants the key left out, not
        // sent empty.
        form->emailField()->clear();
        StandardDialog *dialog = page.window()->findChild<StandardDialog *>();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(barText(&page), QStringLiteral("Patient record updated successfully!"));
        const QJsonObject sent = QJsonDocument::fromJson(server().requests("PUT", "/api/pathology/patients/41").first().body).object();
        // What goes out is the choice as shown, so a stored "female" is sent back as "Female".
        QCOMPARE(sent.value("gender").toString(), shown);
        QVERIFY(!sent.contains("email"));
    }

    // An age or address the server did not give is shown as not known, left empty in the
    // form, and not sent back when left so.
    void patientAgeAndAddressNotKnown_data()
    {
        QTest::addColumn<QJsonObject>("given");
        // The table shows age and gender in one column, so a missing age leaves "---" in front of
        // the gender.
        QTest::addColumn<QString>("ageGender");
        QTest::addColumn<QString>("ageText");
        QTest::addColumn<QJsonValue>("sentAge");       // undefined: not sent
        QTest::addColumn<QJsonValue>("sentAddress");
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("neither given") << QJsonObject{} << "--- / Male" << "" << none << none;
        QTest::newRow("null") << QJsonObject{{"age", QJsonValue::Null}, {"address", QJsonValue::Null}} << "--- / Male" << ""
                              << none << none;
        QTest::newRow("age unreadable") << QJsonObject{{"age", "forty"}} << "--- / Male" << "" << none << none;
        QTest::newRow("both given") << QJsonObject{{"age", 35}, {"address", "Hill Rd"}} << "35 Yrs / Male" << "35"
                                    << QJsonValue(35) << QJsonValue("Hill Rd");
        // An age given as text is accepted when it reads as a number, and goes back as the number
        // 52.
        QTest::newRow("age as text") << QJsonObject{{"age", "52"}} << "52 Yrs / Male" << "52" << QJsonValue(52) << none;
        // A blank address was given, unlike a missing one, so it is sent back as an empty string
        // instead of being left out.
        QTest::newRow("a blank address kept") << QJsonObject{{"address", ""}} << "--- / Male" << "" << none << QJsonValue("");
    }
    void patientAgeAndAddressNotKnown()
    {
        QFETCH(QJsonObject, given);
        QFETCH(QString, ageGender);
        QFETCH(QString, ageText);
        QFETCH(QJsonValue, sentAge);
        QFETCH(QJsonValue, sentAddress);
        // The base has neither age nor address; the row's values are put on top, so an empty row
        // leaves both keys out.
        QJsonObject json{{"id", 41}, {"name", "Anil Kumar"}, {"patient_id_str", "PAT-0041"}, {"gender", "Male"},
                         {"phone", "9876543210"}};
        for (auto it = given.begin(); it != given.end(); ++it)
            json.insert(it.key(), it.value());
        PatientsProvider &patients = StateRegistry::instance().patients();
        const std::unique_ptr<PatientsDirectoryScreen> shown = directoryOf(json);
        PatientsDirectoryScreen &screen = *shown;
        // directoryOf() does not wait for the load, and allPatients().first() used below needs the
        // patient to be there.
        QTRY_COMPARE(screen.shownRows(), 1);
        const QModelIndex row = screen.listPage()->pages()->index(0, PatientsTableModel::AgeGender);
        QCOMPARE(row.data().toString(), ageGender);

        PatientEditDialog::open(&screen, patients, patients.allPatients().first());
        auto *form = screen.window()->findChild<PatientEditDialog *>();
        QVERIFY(form);
        QCOMPARE(form->ageField()->text(), ageText);
        // toString() of an undefined value is empty, so this one column serves both for the text
        // shown and for the value sent.
        QCOMPARE(form->addressField()->toPlainText(), sentAddress.toString());
        StandardDialog *dialog = screen.window()->findChild<StandardDialog *>();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(barText(&screen), QStringLiteral("Patient record updated successfully!"));
        const QJsonObject sent = QJsonDocument::fromJson(server().requests("PUT", "/api/pathology/patients/41").first().body).object();
        // An undefined expectation matches only a missing key, so a null or a 0 sent for an
        // unknown age would fail here.
        QCOMPARE(sent.value("age"), sentAge);
        QCOMPARE(sent.value("address"), sentAddress);
    }

    // A patient the server sent without a name or display id shows "---" for each, and an
    // untouched edit form asks for the name: it never saves a made-up one.
    void patientNameNotGivenIsNotMadeUp()
    {
        // Only the id, the gender and the phone are given; the name, the display id and the visits
        // are all missing.
        const QJsonObject json{{"id", 41}, {"gender", "Male"}, {"phone", "9876543210"}};
        PatientsProvider &patients = StateRegistry::instance().patients();
        const std::unique_ptr<PatientsDirectoryScreen> shown = directoryOf(json);
        PatientsDirectoryScreen &screen = *shown;
        QTRY_COMPARE(screen.shownRows(), 1);
        const QAbstractItemModel *rows = screen.listPage()->pages();
        QCOMPARE(rows->index(0, PatientsTableModel::Name).data().toString(), QStringLiteral("---"));
        // The display id is the exception to "---": without one it is built from the record id, so
        // 41 gives "PAT-41".
        QCOMPARE(rows->index(0, PatientsTableModel::PatientId).data().toString(), QStringLiteral("PAT-41"));
        QCOMPARE(rows->index(0, PatientsTableModel::Visits).data().toString(), QStringLiteral("---"));

        PatientEditDialog::open(&screen, patients, patients.allPatients().first());
        auto *form = screen.window()->findChild<PatientEditDialog *>();
        QVERIFY(form);
        QCOMPARE(form->nameField()->text(), QString());
        StandardDialog *dialog = screen.window()->findChild<StandardDialog *>();
        QVERIFY(dialog);
        // Save is pressed with the name still empty; the form must answer with the error beside
        // the field, not with a request.
        dialog->findChild<QPushButton *>("dialogPrimary")->click();
        auto *nameError = form->findChild<QLabel *>("patientNameError");
        QVERIFY(nameError);
        QTRY_VERIFY(nameError->isVisible());
        QVERIFY(!nameError->text().isEmpty());
        // Allows time for a request sent by mistake to show up before its absence is checked.
        QTest::qWait(50);
        QVERIFY(server().requests("PUT", "/api/pathology/patients/41").isEmpty());
    }

    // A failed load is said: over patients already shown (the copy kept on this computer
    // takes their place) in a bar, with none to show by the failure and "Retry".
    void patientsLoadFailureIsSaid_data()
    {
        QTest::addColumn<bool>("shownBefore");
        QTest::addColumn<StateView::Face>("face");
        QTest::addColumn<QString>("bar");
        QTest::newRow("first load") << false << StateView::Face::failed << QString();
        // A failed reload leaves the list in place and says in a bar that the copy is shown; a
        // failed first load has no rows to keep.
        QTest::newRow("reload") << true << StateView::Face::content << PatientsProvider::kShowingCopy;
    }
    void patientsLoadFailureIsSaid()
    {
        QFETCH(bool, shownBefore);
        QFETCH(StateView::Face, face);
        QFETCH(QString, bar);
        const QString path = QStringLiteral("/api/pathology/patients");
        const QJsonObject rows{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 41}, {"name", "Anil Kumar"}, {"patient_id_str", "PAT-0041"}}}}};
        // The first load already fails in one row, while in the other it succeeds and the server
        // is switched to 503 only before the refresh.
        if (shownBefore)
            server().onJson("GET", path, 200, rows);
        else
            server().onJson("GET", path, 503, QJsonObject{});
        PatientsDirectoryScreen screen(StateRegistry::instance().patients());
        screen.resize(1300, 900);
        screen.show();
        auto *state = screen.findChild<StateView *>("patientsState");
        auto *refresh = screen.findChild<QToolButton *>("refreshButton");
        // Waits for both signs that the load has ended. Without this the refresh click could meet
        // a disabled button, or the face could still be the loading one.
        QTRY_VERIFY(refresh->isEnabled() && state->face() != StateView::Face::loading);
        if (shownBefore) {
            QCOMPARE(screen.shownRows(), 1);
            server().onJson("GET", path, 503, QJsonObject{});
            refresh->click();
            QTRY_COMPARE(failureBarText(&screen), bar);
        }
        // Covers both rows: failed with no patients after a first load, or content with the one
        // patient kept after a reload.
        QTRY_COMPARE(state->face(), face);
        QCOMPARE(screen.shownRows(), shownBefore ? 1 : 0);
        // "Retry" or the refresh brings the patients once the server answers.
        server().onJson("GET", path, 200, rows);
        // Starts from either state, so the page must recover from the failed face as well as from
        // the kept copy.
        refresh->click();
        QTRY_COMPARE(state->face(), StateView::Face::content);
        QCOMPARE(screen.shownRows(), 1);
    }

    // The summary shows the blood group the server gave, and "Not Tested" for a patient
    // without one: read from the list or registered at the desk after a booking.
    void summaryShowsOnlyAGivenBloodGroup_data()
    {
        // Undefined, null and blank are three forms of "not given", and all three must read "Not
        // Tested".
        QTest::addColumn<QJsonValue>("group");   // undefined: no key
        QTest::addColumn<bool>("registeredHere");
        QTest::addColumn<QString>("shown");
        QTest::newRow("given") << QJsonValue("B+") << false << "B+";
        QTest::newRow("no key") << QJsonValue(QJsonValue::Undefined) << false << "Not Tested";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << "Not Tested";
        QTest::newRow("blank") << QJsonValue("") << false << "Not Tested";
        // The listed patient has B+, but the summary is opened for the one registered afterwards,
        // who has no group.
        QTest::newRow("registered at the desk") << QJsonValue("B+") << true << "Not Tested";
    }
    void summaryShowsOnlyAGivenBloodGroup()
    {
        QFETCH(QJsonValue, group);
        QFETCH(bool, registeredHere);
        QFETCH(QString, shown);
        QJsonObject patient{{"id", 41}, {"name", "Anil Kumar"}, {"patient_id_str", "PAT-0041"}};
        if (!group.isUndefined())
            patient.insert("blood_group", group);
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"success", true}, {"data", QJsonArray{patient}}});
        PatientsProvider &patients = StateRegistry::instance().patients();
        PatientsDirectoryScreen screen(patients);
        screen.resize(1300, 900);
        screen.show();
        QTRY_COMPARE(screen.shownRows(), 1);
        if (registeredHere) {
            patients.registerNewPatientDynamically("Hill Rd", 29, "Female", "Zara", "70000 12345");
            // The new patient is placed first, which makes row 0 and allPatients().first() mean
            // that patient from here on. In the other rows they mean the patient from the server.
            QTRY_COMPARE(screen.shownRows(), 2);
            // Nor is one made up for the copy written back.
            QCOMPARE(patients.allPatients().first().toJson().value("blood_group"), QJsonValue(QJsonValue::Null));
        }
        // Runs the row's own "view" action, as the page would; false means it could not be run.
        QVERIFY(RowActionProbe::run(*screen.listPage()->rowActions(), "view", screen.listPage()->pages()->index(0, 0)));
        auto *value = screen.window()->findChild<QLabel *>("summaryBloodGroupValue");
        QVERIFY(value);
        QCOMPARE(value->text(), shown);
    }

    void newTestBookingSwitchesToTheWizard()
    {
        server().onJson("GET", "/api/pathology/patients", 200,
                        QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 41}, {"name", "Anil Kumar"}, {"patient_id_str", "PAT-0041"}}}}});
        // Set before the shell is asked for the page, so that selectPage() gets a directory over
        // the shared provider.
        PageHost::setPageFactory(Page::patients, [] { return new PatientsDirectoryScreen(StateRegistry::instance().patients()); });
        NavigationShell shell;
        shell.resize(1300, 900);
        shell.show();
        shell.selectPage(Page::patients);
        // Gives null if the shell shows some other kind of page, which the check after it catches.
        auto *screen = qobject_cast<PatientsDirectoryScreen *>(shell.currentPage());
        QVERIFY(screen);
        QTRY_COMPARE(screen->shownRows(), 1);
        // The history dialog holds the booking button as its primary one; pressing it must lead to
        // the wizard.
        QVERIFY(RowActionProbe::run(*screen->listPage()->rowActions(), "history", screen->listPage()->pages()->index(0, 0)));
        auto *dialog = shell.window()->findChild<StandardDialog *>();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>("dialogPrimary")->click();
        // The tab changes within the click, while the dialog may take further turns of the event
        // loop to go, hence the polling after it.
        QCOMPARE(shell.currentTab(), Page::bookingWizard);
        QTRY_VERIFY(!shell.window()->findChild<StandardDialog *>());
    }
};

// The class with Q_OBJECT is declared in a source file, so its generated .moc file has to be
// included after it.
QTEST_MAIN(TestUiDirectory)
#include "tst_ui_directory.moc"
