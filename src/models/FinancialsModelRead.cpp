#include "models/RecordWalks.h"

// FinancialsModel::fromBody's data object, with IncomeModel::fromJson and
// ExpenseModel::fromJson for its rows, walked over the text.
namespace JsonWalk {

namespace {

// FieldRead::Lenient::text and optionalText: any present value in its text form.
QString lenientText(const Scalar &s, const QString &fallback, Walk &w)
{
    return s.missing() ? fallback : textOf(s, w);
}

std::optional<QString> lenientOptionalText(const Scalar &s, Walk &w)
{
    return s.missing() ? std::nullopt : std::optional<QString>(textOf(s, w));
}

// FieldRead::Lenient::integer: a JSON number only when whole, else text read as a whole
// number; anything else (flags, lists, objects) is no integer.
qint64 lenientInteger(const Scalar &s, qint64 fallback)
{
    if (s.kind == Scalar::Number)
        return strictInteger(s).value_or(fallback);
    if (s.kind == Scalar::String)
        return FieldRead::wholeOfText(qstr(s.text)).value_or(fallback);
    return fallback;
}

bool readIncome(od::object object, IncomeModel &income, Walk &w)
{
    enum { Id, Type, Category, Amount, Date, Description, Count };
    static thread_local KeyTable<Count> keys{{"id", "type", "category", "amount", "date", "description"}};
    std::array<Scalar, Count> f;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) {
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;
    income.id = lenientInteger(f[Id], 0);
    income.type = lenientText(f[Type], income.type, w);
    income.category = lenientText(f[Category], income.category, w);
    const std::optional<double> amount = looseNumber(f[Amount]);
    income.amount = amount.value_or(0);
    income.amountKnown = amount.has_value();
    income.date = optionalTimeOf(f[Date], w);
    income.description = lenientOptionalText(f[Description], w);
    return !w.undecided;
}

bool readExpense(od::object object, ExpenseModel &expense, Walk &w)
{
    enum { Id, Category, Amount, Date, Description, PaymentMode, Count };
    static thread_local KeyTable<Count> keys{{"id", "category", "amount", "date", "description", "payment_mode"}};
    std::array<Scalar, Count> f;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) {
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;
    expense.id = lenientInteger(f[Id], 0);
    expense.category = lenientText(f[Category], expense.category, w);
    const std::optional<double> amount = looseNumber(f[Amount]);
    expense.amount = amount.value_or(0);
    expense.amountKnown = amount.has_value();
    expense.date = optionalTimeOf(f[Date], w);
    expense.description = lenientOptionalText(f[Description], w);
    expense.paymentMode = lenientOptionalText(f[PaymentMode], w);
    return !w.undecided;
}

// One ledger: its object rows in order, the other elements counted in `skipped`. A ledger
// that is not a list is empty.
template <typename Row>
bool walkLedger(od::value v, QList<Row> &rows, int &skipped, Walk &w, bool (*read)(od::object, Row &, Walk &))
{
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
        return read(o, rows.emplaceBack(), w);
    }, &count);
}

} // namespace

bool readFinancialsData(od::object object, FinancialsModel &model, Walk &w)
{
    enum { Income, TestIncome, CustomIncome, Expense, NetProfit, Count };
    static thread_local KeyTable<Count> keys{
        {"total_income", "total_test_income", "total_custom_income", "total_expense", "net_profit"}};
    std::array<Scalar, Count> f;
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
    model.totals.income = looseNumber(f[Income]);
    model.totals.testIncome = looseNumber(f[TestIncome]);
    model.totals.customIncome = looseNumber(f[CustomIncome]);
    model.totals.expense = looseNumber(f[Expense]);
    model.totals.netProfit = looseNumber(f[NetProfit]);
    model.skippedRows = skippedIncomes + skippedExpenses;
    return true;
}

} // namespace JsonWalk
