/*
 * Fills the model in one pass over the members of the data object, in whatever order the text has
 * them. The two ledger keys go to walkLedger, which hands each object row to readIncome or
 * readExpense; the totals wait as scalars until the pass ends. When readFinancialsData returns
 * false, the model may already hold some rows and must not be used.
 */
#include "models/FinancialsModelRead.h"
#include "models/RecordWalks.h"

// FinancialsModel::fromBody's data object, with IncomeModel::fromJson and
// ExpenseModel::fromJson for its rows, walked over the text.
QUILLON_WALK_BEGIN

namespace {

bool readIncome(od::object object, IncomeModel &income, Walk &w)
{
    static thread_local KeyTable<IncomeRead::Count> keys{IncomeRead::kKeys};
    Gathered<IncomeRead::Count> in(w);
    if (!gather(object, in, keys, w))
        return false;
    IncomeRead::read(in, income);
    // The field reads return nothing, so a value they could not settle shows only in the walk's
    // state.
    return !w.undecided;
}

bool readExpense(od::object object, ExpenseModel &expense, Walk &w)
{
    static thread_local KeyTable<ExpenseRead::Count> keys{ExpenseRead::kKeys};
    Gathered<ExpenseRead::Count> in(w);
    if (!gather(object, in, keys, w))
        return false;
    ExpenseRead::read(in, expense);
    return !w.undecided;
}

// One ledger: its object rows in order, the other elements counted in `skipped`. A ledger
// that is not a list is empty.
template <typename Row>
bool walkLedger(od::value v, QList<Row> &rows, int &skipped, Walk &w, bool (*read)(od::object, Row &, Walk &))
{
    // Starting over means that a repeated ledger key replaces the earlier rows and their count
    // instead of adding to them.
    rows.clear();
    skipped = 0;
    size_t count = 0;
    Scalar::Kind kind = Scalar::Missing;
    return arrayOr(v, kind, w, [&](od::value element) {
        od::json_type type;
        if (element.type().get(type))
            return w.stop();
        if (type != od::json_type::object) {
            ++skipped;
            return skip(element, w);
        }
        od::object o;
        roomForRow(rows, count);
        if (!w.roomBelow() || element.get_object().get(o))
            return w.stop();
        // The row joins the list before it is read, so a failed read can leave it there half
        // filled.
        return read(o, rows.emplaceBack(), w);
    }, &count);
}

} // namespace

bool readFinancialsData(od::object object, FinancialsModel &model, Walk &w)
{
    // Same order as the key table: the index found for a key picks the slot in `f`, which is read
    // back by these names.
    enum { Income, TestIncome, CustomIncome, Expense, NetProfit, Count };
    static thread_local KeyTable<Count> keys{
        {"total_income", "total_test_income", "total_custom_income", "total_expense", "net_profit"}};
    std::array<Scalar, Count> f;
    // One counter per ledger, because walkLedger sets its own to 0: sharing one would lose the
    // count of the ledger walked first.
    int skippedIncomes = 0;
    int skippedExpenses = 0;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) {
        if (key == "incomes")
            return walkLedger<IncomeModel>(v, model.incomes, skippedIncomes, w, &readIncome);
        if (key == "expenses")
            return walkLedger<ExpenseModel>(v, model.expenses, skippedExpenses, w, &readExpense);
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;
    model.totals.income = Money::ofRupees(looseNumber(f[Income]));
    model.totals.testIncome = Money::ofRupees(looseNumber(f[TestIncome]));
    model.totals.customIncome = Money::ofRupees(looseNumber(f[CustomIncome]));
    model.totals.expense = Money::ofRupees(looseNumber(f[Expense]));
    model.totals.netProfit = Money::ofSignedRupees(looseNumber(f[NetProfit]));
    model.skippedRows = skippedIncomes + skippedExpenses;
    return true;
}

QUILLON_WALK_END
