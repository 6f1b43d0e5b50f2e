/*
 * Checks the staff and stock providers from the draft a form fills to the exact JSON the server
 * receives, and from the server's answers back to the items, counts and dates shown. A draft with
 * a problem must send nothing, and a sent one must match the whole expected body. A done save or
 * movement loads its list again, so signedIn registers an answer for both list routes; tests that
 * need other contents register the same route anew.
 */
#include "models/StaffDraft.h"
#include "models/StaffRules.h"
#include "models/StockItemDraft.h"
#include "models/StockMovementDraft.h"
#include "models/StockRules.h"
#include "providers/InventoryProvider.h"
#include "providers/StaffProvider.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QTest>
#include <ctime>

// FakeResponse is a column type of failedLoadKeepsStock_data, and QTest needs a metatype for the
// columns it stores.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

// Category and unit are fixed, since the low-stock count depends only on the stock and the reorder
// level.
QJsonObject item(qint64 id, const QString &name, qint64 stock, qint64 reorder)
{
    return QJsonObject{{"id", id}, {"name", name}, {"category", "Reagents"}, {"unit", "Kits"},
                       {"current_stock", stock}, {"reorder_level", reorder}};
}

// An undefined alerts leaves the key out of the body altogether, which is a different case from a
// null count. Each body carries one movement, so a test can see whether the movements are kept.
QJsonObject stockBody(const QJsonArray &items, const QJsonValue &alerts = QJsonValue::Undefined)
{
    QJsonObject body{{"success", true}, {"data", items},
                     {"recent_movements", QJsonArray{QJsonObject{{"id", 1}, {"stock_item_id", 3}, {"type", "in"}, {"quantity", 4}}}}};
    if (!alerts.isUndefined())
        body.insert("alerts", alerts);
    return body;
}

// Outside the class because a Qt message handler is a plain function without an object. The lines
// stay until cleared, across data rows too.
QStringList captured;
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    captured << text;
}

} // namespace

class TestStaffStock : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // The reloads that follow a done write find an empty but good list here.
        server().onJson("GET", "/api/pathology/staff", 200, QJsonObject{{"success", true}, {"data", QJsonArray()}});
        server().onJson("GET", "/api/pathology/stock", 200, stockBody({}));
    }

    // Takes the task by value and moves it on, as a QCoro task cannot be copied.
    template <typename T>
    static T wait(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }

private Q_SLOTS:
    // A write whose provider is gone before its answer comes (a sign-out ends the
    // session's objects) hands on its outcome and touches nothing of the provider.
    void aWriteOutlivesItsProvider_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("staff permissions") << "permissions" << "PUT" << "/api/pathology/staff/7/permissions";
        QTest::newRow("staff deletion") << "staff delete" << "DELETE" << "/api/pathology/staff/7";
        QTest::newRow("stock item deletion") << "stock delete" << "DELETE" << "/api/pathology/stock/7";
    }
    void aWriteOutlivesItsProvider()
    {
        QFETCH(QString, write);
        QFETCH(QString, method);
        QFETCH(QString, path);
        server().onJson(method, path, 200, QJsonObject{{"success", true}}, 300);
        // The same path also answers POST, so the test does not hang on which of the two methods
        // the provider uses. The 300 ms delay makes the answer come after the providers are
        // deleted.
        server().onJson("POST", path, 200, QJsonObject{{"success", true}}, 300);
        const RecordId id = *RecordId::of(7);
        auto *staff = new StaffProvider;
        auto *stock = new InventoryProvider;
        // Only the chosen branch runs, and a QCoro task starts at once, so the call is already
        // under way when the providers are deleted.
        QCoro::Task<WriteOutcome> task = write == QLatin1String("permissions") ? staff->updatePermissions(id, {*RecordId::of(4)})
                                       : write == QLatin1String("staff delete") ? staff->deleteStaff(id)
                                                                                : stock->deleteItem(id);
        delete staff;
        delete stock;
        // The task is waited for after both deletes: a read of the provider's members on resuming
        // would touch freed memory.
        const WriteOutcome outcome = wait(std::move(task));
        QVERIFY2(outcome.done(), qPrintable(outcome.message));
    }

    // ---- Staff questions ----------------------------------------------------------

    // The questions before a status change or a deletion name the account with its name
    // held on one line.
    void staffQuestions_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("removal");
        // The space in the name becomes a no-break space, U+00A0, so the two words cannot be split
        // at a line end; a name of one word stays as it is.
        const QString held = QStringLiteral("\"Meera\u00A0Iyer\"");
        QTest::newRow("active, two words") << "active" << "Meera Iyer"
                                           << "Are you sure you want to Deactivate staff account for " + held + "?"
                                           << "Are you sure you want to permanently delete staff account for " + held
                                                  + "? This action cannot be undone.";
        QTest::newRow("deactivated, one word") << "inactive" << "Sneha"
                                               << "Are you sure you want to Activate staff account for \"Sneha\"?"
                                               << "Are you sure you want to permanently delete staff account for \"Sneha\"? This action "
                                                  "cannot be undone.";
    }
    void staffQuestions()
    {
        QFETCH(QString, status);
        QFETCH(QString, name);
        QFETCH(QString, toggle);
        QFETCH(QString, removal);
        StaffModel account;
        account.name = name;
        account.status = status;
        QCOMPARE(StaffRules::toggleQuestion(account), toggle);
        QCOMPARE(StaffRules::deleteQuestion(account), removal);
    }

    // ---- Staff account bodies ------------------------------------------------------

    void staffBody_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("expected");

        // In the order the permissions are ticked below, 4 and then 2. JSON arrays compare in
        // order, so a sorted list would fail.
        const QJsonArray ids{4, 2};
        QTest::newRow("add: every key, the role, the password as typed")
            << true << " secret1 " << " +91 98765 43210 " << "POST" << "/api/pathology/staff"
            << QJsonObject{{"name", "Asha Rao"}, {"email", "asha@lab.in"}, {"password", " secret1 "},
                           {"phone", "+91 98765 43210"}, {"role", "pathology_staff"}, {"permissions", ids}};
        // Blanks only count as no phone, yet the key stays and holds null; a password left blank
        // in an edit drops its key instead.
        QTest::newRow("add: a blank phone goes as null")
            << true << "secret12" << "   " << "POST" << "/api/pathology/staff"
            << QJsonObject{{"name", "Asha Rao"}, {"email", "asha@lab.in"}, {"password", "secret12"},
                           {"phone", QJsonValue::Null}, {"role", "pathology_staff"}, {"permissions", ids}};
        QTest::newRow("edit without a password leaves the key out")
            << false << "" << "9876543210" << "PUT" << "/api/pathology/staff/7"
            << QJsonObject{{"name", "Asha Rao"}, {"email", "asha@lab.in"}, {"phone", "9876543210"}, {"permissions", ids}};
        QTest::newRow("edit with blanks only leaves the key out")
            << false << "   " << "" << "PUT" << "/api/pathology/staff/7"
            << QJsonObject{{"name", "Asha Rao"}, {"email", "asha@lab.in"}, {"phone", QJsonValue::Null}, {"permissions", ids}};
        QTest::newRow("edit with a new password sends it as typed")
            << false << "new pass " << "" << "PUT" << "/api/pathology/staff/7"
            << QJsonObject{{"name", "Asha Rao"}, {"email", "asha@lab.in"}, {"phone", QJsonValue::Null},
                           {"password", "new pass "}, {"permissions", ids}};
    }
    void staffBody()
    {
        QFETCH(bool, adding);
        QFETCH(QString, password);
        QFETCH(QString, phone);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, expected);

        // A new account is answered with 201 and an edit with 200, and both must count as done.
        server().onJson(method, path, adding ? 201 : 200, QJsonObject{{"success", true}});
        StaffDraft draft = adding ? StaffDraft::forNew() : StaffDraft::forEdit(StaffModel{});
        // Both kinds of draft start without a permission, so the two ticks below make up the whole
        // list.
        QVERIFY(draft.permissions.isEmpty());
        draft.name = "  Asha Rao ";
        draft.email = " asha@lab.in";
        draft.password = password;
        draft.phone = phone;
        draft.tick(*RecordId::of(4), true);
        draft.tick(*RecordId::of(2), true);
        QVERIFY2(draft.fieldErrors().isEmpty(), qPrintable(draft.fieldErrors().values().join("; ")));

        // Every line the client logs while it sends the password is looked through.
        QLoggingCategory::setFilterRules(QStringLiteral("quillon.*=true"));
        captured.clear();
        // The handler is global to the process, so the earlier one is kept and put back before the
        // next check that could leave the function.
        const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
        StaffProvider staff;
        const WriteOutcome outcome = adding ? wait(staff.createStaff(draft)) : wait(staff.updateStaff(*RecordId::of(7), draft));
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());

        QVERIFY(outcome.done());
        // Counted by method and path, so the reload's GET does not mix with the write.
        const auto sent = server().requests(method, path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), expected);
        // Rows without a real password are left out: trimmed they are empty, and contains is true
        // for an empty text on any line.
        if (!password.trimmed().isEmpty())
            for (const QString &line : std::as_const(captured))
                QVERIFY2(!line.contains(password.trimmed()), qPrintable(line));
        // The list is reloaded after the save.
        QCOMPARE(server().requests("GET", "/api/pathology/staff").size(), 1);
    }

    void staffFieldChecks_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("add: blanks only") << true << "    " << "Please enter password";
        // Too short either way, as 3 letters or as 5 characters typed.
        QTest::newRow("add: three letters between blanks") << true << " abc " << "Password must be at least 6 characters";
        // The length is taken with the blanks: four letters and two blanks make 6 and pass.
        QTest::newRow("add: six as typed") << true << " abcd " << "";
        QTest::newRow("edit: empty keeps the old one") << false << "" << "";
        QTest::newRow("edit: too short") << false << "abc" << "Password must be at least 6 characters";
    }
    void staffFieldChecks()
    {
        QFETCH(bool, adding);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        StaffDraft draft = adding ? StaffDraft::forNew() : StaffDraft::forEdit(StaffModel{});
        draft.name = "A";
        draft.email = "a@b.c";
        draft.password = password;
        // Name and email are filled in, and only the password's entry is looked at; without an
        // entry the lookup gives an empty text.
        QCOMPARE(draft.fieldErrors().value(StaffDraft::Field::password), expected);
    }

    // A refused save answers the server's words and reloads nothing.
    void refusedStaffSave()
    {
        server().onJson("POST", "/api/pathology/staff", 422, QJsonObject{{"success", false}, {"message", "Email already taken"}});
        StaffDraft draft = StaffDraft::forNew();
        draft.name = "A";
        draft.email = "a@b.c";
        draft.password = "secret1";
        StaffProvider staff;
        const WriteOutcome outcome = wait(staff.createStaff(draft));
        QVERIFY(outcome.refused());
        QCOMPARE(outcome.message, QStringLiteral("Email already taken"));
        // None here, against the one reload that follows a save that was done.
        QCOMPARE(server().requests("GET", "/api/pathology/staff").size(), 0);
    }

    // ---- Stock movements -------------------------------------------------------------

    void stockMovement_data()
    {
        QTest::addColumn<bool>("stockIn");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("problem");   // empty: sent
        QTest::addColumn<QJsonObject>("expected");

        // Blanks and a leading zero are read away, so " 05 " goes as the number 5, and a note of
        // blanks gives way to the default reason.
        QTest::newRow("in: the default reason and the price")
            << true << " 05 " << "250.5" << "  " << ""
            << QJsonObject{{"quantity", 5}, {"unit_price", 250.5}, {"reason", "Stock Purchase / Receipt"}};
        QTest::newRow("in: no price when it does not read")
            << true << "3" << "abc" << "Inv #1" << "" << QJsonObject{{"quantity", 3}, {"reason", "Inv #1"}};
        // Texts that read as a number but no finite price: left out, never sent as null.
        for (const char *price : {"nan", "NaN", "inf", "+inf", "-inf", " Infinity ", "1e400"})
            QTest::addRow("in: no price for \"%s\"", price)
                << true << "2" << QString::fromLatin1(price) << "" << "" << QJsonObject{{"quantity", 2}, {"reason", "Stock Purchase / Receipt"}};
        // An exponent is accepted, so 1.5e2 goes as 150; 1e400 above has the same form but is past
        // the range of a double and goes without a price.
        QTest::newRow("in: a price in exponent form")
            << true << "2" << "1.5e2" << "" << "" << QJsonObject{{"quantity", 2}, {"unit_price", 150}, {"reason", "Stock Purchase / Receipt"}};
        // A price is money: sent to the paisa, and one past the money limit is no price.
        QTest::newRow("in: a price to the paisa")
            << true << "2" << "99.999" << "" << "" << QJsonObject{{"quantity", 2}, {"unit_price", 100}, {"reason", "Stock Purchase / Receipt"}};
        // The movement is still sent, only without its price: 2e12 reads as a finite number but
        // lies past the limit.
        QTest::newRow("in: no price past the money limit")
            << true << "2" << "2e12" << "" << "" << QJsonObject{{"quantity", 2}, {"reason", "Stock Purchase / Receipt"}};
        // 0 is a price of its own and keeps the key, unlike a text that does not read.
        QTest::newRow("in: a free price is sent") << true << "2" << "0" << ""
            << "" << QJsonObject{{"quantity", 2}, {"unit_price", 0}, {"reason", "Stock Purchase / Receipt"}};
        QTest::newRow("in: zero quantity") << true << "0" << "" << "" << StockMovementDraft::kInvalidQuantity << QJsonObject();
        QTest::newRow("in: a fraction") << true << "2.5" << "" << "" << StockMovementDraft::kInvalidQuantity << QJsonObject();
        // A negative price does read and stops the movement, where an unreadable one is only left
        // out.
        QTest::newRow("in: a price below 0") << true << "2" << "-1" << "" << "The unit price cannot be below 0." << QJsonObject();
        // The item holds 12: taking 12 is allowed, while taking 13 is refused with the stock and
        // unit named.
        QTest::newRow("out: all that is left, the default reason")
            << false << "12" << "" << "" << "" << QJsonObject{{"quantity", 12}, {"reason", "Routine Lab Consumption"}};
        QTest::newRow("out: above current stock sends nothing")
            << false << "13" << "" << "Expired" << "Insufficient stock! Current available stock is 12 Kits." << QJsonObject();
        QTest::newRow("out: below 0") << false << "-2" << "" << "" << StockMovementDraft::kInvalidQuantity << QJsonObject();
    }
    void stockMovement()
    {
        QFETCH(bool, stockIn);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, note);
        QFETCH(QString, problem);
        QFETCH(QJsonObject, expected);

        // Stock in and stock out are separate routes; the draft's direction must lead to the same
        // one chosen here.
        const QString path = stockIn ? "/api/pathology/stock/3/in" : "/api/pathology/stock/3/out";
        // Registered for refused rows too, so an empty list of requests shows that the draft was
        // stopped before sending.
        server().onJson("POST", path, 200, QJsonObject{{"success", true}});
        StockItemModel kit;
        kit.id = 3;
        kit.name = "CBC Kit";
        kit.unit = "Kits";
        kit.currentStock = 12;
        StockMovementDraft draft = StockMovementDraft::forItem(kit, stockIn ? StockMovementDraft::Direction::in
                                                                            : StockMovementDraft::Direction::out);
        draft.quantity = quantity;
        draft.unitPrice = price;
        draft.note = note;

        InventoryProvider inventory;
        const WriteOutcome outcome = wait(inventory.recordMovement(draft));
        const auto sent = server().requests("POST", path);
        if (!problem.isEmpty()) {
            QVERIFY(outcome.refused());
            QCOMPARE(outcome.message, problem);
            QCOMPARE(sent.size(), 0);
            return;
        }
        QVERIFY(outcome.done());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), expected);
        QCOMPARE(server().requests("GET", "/api/pathology/stock").size(), 1);
    }

    void stockItemDraft_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("reorder");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QJsonObject>("expected");
        QTest::newRow("add: the starting values") << true << "10" << "50" << ""
            << QJsonObject{{"name", "Kit"}, {"category", "Reagents"}, {"unit", "Kits"}, {"reorder_level", 10},
                           {"current_stock", 50}, {"vendor", QJsonValue::Null}};
        // A level that does not read is asked for, never sent as a made-up 10.
        QTest::newRow("add: an unreadable level is asked for") << true << "12.5" << "" << StockItemDraft::kRequired << QJsonObject();
        // An empty opening stock goes as 0, while the unreadable reorder level above is refused
        // and asked for.
        QTest::newRow("add: no opening stock") << true << "12" << "" << ""
            << QJsonObject{{"name", "Kit"}, {"category", "Reagents"}, {"unit", "Kits"}, {"reorder_level", 12},
                           {"current_stock", 0}, {"vendor", QJsonValue::Null}};
        QTest::newRow("add: opening stock below 0") << true << "10" << "-3" << "The opening stock cannot be below 0." << QJsonObject();
        QTest::newRow("add: reorder level below 0") << true << "-1" << "5" << "The reorder alert level cannot be below 0." << QJsonObject();
        // On an edit an unreadable level falls back to the item's own 7, and current_stock is left
        // out, so saving an edit sends no stock figure.
        QTest::newRow("edit: no stock figure, the present level kept") << false << "x" << "" << ""
            << QJsonObject{{"name", "Kit"}, {"category", "Reagents"}, {"unit", "Kits"}, {"reorder_level", 7}, {"vendor", QJsonValue::Null}};
        // The text -4 does read, so it is refused and not replaced by the present level.
        QTest::newRow("edit: reorder level below 0") << false << "-4" << "" << "The reorder alert level cannot be below 0." << QJsonObject();
    }
    void stockItemDraft()
    {
        QFETCH(bool, adding);
        QFETCH(QString, reorder);
        QFETCH(QString, opening);
        QFETCH(QString, problem);
        QFETCH(QJsonObject, expected);
        StockItemModel present;
        present.id = 3;
        // The level an edit keeps when the text does not read; the id 3 above gives the path of
        // the PUT.
        present.reorderLevel = 7;
        StockItemDraft draft = adding ? StockItemDraft::forNew() : StockItemDraft::forEdit(present);
        draft.name = " Kit ";
        draft.category = "Reagents";
        draft.unit = "Kits";
        // Blanks only, which every sent row expects as a null vendor.
        draft.vendor = "   ";
        draft.reorderLevel = reorder;
        draft.openingStock = opening;
        server().onJson(adding ? "POST" : "PUT", adding ? "/api/pathology/stock" : "/api/pathology/stock/3", 200,
                        QJsonObject{{"success", true}});
        InventoryProvider inventory;
        const WriteOutcome outcome = adding ? wait(inventory.createItem(draft)) : wait(inventory.updateItem(draft));
        const auto sent = server().requests(adding ? "POST" : "PUT", adding ? "/api/pathology/stock" : "/api/pathology/stock/3");
        // Ends the row here, as there is no body to compare when the draft was refused.
        if (!problem.isEmpty()) {
            QCOMPARE(outcome.message, problem);
            QCOMPARE(sent.size(), 0);
            return;
        }
        QVERIFY(outcome.done());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), expected);
    }

    // ---- Stock load ------------------------------------------------------------------

    void lowStockCount_data()
    {
        QTest::addColumn<QJsonValue>("alerts");
        QTest::addColumn<qint64>("expected");
        // Items: 2 low (one at its level, one below), one a unit above.
        QTest::newRow("no alerts: the items' own count") << QJsonValue(QJsonValue::Undefined) << qint64(2);
        // A count above 0 from the server is taken over the items' own, as a number or as
        // whole-number text; a 0 in either form falls back to counting the items.
        QTest::newRow("the server's 7 wins") << QJsonValue(QJsonObject{{"low_stock_count", 7}}) << qint64(7);
        QTest::newRow("the server's \"7\" wins") << QJsonValue(QJsonObject{{"low_stock_count", "7"}}) << qint64(7);
        QTest::newRow("0 falls back") << QJsonValue(QJsonObject{{"low_stock_count", 0}}) << qint64(2);
        QTest::newRow("\"0\" falls back") << QJsonValue(QJsonObject{{"low_stock_count", "0"}}) << qint64(2);
        QTest::newRow("\"3.0\" reads as 0") << QJsonValue(QJsonObject{{"low_stock_count", "3.0"}}) << qint64(2);
        QTest::newRow("a word reads as 0") << QJsonValue(QJsonObject{{"low_stock_count", "many"}}) << qint64(2);
        QTest::newRow("null: the items' count") << QJsonValue(QJsonObject{{"low_stock_count", QJsonValue::Null}}) << qint64(2);
    }
    void lowStockCount()
    {
        QFETCH(QJsonValue, alerts);
        QFETCH(qint64, expected);
        // An item is low when its stock is at or below its reorder level: A with 10 against 10 and
        // B with 3 against 10 count, C with 11 against 10 does not, which makes 2.
        server().onJson("GET", "/api/pathology/stock", 200,
                        stockBody({item(1, "A", 10, 10), item(2, "B", 3, 10), item(3, "C", 11, 10)}, alerts));
        InventoryProvider inventory;
        wait(inventory.fetchStock());
        QCOMPARE(inventory.items().size(), 3);
        QCOMPARE(inventory.lowStockCount(), expected);
    }

    // An outage never empties the stock or silences its warning.
    void failedLoadKeepsStock_data()
    {
        QTest::addColumn<FakeResponse>("failure");
        QTest::newRow("server error") << FakeResponse::json(500, QJsonObject{{"message", "down"}});
        // This refusal comes with status 200, so the status alone does not tell a good load from a
        // bad one.
        QTest::newRow("refused") << FakeResponse::json(200, QJsonObject{{"success", false}, {"message", "No access"}});
        QTest::newRow("no data") << FakeResponse::json(200, QJsonObject{{"success", true}});
        // One bad entry fails the whole load; dropping it would leave an empty list that looks
        // like an empty stock.
        QTest::newRow("an item that is no object") << FakeResponse::json(200, QJsonObject{{"success", true}, {"data", QJsonArray{1}}});
        QTest::newRow("not JSON") << FakeResponse::raw(200, "<html>");
    }
    void failedLoadKeepsStock()
    {
        QFETCH(FakeResponse, failure);
        // Answers the first request with a good stock and the second with the failure. A is low
        // with 1 against 10 and B is not with 30, so the count to keep is 1.
        server().onSequence("GET", "/api/pathology/stock",
                            {FakeResponse::json(200, stockBody({item(1, "A", 1, 10), item(2, "B", 30, 10)})), failure});
        InventoryProvider inventory;
        wait(inventory.fetchStock());
        QCOMPARE(inventory.lowStockCount(), 1);
        wait(inventory.fetchStock());
        // Items, movements and count are still those of the first load; the error is told beside
        // them.
        QCOMPARE(inventory.items().size(), 2);
        QCOMPARE(inventory.recentMovements().size(), 1);
        QCOMPARE(inventory.lowStockCount(), 1);
        QVERIFY(inventory.loadError().has_value());
        QVERIFY(!inventory.loadError()->isEmpty());
    }

    // ---- Movement dates --------------------------------------------------------------

    void movementDates_data()
    {
        // A time with a zone is shown in local time: 18:37 UTC plus 5:30 is 00:07 on the next day,
        // 5 March. A time without one is shown as it stands.
        QTest::addColumn<QJsonValue>("createdAt");
        QTest::addColumn<QString>("expected");
        // This computer's clock is set to India's (UTC+5:30) below.
        QTest::newRow("zoned UTC shows local") << QJsonValue("2024-03-04T18:37:00Z") << "05 Mar 2024, 12:07 AM";
        QTest::newRow("zoned +05:30 stays") << QJsonValue("2024-03-05T12:30:00+05:30") << "05 Mar 2024, 12:30 PM";
        QTest::newRow("no zone as written") << QJsonValue("2024-03-05 23:59:00") << "05 Mar 2024, 11:59 PM";
        QTest::newRow("midnight as written") << QJsonValue("2024-03-05T00:00:00") << "05 Mar 2024, 12:00 AM";
        // Neither a missing date nor an unreadable one is guessed at; both show as dashes.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "---";
        QTest::newRow("unreadable") << QJsonValue("yesterday") << "---";
    }
    void movementDates()
    {
        QFETCH(QJsonValue, createdAt);
        QFETCH(QString, expected);
        // A null array means TZ was not set at all, which is why it is then unset again below and
        // not set to an empty value.
        const QByteArray zone = qgetenv("TZ");
        // POSIX counts the offset westward, so the minus sign stands for a zone east of UTC, here
        // UTC+5:30.
        qputenv("TZ", "IST-5:30");
        // Makes the C library take up the changed variable.
        tzset();
        QJsonObject json{{"id", 1}, {"type", "in"}};
        if (!createdAt.isUndefined())
            json.insert("created_at", createdAt);
        const QString shown = StockRules::movementTime(StockMovementModel::fromJson(json));
        if (zone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", zone);
        // The zone is back before the comparison, since a failed QCOMPARE leaves the function and
        // would carry India's clock into the next row.
        tzset();
        QCOMPARE(shown, expected);
    }
};

QTEST_GUILESS_MAIN(TestStaffStock)
#include "tst_staffstock.moc"
