#pragma once
#include "models/InvoiceModel.h"
#include "models/InvoicePaymentModel.h"
#include "models/RecordRead.h"

// Parts of an invoice written once for InvoiceModel::fromJson and
// InvoicePaymentModel::fromJson over a decoded object and for the invoices walk over the
// answer text (RecordRead.h says how).

// A payment against an invoice.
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

// The laboratory's letterhead, from the invoice's "lab_branding" object.
namespace InvoiceLetterheadRead {

enum Key { Name, Address, Phone, Email, Logo, HeaderText, FooterText, HeaderImage, FooterImage, Stamp, Count };

inline constexpr std::array<std::string_view, Count> kKeys{
    "name", "address", "phone", "email", "logo", "header_text", "footer_text", "report_header_image",
    "report_footer_image", "signature_stamp"};

// Reads the letterhead fields into an invoice that holds the defaults.
template <typename Source>
void read(Source &in, InvoiceModel &inv)
{
    using RecordRead::Order::text;
    inv.labName = text(in, Name);
    inv.labAddress = text(in, Address);
    inv.labPhone = text(in, Phone);
    inv.labEmail = text(in, Email);
    inv.logo = text(in, Logo);
    if (auto v = text(in, HeaderText))
        inv.headerText = *v;
    if (auto v = text(in, FooterText))
        inv.footerText = *v;
    inv.reportHeaderImage = text(in, HeaderImage);
    inv.reportFooterImage = text(in, FooterImage);
    inv.signatureStamp = text(in, Stamp);
}

} // namespace InvoiceLetterheadRead
