/*
 * Drives the staff and stock pages through real clicks and key presses while server() answers with
 * prepared JSON and records what was asked. An answer is registered for a method and path, a page
 * is built on its provider from the shared StateRegistry, and the checks then read widgets, dialog
 * titles, the message bar and the recorded requests. A case that needs its own first answer must
 * register it before it builds the page, because the page helpers return once the first load is
 * in. Providers, dialogs and views change through the event loop, so most cases wait for a state
 * before they compare it.
 */
#include "models/ListRoles.h"
#include "providers/InventoryProvider.h"
#include "providers/StaffProvider.h"
#include "providers/StateRegistry.h"
#include "screens/inventory/InventoryScreen.h"
#include "screens/inventory/StockItemSheet.h"
#include "screens/inventory/StockMovementSheet.h"
#include "screens/staff/StaffAccountSheet.h"
#include "screens/staff/StaffManagementScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/StatusPill.h"
#include "widgets/list/ActionsDelegate.h"
#include "widgets/list/RecordItemDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "RowsInView.h"

#include "models/ListPageProxy.h"
#include "widgets/list/ListPage.h"
#include "SignedInCase.h"
#include "UiProbes.h"
#include "RowActionProbe.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionFrame>
#include <QTest>


namespace {

// The one permission with a usable id. permissionsWithoutAnIdAreNotSent expects precisely this id,
// [4], in the saved body.
const QJsonObject permission{{"id", 4}, {"name", "Bookings"}};
// Active and holding the one permission: the toggle action therefore asks about deactivating, and
// the permissions editor opens with a ticked box that a case can untick.
const QJsonObject account{{"id", 7}, {"name", "Meera Iyer"}, {"email", "meera@lab.in"}, {"status", "active"},
                          {"staff_permissions", QJsonArray{permission}}};
// Cases copy this body and replace "data" in the copy. QJsonObject detaches on writing, so the
// constant keeps its one account for the cases that follow.
const QJsonObject staffBody{{"success", true}, {"data", QJsonArray{account}}, {"all_permissions", QJsonArray{permission}}};

// The stock of 2 lies below the reorder level of 5, which is why the low-stock banner is expected
// on the page. Stock-out cases also count on the 2 and on the unit: asking for 3 is refused with
// "2 Kits".
const QJsonObject kit{{"id", 3}, {"name", "CBC Kit"}, {"category", "Reagents"}, {"unit", "Kits"}, {"current_stock", 2},
                      {"reorder_level", 5}};
// One answer carries both the items and the movement log. The movement points at the kit through
// stock_item_id 3, and being the sole entry it makes the page's count read "1 log".
const QJsonObject stockBody{{"success", true}, {"data", QJsonArray{kit}},
                            {"recent_movements", QJsonArray{QJsonObject{{"id", 9}, {"stock_item_id", 3}, {"type", "out"}, {"quantity", 1}}}}};
} // namespace

// Qt Test runs the private slots as test functions, and a slot with a matching _data() slot once
// for each row added there. The helpers stay outside the slots section, otherwise they would be
// run as tests themselves.
class TestUiStaffStock : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // Default answers for both pages. Cases rely on a later registration for the same method
        // and path taking the place of the one made here.
        server().onJson("GET", "/api/pathology/staff", 200, staffBody);
        server().onJson("GET", "/api/pathology/stock", 200, stockBody);
    }

    // Runs the row action named `key` on the listed record with this id, as the row's
    // context menu does.
    static bool act(ListPage *list, const QString &key, qint64 id)
    {
        // Rows are found by their key as text, so id 7 is looked up as "7". The result must be
        // checked by the caller: false means the action did not run, which is what
        // noSwitchForAStatusNotKnown expects for a row that cannot be switched.
        return RowActionProbe::run(*list->rowActions(), key, RowActionProbe::rowOf(*list->pages(), QString::number(id)));
    }

    // Returns a shown page whose provider already holds the staff list, so that callers can act on
    // rows at once. It waits for a value, so it does not suit a case whose first load fails.
    std::unique_ptr<StaffManagementScreen> staffScreen()
    {
        auto screen = std::make_unique<StaffManagementScreen>(StateRegistry::instance().staff());
        // 1300 pixels is above the widths at which viewFollowsWidth expects the table (900 for
        // staff, 850 for stock), so a page from these helpers starts with its table.
        screen->resize(1300, 900);
        screen->show();
        // On failure QTRY_VERIFY leaves with a plain return, which would not compile in a function
        // that returns a pointer. The lambda takes that return, so after a timeout the test is
        // marked as failed but the page is still handed back and the caller goes on.
        [&] { QTRY_VERIFY(StateRegistry::instance().staff().directory().hasValue()); }();
        return screen;
    }
    // Works as staffScreen() does, on the inventory provider. Waiting for the stock value matters
    // to callers that take items().first() straight afterwards, which needs a non-empty list.
    std::unique_ptr<InventoryScreen> stockScreen()
    {
        auto screen = std::make_unique<InventoryScreen>(StateRegistry::instance().inventory());
        screen->resize(1300, 900);
        screen->show();
        [&] { QTRY_VERIFY(StateRegistry::instance().inventory().stock().hasValue()); }();
        return screen;
    }

    // The page named ("staff", "stock" or "log", the stock page's movement log) shown, and
    // its table once it holds its one row; null after a failed check.
    RecordTableView *shownTable(const QString &page, std::unique_ptr<QWidget> &screen)
    {
        // The page goes out through the parameter because the returned table is a descendant of
        // it: the caller has to keep the page alive for as long as it uses the table. The casts
        // give both branches of the conditional one common type.
        screen = page == "staff" ? std::unique_ptr<QWidget>(staffScreen()) : std::unique_ptr<QWidget>(stockScreen());
        RecordTableView *table = nullptr;
        // The checks leave this lambda on failure, not the helper. Since table is set after the
        // last of them, null tells the caller that one failed.
        [&] {
            QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
            auto *found = screen->findChild<RecordTableView *>(page == "staff" ? "staffTable" : page == "stock" ? "stockTable" : "movementTable");
            QVERIFY(found);
            QTRY_VERIFY(found->isVisible());
            // Waits for exactly one row, so a case that answers with several records cannot use
            // this helper and has to find its table itself.
            QTRY_COMPARE(found->model()->rowCount(), 1);
            table = found;
        }();
        return table;
    }

private Q_SLOTS:
    // Qt Test calls this once, before the first test function. The style has to be in place before
    // pages are built, since the layout cases measure row positions and text room under it.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // An account the server sent without a status cannot be switched on or off from the
    // list: which way the switch would go is not known. One with a status can.
    void noSwitchForAStatusNotKnown()
    {
        // A copy of the known account without its status, under an id of its own so that both rows
        // can be told apart. The unchanged account 7 is the control: it shows that the action does
        // work where the status is given.
        QJsonObject bare = account;
        bare.remove("status");
        bare.insert("id", 9);
        QJsonObject body = staffBody;
        body.insert("data", QJsonArray{account, bare});
        server().onJson("GET", "/api/pathology/staff", 200, body);
        auto page = staffScreen();
        QVERIFY(!act(page->list(), "toggle", 9));
        QVERIFY(act(page->list(), "toggle", 7));
        // The overlay belongs to account 7, as the try on account 9 has just been refused.
        QTRY_VERIFY(page->findChild<ModalOverlay *>());
    }

    // Staff never given are not counted: after a failed first load the chips say so rather
    // than "0", and a good load counts them.
    void failedFirstLoadCountsNothing()
    {
        // The page is built by hand here: staffScreen() waits for a value, and with this answer
        // none arrives.
        server().onJson("GET", "/api/pathology/staff", 500, QJsonObject{{"message", "down"}});
        auto screen = std::make_unique<StaffManagementScreen>(StateRegistry::instance().staff());
        screen->resize(1300, 900);
        screen->show();
        // The chips are read after the load has ended as failed. Read earlier, they could pass
        // merely because the load was still running.
        QTRY_COMPARE(StateRegistry::instance().staff().directory().status(), LoadStatus::failed);
        for (const auto &[key, words] : {std::pair{"all", "All (---)"}, std::pair{"active", "Active (---)"},
                                         std::pair{"deactivated", "Deactivated (---)"}})
            QCOMPARE(screen->findChild<QRadioButton *>(QStringLiteral("staffChip_") + QLatin1String(key))->text(), QString::fromLatin1(words));
        // The good answer has to be registered before the retry, or the second load would fail
        // like the first.
        server().onJson("GET", "/api/pathology/staff", 200, staffBody);
        // Emitting the view's signal takes the page's own retry path without having to find the
        // button for it.
        emit screen->findChild<StateView *>()->retry();
        QTRY_COMPARE(screen->findChild<QRadioButton *>(QStringLiteral("staffChip_all"))->text(), QStringLiteral("All (1)"));
    }

    // At a desk's 1366x768 window (the page 1096x678 beside the drawer) and larger, what
    // stands above the rows leaves at least eight in view.
    void eightRowsInView_data() { deskPageRows({QStringLiteral("staff"), QStringLiteral("stock")}); }
    void eightRowsInView()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        const bool staff = page == QLatin1String("staff");
        QJsonArray accounts, items;
        // Twenty records are well above the eight that must be in view, so a shortfall comes from
        // the layout and not from a lack of data. Ids run from 1 to 20 because rows are keyed by
        // id.
        for (int id = 1; id <= 20; ++id) {
            QJsonObject one = account, item = kit;
            one["id"] = id;
            one["email"] = QStringLiteral("staff%1@lab.in").arg(id);
            item["id"] = id;
            accounts.append(one);
            items.append(item);
        }
        QJsonObject staffRows = staffBody, stockRows = stockBody;
        staffRows["data"] = accounts;
        stockRows["data"] = items;
        // Both answers are replaced whichever page the row names; they must be in place before the
        // page below is built and loads.
        server().onJson("GET", "/api/pathology/staff", 200, staffRows);
        server().onJson("GET", "/api/pathology/stock", 200, stockRows);
        std::unique_ptr<QWidget> screen = staff ? std::unique_ptr<QWidget>(staffScreen()) : std::unique_ptr<QWidget>(stockScreen());
        // Resized after the load, so that the rows are counted at the desk size and not at the
        // helper's 1300x900.
        screen->resize(size);
        verifyEightRowsInView(screen->findChild<RecordTableView *>(staff ? "staffTable" : "stockTable"));
    }

    // A save the server refuses keeps its dialog open with what was typed and its words.
    void refusedSaveKeepsDialogOpen_data()
    {
        // The form name picks the branch in the test: names starting with "staff" open the staff
        // page, the others the stock page.
        QTest::addColumn<QString>("form");
        QTest::newRow("new staff account") << "staffAdd";
        QTest::newRow("staff account edit") << "staffEdit";
        QTest::newRow("new stock item") << "itemAdd";
        QTest::newRow("stock in") << "stockIn";
    }
    void refusedSaveKeepsDialogOpen()
    {
        QFETCH(QString, form);
        const QJsonObject refusal{{"success", false}, {"message", "Not allowed here"}};
        // The four answers refuse in different ways, by status 422, by status 403 and, for the
        // stock movement, by the body alone. The one set matching the row's form is used.
        server().onJson("POST", "/api/pathology/staff", 422, refusal);
        server().onJson("PUT", "/api/pathology/staff/7", 403, refusal);
        server().onJson("POST", "/api/pathology/stock", 422, refusal);
        // This refusal arrives with status 200 and success false, so a form that judged by the
        // HTTP status alone would take it as saved and close.
        server().onJson("POST", "/api/pathology/stock/3/in", 200, refusal);

        // Declared outside the branches because sheet and typed point into the page. Moving the
        // page here at the end of a branch keeps the same widgets alive; without the move both
        // pointers would dangle.
        std::unique_ptr<QWidget> screen;
        FormSheet *sheet = nullptr;
        QLineEdit *typed = nullptr;
        if (form.startsWith("staff")) {
            auto page = staffScreen();
            if (form == "staffAdd") {
                QTest::mouseClick(page->findChild<QPushButton *>("addStaffButton"), Qt::LeftButton);
                auto *add = page->findChild<StaffAccountSheet *>();
                QVERIFY(add);
                // A new account grants nothing until someone ticks it.
                for (QCheckBox *box : add->permissionBoxes())
                    QVERIFY(!box->isChecked());
                // The role the account is made with is said on the form.
                QCOMPARE(add->findChild<QLabel *>("staffRole")->text(), QStringLiteral("Role: Pathology Staff"));
                // The form has to be complete enough to be sent, because the test waits for a
                // request. A required field left empty would stop the save before it reached the
                // server.
                add->field(StaffDraft::Field::name)->setText("Asha Rao");
                add->field(StaffDraft::Field::email)->setText("asha@lab.in");
                add->field(StaffDraft::Field::password)->setText("secret12");
                add->permissionBoxes().first()->click();
                sheet = add;
                typed = add->field(StaffDraft::Field::name);
            } else {
                QVERIFY(act(page->list(), "edit", 7));
                auto *edit = page->findChild<StaffAccountSheet *>();
                QVERIFY(edit);
                // Changing the name gives the edit something to lose, so the later comparison
                // tells typed text from the account's stored name.
                edit->field(StaffDraft::Field::name)->setText("Meera R. Iyer");
                sheet = edit;
                typed = edit->field(StaffDraft::Field::name);
            }
            screen = std::move(page);
        } else {
            auto page = stockScreen();
            if (form == "itemAdd") {
                QTest::mouseClick(page->findChild<QPushButton *>("addStockItemButton"), Qt::LeftButton);
                auto *add = page->findChild<StockItemSheet *>();
                QVERIFY(add);
                add->field(StockItemSheet::Field::name)->setText("Urine containers");
                add->field(StockItemSheet::Field::category)->setText("Consumables");
                add->field(StockItemSheet::Field::unit)->setText("Pack");
                sheet = add;
                typed = add->field(StockItemSheet::Field::name);
            } else {
                // The first item is the kit with id 3, which makes the save go to
                // /api/pathology/stock/3/in, the path refused above.
                QVERIFY(act(page->list(), "in", StateRegistry::instance().inventory().items().first().id));
                auto *in = page->findChild<StockMovementSheet *>();
                QVERIFY(in);
                in->quantityField()->setText("4");
                sheet = in;
                typed = in->quantityField();
            }
            screen = std::move(page);
        }
        const QString before = typed->text();
        // The page's own loads have already been counted, so the save shows up as growth over this
        // number, whatever path the form uses.
        const int sent = server().requestCount();
        pressDialogPrimary(sheet);
        // Waiting for the request first proves that the error came from the server. Had a check
        // inside the form stopped the save, the count would not grow and the case would fail here.
        QTRY_VERIFY(server().requestCount() > sent);
        QTRY_VERIFY(sheet->errorText().has_value());
        QVERIFY2(sheet->errorText()->contains("Not allowed here"), qPrintable(*sheet->errorText()));
        QVERIFY(!sheet->isClosed());
        // A form still marked busy would keep the typed text but not let the user try again, so
        // being open is not enough.
        QVERIFY(!sheet->isBusy());
        QCOMPARE(typed->text(), before);
        // The server's words are expected in two places, in the form's own error text and in the
        // window's message bar.
        QVERIFY(barText(screen.get()).contains("Not allowed here"));
    }

    // A permission the server listed without a usable id is shown, with the badge, but
    // cannot be ticked: the add and edit forms and the permissions editor send only the
    // ids the server gave, even after "Select All" or for an account that holds it.
    void permissionsWithoutAnIdAreNotSent_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("badId");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // Two bad ids times three forms give six rows. The negative id is there because a test for
        // zero alone would let -3 through.
        for (const int badId : {0, -3}) {
            QTest::addRow("new account, id %d", badId) << "staffAdd" << badId << "POST" << "/api/pathology/staff";
            QTest::addRow("account edit, id %d", badId) << "staffEdit" << badId << "PUT" << "/api/pathology/staff/7";
            // The editor saves to a path of its own, unlike the account edit, which writes to the
            // account itself.
            QTest::addRow("permissions editor, id %d", badId) << "permissions" << badId << "PUT" << "/api/pathology/staff/7/permissions";
        }
    }
    void permissionsWithoutAnIdAreNotSent()
    {
        QFETCH(QString, form);
        QFETCH(int, badId);
        QFETCH(QString, method);
        QFETCH(QString, path);
        // Named differently from the usable permission, so that its box can be found by name
        // below.
        const QJsonObject noId{{"id", badId}, {"name", "Reports"}};
        const QJsonArray both{noId, permission};
        QJsonObject holder = account;
        // The account already holds the permission without an id. The edit form and the
        // permissions editor could thus tick its box from the start, which must not happen.
        holder.insert("staff_permissions", both);
        server().onJson("GET", "/api/pathology/staff", 200,
                        QJsonObject{{"success", true}, {"data", QJsonArray{holder}}, {"all_permissions", both}});
        // Creating an account is answered with 201 and the two changes with 200. The save must
        // succeed, since the case looks at what was sent and not at a refusal.
        server().onJson(method, path, form == "staffAdd" ? 201 : 200, QJsonObject{{"success", true}});
        auto page = staffScreen();
        if (form == "staffAdd")
            QTest::mouseClick(page->findChild<QPushButton *>("addStaffButton"), Qt::LeftButton);
        else
            QVERIFY(act(page->list(), form == "staffEdit" ? "edit" : "permissions", 7));
        // The search is for the common base FormSheet, because the permissions editor is not a
        // StaffAccountSheet as the other two forms are.
        auto *sheet = page->window()->findChild<FormSheet *>();
        QVERIFY(sheet);
        // The edit form is a StaffAccountSheet too, hence the second condition: it comes filled in
        // from the account, and an empty new form needs a name, an email and a password to be
        // sent.
        if (auto *add = qobject_cast<StaffAccountSheet *>(sheet); add && form == "staffAdd") {
            add->field(StaffDraft::Field::name)->setText("Asha Rao");
            add->field(StaffDraft::Field::email)->setText("asha@lab.in");
            add->field(StaffDraft::Field::password)->setText("secret12");
        }
        QCheckBox *reports = nullptr;
        for (QCheckBox *box : sheet->findChildren<QCheckBox *>())
            if (box->accessibleName() == "Reports")
                reports = box;
        QVERIFY(reports);
        // The box's state is copied into plain values before saving. A successful save may close
        // the form, after which the box should no longer be read.
        const bool tickable = reports->isEnabled();
        const bool tickedAtFirst = reports->isChecked();
        // The expected count is one, though two permissions are listed: the badge goes to the one
        // without an id, and the other must not have it.
        const qsizetype badges = sheet->findChildren<StatusPill *>("permissionNoId").size();
        // For a new account this click is also what ticks the usable permission. The other two
        // forms start with it ticked, so the three end with the same expected body.
        sheet->findChild<QPushButton *>("selectAllPermissions")->click();
        const bool tickedByAll = reports->isChecked();

        pressDialogPrimary(sheet);
        QTRY_COMPARE(server().requests(method, path).size(), 1);
        // With bad id -3 the body must be [4], not [-3, 4]. Comparing the whole array also catches
        // a usable permission that was dropped.
        QCOMPARE(server().requests(method, path).first().json().value("permissions").toArray(), QJsonArray{4});
        QVERIFY(!tickable);
        QVERIFY(!tickedAtFirst);
        QVERIFY(!tickedByAll);
        QCOMPARE(badges, 1);
    }

    // A press beside a form that holds typed changes leaves it open with what was typed;
    // the staff account forms stay open even untouched, the others close while untouched.
    void strayPressKeepsTypedForm_data()
    {
        QTest::addColumn<QString>("form");
        // "type" says whether the form is changed first, and "closes" whether the press beside it
        // then shuts the form. No row sets both, as a changed form must stay open.
        QTest::addColumn<bool>("type");
        QTest::addColumn<bool>("closes");
        QTest::newRow("new staff account, typed") << "staffAdd" << true << false;
        QTest::newRow("new staff account, untouched") << "staffAdd" << false << false;
        QTest::newRow("staff account edit, typed") << "staffEdit" << true << false;
        QTest::newRow("staff account edit, untouched") << "staffEdit" << false << false;
        QTest::newRow("password reset, typed") << "reset" << true << false;
        QTest::newRow("password reset, untouched") << "reset" << false << true;
        QTest::newRow("permissions, a box unticked") << "permissions" << true << false;
        QTest::newRow("permissions, untouched") << "permissions" << false << true;
        QTest::newRow("new stock item, typed") << "itemAdd" << true << false;
        QTest::newRow("new stock item, untouched") << "itemAdd" << false << true;
        QTest::newRow("stock item edit, typed") << "itemEdit" << true << false;
        QTest::newRow("stock in, typed") << "stockIn" << true << false;
        QTest::newRow("stock in, untouched") << "stockIn" << false << true;
        QTest::newRow("stock out, typed") << "stockOut" << true << false;
    }
    void strayPressKeepsTypedForm()
    {
        QFETCH(QString, form);
        QFETCH(bool, type);
        QFETCH(bool, closes);
        std::unique_ptr<QWidget> screen;
        if (form == "staffAdd" || form == "staffEdit" || form == "reset" || form == "permissions") {
            auto page = staffScreen();
            // The id comes from the provider's record, which staffScreen() has already waited for.
            const StaffModel meera = *StateRegistry::instance().staff().account(7);
            // "reset" and "permissions" are row action keys as they stand; the form name
            // "staffEdit" has to be turned into the key "edit".
            if (form == "staffAdd")
                QTest::mouseClick(page->findChild<QPushButton *>("addStaffButton"), Qt::LeftButton);
            else
                QVERIFY(act(page->list(), form == "staffEdit" ? "edit" : form, meera.id));
            screen = std::move(page);
        } else {
            auto page = stockScreen();
            const StockItemModel item = StateRegistry::instance().inventory().items().first();
            // The three other names become row action keys: "itemEdit" gives "edit", "stockIn"
            // gives "in" and what remains, "stockOut", gives "out".
            if (form == "itemAdd")
                QTest::mouseClick(page->findChild<QPushButton *>("addStockItemButton"), Qt::LeftButton);
            else
                QVERIFY(act(page->list(), form == "itemEdit" ? "edit" : form == "stockIn" ? "in" : "out", item.id));
            screen = std::move(page);
        }
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        auto *sheet = screen->window()->findChild<FormSheet *>();
        QVERIFY(sheet);
        // The press has to go to the backdrop that holds this form, so the overlay is looked up
        // from the form and not taken from the page.
        ModalOverlay *overlay = ModalOverlay::enclosing(sheet);
        QVERIFY(overlay);
        // May be null, since a form need not have a text field. The later uses allow for that, and
        // the permissions rows change a box instead.
        QLineEdit *typed = sheet->findChild<QLineEdit *>();
        if (type) {
            if (form == "permissions") {
                QCheckBox *box = sheet->findChild<QCheckBox *>();
                // The box starts ticked because the account holds the permission. One click
                // therefore makes a real change; a click on an unticked box would test ticking
                // instead.
                QVERIFY(box && box->isChecked());
                box->click();
            } else {
                QVERIFY(typed);
                typed->setFocus();
                // Digits suit number fields as well as text fields, so the same input serves the
                // forms that are typed into.
                QTest::keyClicks(typed, "12");
            }
        }
        // Taken after the typing, so the comparison below covers the user's input along with the
        // text that was there before.
        const QString before = typed ? typed->text() : QString();
        // The form's own idea of a change must match what was done. Otherwise an untouched form
        // wrongly counted as changed, or the reverse, would give a misleading result for the press
        // below.
        QVERIFY(sheet->hasChanges() == type);

        // A press on the dimmed backdrop, away from the dialog.
        const QPoint beside(6, 6);
        // If the dialog ever covered this point, the press would land on the form and prove
        // nothing about the backdrop, so that case fails here.
        QVERIFY(!overlay->content()->geometry().contains(beside));
        QTest::mouseClick(overlay, Qt::LeftButton, {}, beside);
        // No wait is needed, because the press is handled before mouseClick returns.
        QCOMPARE(sheet->isClosed(), closes);
        if (!closes) {
            // The overlay must still be in use along with the form; an open form in a finished
            // overlay could not be worked with.
            QVERIFY(!overlay->isFinished());
            if (typed)
                QCOMPARE(typed->text(), before);
            // Cancel still closes it.
            auto *dialog = qobject_cast<StandardDialog *>(overlay->content());
            QVERIFY(dialog);
            // The secondary button closes the form at once, even with typed changes in it, which
            // shows that the protection is for stray presses and not for a deliberate cancel.
            QTest::mouseClick(dialog->findChild<QPushButton *>("dialogSecondary"), Qt::LeftButton);
            QVERIFY(sheet->isClosed());
        }
        // Neither create path may have been used, so closing or keeping a form does not save it
        // along the way.
        QCOMPARE(server().requests("POST", "/api/pathology/staff").size() + server().requests("POST", "/api/pathology/stock").size(), 0);
    }

    // Each button of a table's action column opens what it names for its own row, and
    // nothing else opens with it.
    void actionColumnOpensWhatItNames_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("key");
        // The title identifies what opened. Where it carries a name, as in "Stock In: CBC Kit", it
        // also shows that the action was given the record of its own row.
        QTest::addColumn<QString>("expected");
        QTest::newRow("staff: edit") << "staff" << "edit" << "Edit Staff Account";
        QTest::newRow("staff: password reset") << "staff" << "reset" << "Reset Password";
        QTest::newRow("staff: permissions") << "staff" << "permissions" << "Permissions: Meera Iyer";
        QTest::newRow("staff: deactivate an active account") << "staff" << "toggle" << "Deactivate Staff Account?";
        QTest::newRow("staff: delete") << "staff" << "delete" << "Delete Staff Account?";
        QTest::newRow("stock: stock in") << "stock" << "in" << "Stock In: CBC Kit";
        QTest::newRow("stock: stock out") << "stock" << "out" << "Stock Out: CBC Kit";
        QTest::newRow("stock: edit") << "stock" << "edit" << "Edit Inventory Item";
        QTest::newRow("stock: delete") << "stock" << "delete" << "Delete Stock Item?";
        QTest::newRow("movement log: delete") << "log" << "delete" << "Delete Movement Log?";
    }
    void actionColumnOpensWhatItNames()
    {
        QFETCH(QString, page);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        std::unique_ptr<QWidget> screen;
        RecordTableView *table = shownTable(page, screen);
        if (!table)
            return;
        // The actions stand in the last column of the three tables. The heading is compared next,
        // so a column added behind them fails there and not with a stray click.
        const int column = table->model()->columnCount() - 1;
        QCOMPARE(table->model()->headerData(column, Qt::Horizontal).toString(),
                 page == "staff" ? QStringLiteral("Actions") : page == "stock" ? QStringLiteral("Stock Actions") : QStringLiteral("Action"));
        QVERIFY(!table->isColumnHidden(column));
        const QModelIndex cell = table->model()->index(0, column);
        // visualRect is given in viewport coordinates, so a cell scrolled out of view could not be
        // hit by the click.
        table->scrollTo(cell);
        QVERIFY(!table->visualRect(cell).isEmpty());
        clickActionIcon(table, cell, key);
        // A failed check inside clickActionIcon returns from that helper alone. Without this test
        // the case would go on and wait for a dialog that cannot come.
        if (QTest::currentTestFailed())
            return;
        // The whole list of open titles is compared, so a second dialog opened by the same click
        // fails the case as well.
        QTRY_COMPARE(openDialogTitles(screen.get()), QStringList{expected});
    }

    // A record the server sent without a usable id (none, "abc", 0, -3) is listed with the
    // "No Entry ID" badge, and none of its writes is reached by the action column, the
    // context menu or the page: nothing opens, nothing is sent, and the page says why.
    void rowWithoutAnIdSendsNothing_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("key");
        // QJsonValue lets one column hold a string, numbers and Undefined, which here means that
        // the record has no "id" field.
        QTest::addColumn<QJsonValue>("id");
        const QList<std::pair<QString, QStringList>> pages{{"staff", {"edit", "reset", "permissions", "toggle", "delete"}},
                                                           {"stock", {"in", "out", "edit", "delete"}},
                                                           {"log", {"delete"}}};
        const QList<std::pair<const char *, QJsonValue>> ids{
            {"none", QJsonValue(QJsonValue::Undefined)}, {"abc", QJsonValue("abc")}, {"0", QJsonValue(0)}, {"-3", QJsonValue(-3)}};
        // Every action of every page is paired with every id: 5 staff, 4 stock and 1 log action
        // make 10, and with 4 ids that gives 40 rows.
        for (const auto &[page, keys] : pages)
            for (const QString &key : keys)
                for (const auto &[name, id] : ids)
                    QTest::addRow("%s %s, id %s", qPrintable(page), qPrintable(key), name) << page << key << id;
    }
    void rowWithoutAnIdSendsNothing()
    {
        QFETCH(QString, page);
        QFETCH(QString, key);
        QFETCH(QJsonValue, id);
        // Works on a copy of the record. The id is removed first, so an undefined one leaves the
        // field out altogether and does not keep the original id.
        const auto withId = [&](QJsonObject record) {
            record.remove("id");
            if (!id.isUndefined())
                record.insert("id", id);
            return record;
        };
        if (page == "staff") {
            server().onJson("GET", "/api/pathology/staff", 200,
                            QJsonObject{{"success", true}, {"data", QJsonArray{withId(account)}}, {"all_permissions", QJsonArray{permission}}});
        } else {
            // One record alone loses its id. On the log page that is the movement while the item
            // keeps id 3; on the stock page it is the item while the movement keeps id 9. A
            // refusal can then be traced to the record under test.
            QJsonObject movement{{"id", 9}, {"stock_item_id", 3}, {"type", "out"}, {"quantity", 1}};
            QJsonObject item = kit;
            (page == "log" ? movement : item) = withId(page == "log" ? movement : item);
            server().onJson("GET", "/api/pathology/stock", 200,
                            QJsonObject{{"success", true}, {"data", QJsonArray{item}}, {"recent_movements", QJsonArray{movement}}});
        }
        std::unique_ptr<QWidget> screen;
        RecordTableView *table = shownTable(page, screen);
        if (!table)
            return;
        const QModelIndex cell = table->model()->index(0, table->model()->columnCount() - 1);
        QCOMPARE(cell.data(ListRoles::PillText).toString(), QStringLiteral("No Entry ID"));
        QVERIFY(cell.data(Qt::ToolTipRole).toString().startsWith(QStringLiteral("The server sent this")));
        auto *list = qobject_cast<ListPage *>(table->parentWidget());
        // Climbs from the table to the ListPage around it, and does nothing if the direct parent
        // already is one. The stock page holds two tables, so the actions must come from the list
        // that owns this one.
        for (QWidget *w = table; w && !list; w = w->parentWidget())
            list = qobject_cast<ListPage *>(w);
        QVERIFY(list);
        const int i = RowActionProbe::indexOf(*list->rowActions(), key);
        // A negative index would mean that the list does not know the key, and the checks that
        // follow would then be about no action at all.
        QVERIFY(i >= 0);
        QVERIFY(!list->rowActions()->isEnabled(i, cell));
        QVERIFY(list->rowActions()->text(i, cell).endsWith(QStringLiteral("(not possible: no record id)")));
        // The action column draws the badge in place of the icons: a click there does nothing.
        table->scrollTo(cell);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
        QVERIFY(!RowActionProbe::run(*list->rowActions(), key, cell));
        // trigger() is called although isEnabled() was false above: the action must refuse by
        // itself, not just look disabled in a menu.
        list->rowActions()->trigger(i, cell);
        // Reached from the page itself, the write says why and opens nothing.
        if (auto *stock = qobject_cast<InventoryScreen *>(screen.get())) {
            // Reached for the stock and log rows, as the cast gives null for the staff page. The
            // records are taken from the provider, since without a usable id they cannot be looked
            // up by one.
            if (page == "log")
                stock->confirmDeleteMovement(StateRegistry::instance().inventory().stock().value().movements.first());
            else
                stock->confirmDeleteItem(StateRegistry::instance().inventory().stock().value().items.first());
            QTRY_VERIFY(MessageBar::forWindow(screen->window(), false));
        }
        // Runs what is still queued, so that an empty list of dialogs means that nothing opened
        // and not that something was about to.
        QCoreApplication::processEvents();
        QCOMPARE(openDialogTitles(screen.get()), QStringList());
        // The pages load with GET, so any other method in the record would be a write that got
        // through.
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method == QLatin1String("GET"), qPrintable(r.method + ' ' + r.path));
    }

    // The permissions shown for an account without an id lead to no editor: the editor's
    // save would name no account, and the list's first account without one is another.
    void permissionsOfAnAccountWithoutAnIdOpenNoEditor()
    {
        // Both accounts get id 0 and differ by name, so looking the second one up by its id would
        // find the first.
        QJsonObject first = account, second = account;
        first.insert("id", 0);
        second.insert("id", 0);
        second.insert("name", "Ravi Das");
        server().onJson("GET", "/api/pathology/staff", 200,
                        QJsonObject{{"success", true}, {"data", QJsonArray{first, second}}, {"all_permissions", QJsonArray{permission}}});
        auto screen = staffScreen();
        auto *list = screen->list();
        // shownTable() waits for a single row, so this case waits for its two rows here.
        QTRY_COMPARE(list->pages()->rowCount(), 2);
        const QModelIndex ravi = list->pages()->index(1, 0);
        // Row keys must differ even where ids are equal; otherwise choosing the second row could
        // not be told from choosing the first.
        QVERIFY(list->pages()->index(0, 0).data(ListRoles::RowKey) != ravi.data(ListRoles::RowKey));
        QVERIFY(RowActionProbe::run(*list->rowActions(), "view", ravi));
        QTRY_COMPARE(openDialogTitles(screen.get()), QStringList{"Staff Permissions"});
        // The primary button of the permissions view is the way from there to the editor, and the
        // step that must be refused.
        QPushButton *modify = inOverlay<QPushButton>(screen->window(), "dialogPrimary");
        QVERIFY(modify);
        QTest::mouseClick(modify, Qt::LeftButton);
        QTRY_VERIFY(MessageBar::forWindow(screen->window(), false));
        QCoreApplication::processEvents();
        // An empty list also says that the permissions view itself has closed, not merely that no
        // editor was added.
        QCOMPARE(openDialogTitles(screen.get()), QStringList());
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method == QLatin1String("GET"), qPrintable(r.method + ' ' + r.path));
    }

    // A click on a row selects it and opens nothing, but the permissions pill opens the
    // permissions the account holds.
    void rowClickOpensOnlyWhatItShows_data()
    {
        QTest::addColumn<QString>("page");
        // A position in the table's model, counted from 0. Adding or moving a column means
        // changing these numbers, or the click lands on another cell.
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("staff: the name") << "staff" << 1 << false << QStringList();
        QTest::newRow("staff: the permissions pill") << "staff" << 4 << false << QStringList{"Staff Permissions"};
        QTest::newRow("staff: the status") << "staff" << 5 << false << QStringList();
        QTest::newRow("stock: the name") << "stock" << 1 << false << QStringList();
        QTest::newRow("stock: a double click on the stock") << "stock" << 4 << true << QStringList();
        QTest::newRow("movement log: a double click") << "log" << 2 << true << QStringList();
    }
    void rowClickOpensOnlyWhatItShows()
    {
        QFETCH(QString, page);
        QFETCH(int, column);
        QFETCH(bool, twice);
        QFETCH(QStringList, expected);
        std::unique_ptr<QWidget> screen;
        RecordTableView *table = shownTable(page, screen);
        if (!table)
            return;
        const QModelIndex cell = table->model()->index(0, column);
        const QPoint centre = table->visualRect(cell).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        // The double click comes on top of the single one, so these rows cover both kinds of press
        // on the same cell.
        if (twice)
            QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
        QCOMPARE(table->currentIndex().row(), 0);
        // Where no dialog is expected this passes at once, before a late one could show. That is
        // why the comparison is repeated after the queued events.
        QTRY_COMPARE(openDialogTitles(screen.get()), expected);
        // Nothing more opens once the events queued by the clicks have run.
        QCoreApplication::processEvents();
        QCOMPARE(openDialogTitles(screen.get()), expected);
    }

    // Each field of the stock forms shows its whole hint at the desk's window size.
    void stockFormsShowTheirHintsWhole_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("stock in") << "in";
        QTest::newRow("stock out") << "out";
        QTest::newRow("new stock item") << "add";
    }
    void stockFormsShowTheirHintsWhole()
    {
        QFETCH(QString, form);
        auto screen = stockScreen();
        // Gives 1096x678, the page's share of a 1366x768 window.
        screen->resize(1366 - 270, 768 - 90);
        QWidget *sheet = nullptr;
        if (form == "add") {
            QTest::mouseClick(screen->findChild<QPushButton *>("addStockItemButton"), Qt::LeftButton);
            sheet = screen->findChild<StockItemSheet *>();
        } else {
            QVERIFY(act(screen->list(), form, StateRegistry::instance().inventory().items().first().id));
            sheet = screen->findChild<StockMovementSheet *>();
        }
        QVERIFY(sheet);
        // Widths are read once the form is visible and pending events have run, because before
        // that the fields may not have their laid-out size.
        QTRY_VERIFY(sheet->isVisible());
        QCoreApplication::processEvents();
        // Counts the fields measured. Without it, a form whose fields were all hidden or without a
        // hint would pass with nothing checked.
        int checked = 0;
        for (QLineEdit *field : sheet->findChildren<QLineEdit *>()) {
            if (!field->isVisible() || field->placeholderText().isEmpty())
                continue;
            // Where QLineEdit writes its hint: the style's contents, less its margins.
            QStyleOptionFrame frame;
            // initFrom copies the field's state, font metrics and direction into the option, so
            // the style answers for this very field. The rectangle and frame width are set on top
            // of that.
            frame.initFrom(field);
            frame.rect = field->rect();
            frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
            const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
            // For example, contents 130 wide with text margins of 3 on both sides leave 130 - 3 -
            // 3 - 4 = 120, so a hint of 120 pixels still fits and one of 121 fails.
            const int room = contents.width() - field->textMargins().left() - field->textMargins().right() - 4;
            const int needed = field->fontMetrics().horizontalAdvance(field->placeholderText());
            QVERIFY2(needed <= room, qPrintable(QStringLiteral("\"%1\" needs %2 px, has %3").arg(field->placeholderText()).arg(needed).arg(room)));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // Stock out above what the dialog was opened with sends nothing and says why.
    void stockOutAboveStockSendsNothing()
    {
        auto screen = stockScreen();
        QVERIFY(act(screen->list(), "out", StateRegistry::instance().inventory().items().first().id));
        auto *out = screen->findChild<StockMovementSheet *>();
        QVERIFY(out);
        // One more than the 2 in stock, the smallest whole number that must be refused.
        out->quantityField()->setText("3");
        pressDialogPrimary(out);
        QTRY_VERIFY(out->errorText().has_value());
        // The text is built from the item itself: the 2 is its current stock and "Kits" its unit.
        QCOMPARE(*out->errorText(), QStringLiteral("Insufficient stock! Current available stock is 2 Kits."));
        // Checked after the error has appeared, when the attempt to save is over; a count taken
        // right after the press could be zero merely for being early.
        QCOMPARE(server().requests("POST", "/api/pathology/stock/3/out").size(), 0);
        QVERIFY(!out->isClosed());
    }

    // A delete the server refuses says so, with its words.
    void refusedDeleteSaysSo_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        // The page's own sentence followed by the server's message, compared as a whole.
        QTest::addColumn<QString>("expected");
        QTest::newRow("staff account") << "staff" << "/api/pathology/staff/7" << "Failed to delete staff account: Owner only";
        QTest::newRow("stock item") << "stock" << "/api/pathology/stock/3" << "Failed to delete stock item: Owner only";
    }
    void refusedDeleteSaysSo()
    {
        QFETCH(QString, page);
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // The path has to name the record deleted below, 7 for the account and 3 for the kit, or
        // the refusal would not be the answer given.
        server().onJson("DELETE", path, 403, QJsonObject{{"success", false}, {"message", "Owner only"}});
        std::unique_ptr<QWidget> screen;
        if (page == "staff") {
            auto s = staffScreen();
            QVERIFY(act(s->list(), "delete", 7));
            screen = std::move(s);
        } else {
            auto s = stockScreen();
            QVERIFY(act(s->list(), "delete", StateRegistry::instance().inventory().items().first().id));
            screen = std::move(s);
        }
        StandardDialog *question = nullptr;
        // The assignment inside the macro is repeated on each try, so the search goes on until the
        // dialog exists and leaves its pointer in question.
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        // The request is awaited before the bar is read, which shows that confirming sends the
        // delete once and that the words come from its answer.
        QTRY_COMPARE(server().requests("DELETE", path).size(), 1);
        QTRY_COMPARE(barText(screen.get()), expected);
    }

    // An outage keeps the items, the log and the low-stock warning on the page, and says so.
    void failedReloadKeepsStockAndWarning()
    {
        auto screen = stockScreen();
        auto *banner = screen->findChild<QWidget *>("lowStockBanner");
        // The banner must be seen before the outage. Otherwise finding it afterwards would not
        // show that it was kept.
        QVERIFY(banner->isVisible());
        // Registered after the first good load, so the provider already holds data that the failed
        // load could wrongly clear.
        server().onJson("GET", "/api/pathology/stock", 503, QJsonObject{{"message", "Maintenance"}});
        screen->fetchStock();
        // Not loading does not yet prove that the failure was shown, as it is also true before a
        // load begins. The wait for the bar's text settles that.
        QTRY_VERIFY(!StateRegistry::instance().inventory().isLoading());
        QTRY_VERIFY(failureBarText(screen.get()).contains("Maintenance"));
        // The bar must hold both the page's own sentence and the server's reason.
        QVERIFY(failureBarText(screen.get()).startsWith("The stock could not be refreshed"));
        QVERIFY(banner->isVisible());
        auto *table = screen->findChild<RecordTableView *>("stockTable");
        QVERIFY(table->isVisible());
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(screen->findChild<QLabel *>("movementCount")->text(), QStringLiteral("1 log"));
    }

    // The window's width picks the table or the cards until the person chooses.
    void viewFollowsWidth_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<int>("width");
        QTest::addColumn<ViewMode>("expected");
        // Each page is tried one pixel below its limit and exactly on it: 899 still gives cards
        // for staff and 900 the table, and stock turns between 849 and 850.
        QTest::newRow("staff 899") << true << 899 << ViewMode::Cards;
        QTest::newRow("staff 900") << true << 900 << ViewMode::Table;
        QTest::newRow("stock 849") << false << 849 << ViewMode::Cards;
        QTest::newRow("stock 850") << false << 850 << ViewMode::Table;
    }
    void viewFollowsWidth()
    {
        QFETCH(bool, staff);
        QFETCH(int, width);
        QFETCH(ViewMode, expected);
        std::unique_ptr<QWidget> screen = staff ? std::unique_ptr<QWidget>(staffScreen()) : std::unique_ptr<QWidget>(stockScreen());
        screen->resize(width, 800);
        // The two pages are held as QWidget, which has no viewInEffect(). The casts are valid
        // because the same flag decided which page was built.
        auto view = [&] {
            return staff ? static_cast<StaffManagementScreen *>(screen.get())->viewInEffect()
                         : static_cast<InventoryScreen *>(screen.get())->viewInEffect();
        };
        QTRY_COMPARE(view(), expected);
        // Stands for the person's choice. The rows that expected the table change view here, while
        // the others turn the cards they already had into a fixed choice.
        if (staff)
            static_cast<StaffManagementScreen *>(screen.get())->setViewMode(ViewMode::Cards);
        else
            static_cast<InventoryScreen *>(screen.get())->setViewMode(ViewMode::Cards);
        // 1400 is above both limits, so width alone would pick the table. Cards after this resize
        // can come from the choice alone.
        screen->resize(1400, 800);
        // Waits until the new width is in place; otherwise the last comparison could pass on the
        // old, narrow size.
        QTRY_COMPARE(screen->width(), 1400);
        QCOMPARE(view(), ViewMode::Cards);
    }

    // The pills of the staff, stock and movement tables stand under their headings at a
    // desk's sizes.
    void pillsStandUnderTheirHeadings_data() { deskPageRows({QStringLiteral("staff"), QStringLiteral("stock"), QStringLiteral("log")}); }
    void pillsStandUnderTheirHeadings()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        std::unique_ptr<QWidget> screen;
        RecordTableView *table = shownTable(page, screen);
        QVERIFY(table);
        screen->resize(size);
        // Resizing leaves layout requests in the queue. They are delivered now, so the table has
        // its new width before the positions are read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Gives work that the new layout sets off in turn a moment to finish, since
        // verifyPillsUnderHeadings compares positions.
        QTest::qWait(50);
        verifyPillsUnderHeadings(table);
    }

    // Every cell of a row paints the row's stripe, the plain text ones too: none is left to
    // the view's own ground.
    void everyCellPaintsItsStripe_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::newRow("staff") << true;
        QTest::newRow("stock") << false;
    }
    void everyCellPaintsItsStripe()
    {
        QFETCH(bool, staff);
        std::unique_ptr<QWidget> screen = staff ? std::unique_ptr<QWidget>(staffScreen()) : std::unique_ptr<QWidget>(stockScreen());
        auto *table = screen->findChild<RecordTableView *>(staff ? "staffTable" : "stockTable");
        QVERIFY(table);
        // Without a row the indexes below would be invalid and the delegates found would say
        // nothing about real cells.
        QVERIFY(table->model()->rowCount() > 0);
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const QModelIndex cell = table->model()->index(0, c);
            // Checks the kind of delegate, not painted pixels: a column given a delegate that is
            // not a RecordItemDelegate fails and is named by its heading.
            QVERIFY2(dynamic_cast<RecordItemDelegate *>(table->itemDelegateForIndex(cell)),
                     qPrintable(table->model()->headerData(c, Qt::Horizontal).toString()));
        }
    }

    // A card's buttons wear their actions' tones, as the table's action chips do.
    void cardButtonsWearTheirTone_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QString>("key");
        // Compared as text with the button's "tone" property, so renaming a tone has to be carried
        // over to these rows.
        QTest::addColumn<QString>("tone");
        QTest::newRow("staff edit") << true << "edit" << "info";
        QTest::newRow("staff deactivate") << true << "toggle" << "warning";
        QTest::newRow("staff delete") << true << "delete" << "danger";
        QTest::newRow("stock in") << false << "in" << "success";
        QTest::newRow("stock out") << false << "out" << "danger";
        QTest::newRow("stock delete") << false << "delete" << "danger";
    }
    void cardButtonsWearTheirTone()
    {
        QFETCH(bool, staff);
        QFETCH(QString, key);
        QFETCH(QString, tone);
        std::unique_ptr<QWidget> screen = staff ? std::unique_ptr<QWidget>(staffScreen()) : std::unique_ptr<QWidget>(stockScreen());
        // At the helper's 1300 pixels the page would show its table, so the cards have to be asked
        // for.
        if (staff)
            static_cast<StaffManagementScreen *>(screen.get())->setViewMode(ViewMode::Cards);
        else
            static_cast<InventoryScreen *>(screen.get())->setViewMode(ViewMode::Cards);
        auto *cards = screen->findChild<QWidget *>(staff ? "staffCards" : "stockCards");
        QVERIFY(cards);
        QPushButton *button = nullptr;
        // The button is looked up anew on each try, which holds even if the cards are rebuilt
        // meanwhile. The null check comes first, so isVisible() is not called on a missing button.
        QTRY_VERIFY((button = cards->findChild<QPushButton *>("rowAction_" + key)) && button->isVisible());
        QCOMPARE(button->property("tone").toString(), tone);
    }

    // A reload that brings a new record on top keeps the selection and the current row on
    // the record chosen, not on the row where it stood.
    void reloadKeepsSelection_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("reloaded");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("key");
        // The first answer with one more record before the one there was.
        const auto newOnTop = [](QJsonObject body, const QJsonObject &record, const QJsonObject &added) {
            // The new record goes first, which pushes the one already listed from row 0 to row 1.
            // The body is a copy, so the shared constant stays as it was.
            body["data"] = QJsonArray{added, record};
            return body;
        };
        QTest::newRow("staff accounts")
            << true << "/api/pathology/staff"
            << newOnTop(staffBody, account, QJsonObject{{"id", 8}, {"name", "Asha Rao"}, {"email", "asha@lab.in"}, {"status", "active"}})
            << "refreshStaff" << "7";
        QTest::newRow("stock items")
            << false << "/api/pathology/stock"
            << newOnTop(stockBody, kit, QJsonObject{{"id", 4}, {"name", "Urine containers"}, {"category", "Consumables"}, {"unit", "Pack"}})
            << "refreshInventory" << "3";
    }
    void reloadKeepsSelection()
    {
        QFETCH(bool, staff);
        QFETCH(QString, path);
        QFETCH(QJsonObject, reloaded);
        QFETCH(QString, refresh);
        QFETCH(QString, key);
        std::unique_ptr<QWidget> screen = staff ? std::unique_ptr<QWidget>(staffScreen()) : std::unique_ptr<QWidget>(stockScreen());
        auto *table = screen->findChild<RecordTableView *>(staff ? "staffTable" : "stockTable");
        QVERIFY(table);
        QTRY_COMPARE(table->model()->rowCount(), 1);
        // The selection and the current index are kept separately by the selection model, and both
        // are compared after the reload.
        table->selectRow(0);
        table->setCurrentIndex(table->model()->index(0, 1));

        // Set after the first load, so the page starts with one row and meets the second through
        // the refresh.
        server().onJson("GET", path, 200, reloaded);
        // click() does nothing on a disabled button, so the press waits until the refresh button
        // can be used.
        QTRY_VERIFY(screen->findChild<QAbstractButton *>(refresh)->isEnabled());
        screen->findChild<QAbstractButton *>(refresh)->click();
        QTRY_COMPARE(table->model()->rowCount(), 2);
        QCOMPARE(table->currentIndex().row(), 1);
        // The row number alone could be right by chance; the key proves that row 1 is the record
        // chosen before.
        QCOMPARE(table->currentIndex().data(ListRoles::RowKey).toString(), key);
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        // Exactly one row may be selected: the old position must not stay selected beside the
        // record's new one.
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), 1);
    }
};

// Q_OBJECT stands in a source file here, so the generated .moc has to be included in this file,
// after the class it refers to.
QTEST_MAIN(TestUiStaffStock)
#include "tst_ui_staffstock.moc"
