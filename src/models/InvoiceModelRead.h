#pragma once
#include "models/InvoicePaymentModel.h"
#include "models/RecordRead.h"

// A payment against an invoice, written once for InvoicePaymentModel::fromJson over a
// decoded object and for the invoices walk over the answer text (RecordRead.h says how).
namespace InvoicePaymentRead {

enum Key { Amount, PaymentMode, CreatedAt, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"amount", "payment_mode", "created_at"};

// Reads into a default InvoicePaymentModel.
template <typename Source>
void read(Source &in, InvoicePaymentModel &payment)
{
    payment.amount = RecordRead::Order::knownAmount(in, Amount).value_or(0.0);
    if (auto mode = RecordRead::Order::text(in, PaymentMode))
        payment.paymentMode = *mode;
    payment.createdAt = RecordRead::Order::dateTime(in, CreatedAt);
}

} // namespace InvoicePaymentRead
