#pragma once
#include "models/ExpenseModel.h"
#include "models/IncomeModel.h"
#include "models/RecordRead.h"

// The fields of the ledgers' rows, written once for IncomeModel::fromJson and
// ExpenseModel::fromJson over a decoded object and for the financials walk over the answer
// text (RecordRead.h says how). Every field is read leniently: numbers may come as text,
// and a missing value keeps the default.
namespace IncomeRead {

enum Key { Id, Type, Category, Amount, Date, Description, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"id", "type", "category", "amount", "date", "description"};

// Reads into a default IncomeModel.
template <typename Source>
void read(Source &in, IncomeModel &income)
{
    income.id = RecordRead::Lenient::integer(in, Id, 0);
    income.type = RecordRead::Lenient::text(in, Type, income.type);
    income.category = RecordRead::Lenient::text(in, Category, income.category);
    income.amount = Money::ofRupees(in.decimal(Amount));
    income.date = in.time(Date);
    income.description = RecordRead::Lenient::optionalText(in, Description);
}

} // namespace IncomeRead

namespace ExpenseRead {

enum Key { Id, Category, Amount, Date, Description, PaymentMode, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"id", "category", "amount", "date", "description", "payment_mode"};

// Reads into a default ExpenseModel.
template <typename Source>
void read(Source &in, ExpenseModel &expense)
{
    expense.id = RecordRead::Lenient::integer(in, Id, 0);
    expense.category = RecordRead::Lenient::text(in, Category, expense.category);
    expense.amount = Money::ofRupees(in.decimal(Amount));
    expense.date = in.time(Date);
    expense.description = RecordRead::Lenient::optionalText(in, Description);
    expense.paymentMode = RecordRead::Lenient::optionalText(in, PaymentMode);
}

} // namespace ExpenseRead
