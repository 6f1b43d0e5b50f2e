/*
 * Serves the stock and the income and expense ledgers of a fake laboratory server from JSON rows
 * held in one shared, mutex-guarded state. Requests are checked by small helpers that return a
 * problem text or an empty optional, and a refused request leaves the rows unchanged. Stock on
 * hand is stored in each item and changed together with a movement row under the same lock, so the
 * two must be kept in step. Both ledgers share one set of add, edit and delete handlers, and their
 * totals are worked out afresh on each read. Helpers that take the state or its rows do not lock;
 * the calling handler must already hold the mutex.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"
#include "SampleLabRoutes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QMutex>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// Stock items with their movements, and the income and expense ledgers of the sample
// laboratory, kept in memory: every change lasts until the server stops.

namespace {

// The rows stay in the JSON form in which they are sent. An item's "current_stock" is a stored
// figure, not a sum over the movements, so code that adds or removes a movement has to adjust it
// too.
struct StockFinanceState {
    QMutex mutex;
    QList<QJsonObject> items;
    QList<QJsonObject> movements;   // oldest first
    QList<QJsonObject> incomes;
    QList<QJsonObject> expenses;
    // The counters only go up, so the id of a deleted row is not given out again while this state
    // lives.
    qint64 nextItemId = 1;
    qint64 nextMovementId = 1;
    qint64 nextIncomeId = 1;
    qint64 nextExpenseId = 1;
};

using SampleLabRoutes::message;
using SampleLabRoutes::refused;
using SampleLabRoutes::idAt;
using SampleLabRoutes::maxId;
using SampleLabRoutes::indexOfId;
using SampleLabRoutes::trimmedText;
using SampleLabRoutes::number;

// A whole number sent as a JSON number or as text; nothing for fractions and words.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    const auto n = number(value);
    // Comparing with the floor rejects fractions: 3.0 passes and becomes 3, while 2.5 gives
    // nothing.
    if (!n || *n != std::floor(*n))
        return std::nullopt;
    return static_cast<qint64>(*n);
}

// Amounts are stored as text with two decimals, so 12.5 becomes "12.50". Code that calculates with
// them has to read them back through number().
QString money(double amount) { return QString::number(amount, 'f', 2); }
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }
// Year-month-day text sorts in date order, which newestFirst() relies on.
QString today() { return QDate::currentDate().toString(Qt::ISODate); }

// ---- Stock ----------------------------------------------------------------------------

qint64 stockOf(const QJsonObject &item) { return item.value("current_stock").toInteger(); }

// Works on its own copy of the movement, so the stored row keeps just the item's id. The name and
// unit are looked up at each call, and a renamed item therefore shows its new name on old
// movements too.
QJsonObject movementView(const StockFinanceState &state, QJsonObject movement)
{
    const qsizetype at = indexOfId(state.items, movement.value("stock_item_id").toInteger());
    if (at >= 0) {
        const QJsonObject &item = state.items[at];
        movement.insert("stock_item", QJsonObject{{"id", item.value("id")}, {"name", item.value("name")}, {"unit", item.value("unit")}});
    } else {
        movement.insert("stock_item", QJsonValue::Null);
    }
    return movement;
}

// Only writes the history row; the caller changes "current_stock" itself, under the same lock.
// Appending keeps the list oldest first, which the stock listing depends on. An empty reason is
// stored as null.
QJsonObject recordMovement(StockFinanceState &state, qint64 itemId, const QString &type, qint64 quantity,
                           const QJsonValue &unitPrice, const QString &reason)
{
    QJsonObject movement{{"id", state.nextMovementId++}, {"stock_item_id", itemId}, {"type", type}, {"quantity", quantity},
                         {"unit_price", unitPrice}, {"reason", reason.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(reason)},
                         {"created_at", now()}};
    state.movements.append(movement);
    return movement;
}

// Returns the first problem found, or an empty string when the body can be applied. Name, category
// and unit are required on an update as well, so a partial body is refused.
QString itemProblem(const QJsonObject &body, bool creating)
{
    for (const char *key : {"name", "category", "unit"})
        if (trimmedText(body, key).isEmpty())
            return QStringLiteral("The %1 field is required.").arg(QLatin1String(key));
    const QJsonValue reorder = body.value("reorder_level");
    // A missing or null reorder level is accepted, and applyItemFields() then leaves the item's
    // present level as it is.
    if (!reorder.isUndefined() && !reorder.isNull()) {
        const auto level = wholeNumber(reorder);
        if (!level || *level < 0)
            return QStringLiteral("The reorder level must be a whole number of 0 or more.");
    }
    // The opening stock is checked only for a new item, since an update does not read this key.
    if (creating && body.contains("current_stock")) {
        const auto opening = wholeNumber(body.value("current_stock"));
        if (!opening || *opening < 0)
            return QStringLiteral("The opening stock must be a whole number of 0 or more.");
    }
    return QString();
}

// Expects a body that itemProblem() has passed, as it writes the three required texts unchecked.
// The optional fields change only when they are sent, so a new item must be given its defaults
// before this call.
void applyItemFields(QJsonObject &item, const QJsonObject &body)
{
    for (const char *key : {"name", "category", "unit"})
        item.insert(QLatin1String(key), trimmedText(body, key));
    if (const auto level = wholeNumber(body.value("reorder_level")))
        item.insert("reorder_level", *level);
    if (body.contains("vendor")) {
        // A vendor sent as blank text clears the stored one to null, while a missing key keeps it.
        const QString vendor = trimmedText(body, "vendor");
        item.insert("vendor", vendor.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(vendor));
    }
    if (body.contains("unit_cost")) {
        // A cost that cannot be read as a number is not refused: it clears the stored cost to
        // null.
        const auto cost = number(body.value("unit_cost"));
        item.insert("unit_cost", cost ? QJsonValue(money(*cost)) : QJsonValue(QJsonValue::Null));
    }
}

// Accepts whole numbers from 1 up. Quantities stay positive for both directions, and the
// movement's type tells whether they were added or taken.
std::optional<qint64> movementQuantity(const QJsonObject &body)
{
    const auto quantity = wholeNumber(body.value("quantity"));
    if (!quantity || *quantity < 1)
        return std::nullopt;
    return quantity;
}

// ---- Ledgers --------------------------------------------------------------------------

QString entryProblem(const QJsonObject &body)
{
    if (trimmedText(body, "category").isEmpty())
        return QStringLiteral("The category field is required.");
    // Zero is refused along with negative amounts, so an entry cannot lower its ledger's total.
    const auto amount = number(body.value("amount"));
    if (!amount || *amount <= 0)
        return QStringLiteral("The amount must be greater than 0.");
    return QString();
}

// Call only after entryProblem() has returned empty: the amount is dereferenced without a check,
// and an empty optional there would be undefined behaviour.
void applyEntryFields(QJsonObject &entry, const QJsonObject &body)
{
    entry.insert("category", trimmedText(body, "category"));
    entry.insert("amount", money(*number(body.value("amount"))));
    // Unlike an item's vendor, a description that is not sent is cleared to null, so an edit has
    // to send it again to keep it.
    const QString description = trimmedText(body, "description");
    entry.insert("description", description.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(description));
    // The mode is written only where the entry already has that key. New expenses start with it
    // and new incomes do not, so a mode sent with a new income is ignored. When none is sent, the
    // stored mode stays.
    if (body.value("payment_mode").isString() && entry.contains("payment_mode"))
        entry.insert("payment_mode", trimmedText(body, "payment_mode"));
}

// Takes the rows by value, so sorting leaves the stored order alone.
QJsonArray newestFirst(QList<QJsonObject> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const QString da = a.value("date").toString(), db = b.value("date").toString();
        // Later dates come first, and the higher id wins within a day: of entries 4 and 7 on the
        // same date, 7 is listed first.
        return da != db ? da > db : a.value("id").toInteger() > b.value("id").toInteger();
    });
    QJsonArray out;
    for (const auto &row : rows)
        out.append(row);
    return out;
}

// Adds up the rows that the predicate accepts, reading the stored text back into numbers: "12.50"
// and "7.50" give 20. An amount that cannot be read counts as 0.
double total(const QList<QJsonObject> &rows, const std::function<bool(const QJsonObject &)> &keep)
{
    double sum = 0;
    for (const auto &row : rows)
        if (keep(row))
            sum += number(row.value("amount")).value_or(0);
    return sum;
}

} // namespace

void SampleLab::registerStockAndFinanceRoutes()
{
    const QJsonObject seed = fixture(QStringLiteral("stock_finance.json"));
    auto state = std::make_shared<StockFinanceState>();
    // A key missing from the fixture gives an empty array, so its list simply stays empty.
    const auto load = [&seed](const char *key, QList<QJsonObject> &rows) {
        for (const QJsonValue &v : seed.value(QLatin1String(key)).toArray())
            rows.append(v.toObject());
    };
    load("stock_items", state->items);
    load("movements", state->movements);
    load("incomes", state->incomes);
    load("expenses", state->expenses);
    // The counters start one above the highest loaded id, so new rows cannot clash with the
    // fixture's: with ids 3 and 8 the next one is 9. The lists must be loaded before this.
    state->nextItemId = maxId(state->items) + 1;
    state->nextMovementId = maxId(state->movements) + 1;
    state->nextIncomeId = maxId(state->incomes) + 1;
    state->nextExpenseId = maxId(state->expenses) + 1;

    // Stock.
    m_server.onHandler("GET", "/api/pathology/stock", [state](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        // Sorts a copy, so the stored items keep the order in which they were added.
        QList<QJsonObject> sorted = state->items;
        std::sort(sorted.begin(), sorted.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("name").toString().compare(b.value("name").toString(), Qt::CaseInsensitive) < 0;
        });
        QJsonArray items;
        int low = 0;
        for (const auto &item : sorted) {
            items.append(item);
            // An item exactly at its reorder level already counts as low: 10 on hand with a level
            // of 10 raises the count.
            if (stockOf(item) <= item.value("reorder_level").toInteger())
                ++low;
        }
        QJsonArray recent;
        // Walks the movements from the end, which gives the newest first, and stops after 20.
        for (auto it = state->movements.crbegin(); it != state->movements.crend() && recent.size() < 20; ++it)
            recent.append(movementView(*state, *it));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", items}, {"recent_movements", recent},
                                                   {"alerts", QJsonObject{{"low_stock_count", low}}}});
    });
    m_server.onHandler("POST", "/api/pathology/stock", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        // Checked before the lock and before an id is taken, so a refused item uses up no number.
        if (const QString problem = itemProblem(body, true); !problem.isEmpty())
            return refused(422, problem);
        QMutexLocker lock(&state->mutex);
        const qint64 opening = wholeNumber(body.value("current_stock")).value_or(0);
        // These defaults go in first, and applyItemFields() then overwrites those for which the
        // body has a value. A body with only the required fields gives an item with a reorder
        // level of 10 and no vendor or cost.
        QJsonObject item{{"id", state->nextItemId++}, {"current_stock", opening}, {"reorder_level", 10},
                         {"vendor", QJsonValue::Null}, {"unit_cost", QJsonValue::Null}};
        applyItemFields(item, body);
        state->items.append(item);
        // The opening quantity gets a receipt of its own, so the history accounts for the stock
        // from the start. With an opening of 0 there is nothing to record.
        if (opening > 0)
            recordMovement(*state, item.value("id").toInteger(), "in", opening, QJsonValue::Null, "Opening stock");
        return FakeResponse::json(201, QJsonObject{{"success", true}, {"message", "Item added"}, {"data", item}});
    });
    m_server.onHandler("PUT", "/api/pathology/stock/{id}", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        // The body is checked before the item is looked up, so a bad body sent for an unknown id
        // gets 422, not 404.
        if (const QString problem = itemProblem(body, false); !problem.isEmpty())
            return refused(422, problem);
        QMutexLocker lock(&state->mutex);
        // The number is the place of {id} in the path; the routes with one more part before the id
        // pass 5.
        const qsizetype at = indexOfId(state->items, idAt(r, 4));
        if (at < 0)
            return refused(404, "Stock item not found");
        applyItemFields(state->items[at], body);   // the quantity on hand moves only with movements
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Item updated"}, {"data", state->items[at]}});
    });
    m_server.onHandler("DELETE", "/api/pathology/stock/{id}", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qint64 id = idAt(r, 4);
        const qsizetype at = indexOfId(state->items, id);
        if (at < 0)
            return refused(404, "Stock item not found");
        state->items.removeAt(at);
        // The item's movements go with it, so the recent list does not keep rows whose item was
        // deleted here.
        state->movements.removeIf([id](const QJsonObject &m) { return m.value("stock_item_id").toInteger() == id; });
        return FakeResponse::json(200, message(true, "Item deleted"));
    });
    m_server.onHandler("POST", "/api/pathology/stock/{id}/in", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        const auto quantity = movementQuantity(body);
        if (!quantity)
            return refused(422, "The quantity must be a whole number of at least 1.");
        // Stays null when no price is sent, which is also what the movement then records.
        QJsonValue price(QJsonValue::Null);
        if (body.contains("unit_price")) {
            const auto p = number(body.value("unit_price"));
            if (!p || *p < 0)
                return refused(422, "The unit price is not valid.");
            price = money(*p);
        }
        QMutexLocker lock(&state->mutex);
        const qint64 id = idAt(r, 4);
        const qsizetype at = indexOfId(state->items, id);
        if (at < 0)
            return refused(404, "Stock item not found");
        // The new quantity and its movement are written under one lock, so no other handler using
        // this state sees one without the other.
        state->items[at].insert("current_stock", stockOf(state->items[at]) + *quantity);
        // A priced receipt sets the item's unit cost to its own price; it is not averaged with the
        // earlier one. Without a price the old cost stays.
        if (!price.isNull())
            state->items[at].insert("unit_cost", price);
        const QJsonObject movement = recordMovement(*state, id, "in", *quantity, price, trimmedText(body, "reason"));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Stock added"},
                                                   {"data", state->items[at]}, {"movement", movementView(*state, movement)}});
    });
    m_server.onHandler("POST", "/api/pathology/stock/{id}/out", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        const auto quantity = movementQuantity(body);
        if (!quantity)
            return refused(422, "The quantity must be a whole number of at least 1.");
        // Held from the look-up to the write, so two requests at once cannot both take the last of
        // the stock.
        QMutexLocker lock(&state->mutex);
        const qint64 id = idAt(r, 4);
        const qsizetype at = indexOfId(state->items, id);
        if (at < 0)
            return refused(404, "Stock item not found");
        const qint64 onHand = stockOf(state->items[at]);
        // Taking exactly what is on hand is allowed: 5 out of 5 leaves 0, while 6 is refused and
        // changes nothing.
        if (*quantity > onHand)
            return refused(422, QStringLiteral("Insufficient stock: only %1 on hand.").arg(onHand));
        state->items[at].insert("current_stock", onHand - *quantity);
        const QJsonObject movement = recordMovement(*state, id, "out", *quantity, QJsonValue::Null, trimmedText(body, "reason"));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Stock issued"},
                                                   {"data", state->items[at]}, {"movement", movementView(*state, movement)}});
    });
    m_server.onHandler("DELETE", "/api/pathology/stock/movements/{id}", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype at = indexOfId(state->movements, idAt(r, 5));
        if (at < 0)
            return refused(404, "Movement not found");
        const QJsonObject movement = state->movements[at];
        const qsizetype itemAt = indexOfId(state->items, movement.value("stock_item_id").toInteger());
        // When the item cannot be found there is no quantity to correct, and the movement is just
        // removed.
        if (itemAt >= 0) {
            // Deleting a movement undoes it, as long as the stock it brought in is still there.
            const qint64 quantity = movement.value("quantity").toInteger();
            const qint64 onHand = stockOf(state->items[itemAt]);
            const bool wasIn = movement.value("type").toString() == QLatin1String("in");
            // Guards against negative stock: after a receipt of 10 and an issue of 6, only 4 are
            // on hand, so the receipt cannot be taken back.
            if (wasIn && quantity > onHand)
                return refused(422, "This stock has already been used; the receipt cannot be deleted.");
            // Reverses the movement's direction. Deleting an issue of 3 with 4 on hand brings the
            // stock back to 7.
            state->items[itemAt].insert("current_stock", wasIn ? onHand - quantity : onHand + quantity);
        }
        // Comes after the check above, so a refusal leaves both the movement and the stock as they
        // were.
        state->movements.removeAt(at);
        return FakeResponse::json(200, message(true, "Movement deleted"));
    });

    // Income and expenses. Test payments are booked by the server and stay as they are.
    m_server.onHandler("GET", "/api/pathology/financials", [state](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        const auto isTest = [](const QJsonObject &row) { return row.value("type").toString() == QLatin1String("test_payment"); };
        // Custom income is whatever is not a test payment. With 300 in all, 220 of it from tests,
        // and expenses of 120, the answer has 80 custom income and a net profit of 180. These
        // totals are sent as numbers, whereas the entries made here carry their amounts as text.
        const double testIncome = total(state->incomes, isTest);
        const double allIncome = total(state->incomes, [](const QJsonObject &) { return true; });
        const double expense = total(state->expenses, [](const QJsonObject &) { return true; });
        const QJsonObject data{{"total_income", allIncome}, {"total_test_income", testIncome},
                               {"total_custom_income", allIncome - testIncome}, {"total_expense", expense},
                               {"net_profit", allIncome - expense}, {"incomes", newestFirst(state->incomes)},
                               {"expenses", newestFirst(state->expenses)}};
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", data}});
    });

    // Runs at once for each ledger below and registers its three routes. The handlers capture the
    // state and small helpers by value but not `this`, which is needed only while registering.
    const auto ledgerRoutes = [this, state](const QString &ledger, bool income) {
        const QString base = QStringLiteral("/api/pathology/financials/") + ledger;
        const QString noun = income ? QStringLiteral("Income") : QStringLiteral("Expense");
        // The written return type matters: without the reference, callers would change a copy of
        // the list. Call it only with the mutex held, and do not keep the reference after the lock
        // is gone.
        const auto rows = [state, income]() -> QList<QJsonObject> & { return income ? state->incomes : state->expenses; };

        m_server.onHandler("POST", base, [state, income, noun, rows](const RecordedRequest &r) {
            const QJsonObject body = r.json();
            if (const QString problem = entryProblem(body); !problem.isEmpty())
                return refused(422, problem);
            QMutexLocker lock(&state->mutex);
            // Each ledger counts its own ids, so an income and an expense may share a number. The
            // date is always the current day; one sent in the body is not read.
            QJsonObject entry{{"id", income ? state->nextIncomeId++ : state->nextExpenseId++}, {"date", today()}};
            // The "custom" type marks the income as one that may be edited and deleted, unlike a
            // test payment. For an expense, having the "payment_mode" key is what lets
            // applyEntryFields() replace "cash" with the mode sent.
            if (income)
                entry.insert("type", "custom");
            else
                entry.insert("payment_mode", "cash");
            applyEntryFields(entry, body);
            rows().append(entry);
            return FakeResponse::json(201, QJsonObject{{"success", true}, {"message", noun + " added"}, {"data", entry}});
        });
        m_server.onHandler("PUT", base + QStringLiteral("/{id}"), [state, noun, rows](const RecordedRequest &r) {
            const QJsonObject body = r.json();
            QMutexLocker lock(&state->mutex);
            const qsizetype at = indexOfId(rows(), idAt(r, 5));
            if (at < 0)
                return refused(404, noun + " entry not found");
            // Tested before the body, so a test payment answers 403 whatever was sent. Expenses
            // added here have no type and pass.
            if (rows()[at].value("type").toString() == QLatin1String("test_payment"))
                return refused(403, "Test payments are booked automatically and cannot be edited.");
            if (const QString problem = entryProblem(body); !problem.isEmpty())
                return refused(422, problem);
            // Overwrites the stored row in place. Its id, date and type are not touched, so an
            // edited entry keeps its position in the list.
            applyEntryFields(rows()[at], body);
            return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", noun + " updated"}, {"data", rows()[at]}});
        });
        m_server.onHandler("DELETE", base + QStringLiteral("/{id}"), [state, noun, rows](const RecordedRequest &r) {
            QMutexLocker lock(&state->mutex);
            const qsizetype at = indexOfId(rows(), idAt(r, 5));
            if (at < 0)
                return refused(404, noun + " entry not found");
            // The same guard as for editing, so the income booked from tests cannot be removed
            // through this route.
            if (rows()[at].value("type").toString() == QLatin1String("test_payment"))
                return refused(403, "Test payments are booked automatically and cannot be deleted.");
            rows().removeAt(at);
            return FakeResponse::json(200, message(true, noun + " deleted"));
        });
    };
    // The text becomes the last fixed part of the path, while the flag picks the list, the id
    // counter and the wording; the two must agree.
    ledgerRoutes(QStringLiteral("income"), true);
    ledgerRoutes(QStringLiteral("expense"), false);
}
