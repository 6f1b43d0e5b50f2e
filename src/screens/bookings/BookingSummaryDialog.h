#pragma once
#include "models/BookingModel.h"

#include <functional>

class ModalOverlay;
class QWidget;

// "Booking & Invoice Summary": one booking at a glance (patient, doctor, billing, tests,
// sample barcodes) with the way to its documents, payment and dispatch. It changes
// nothing itself: each button runs the page's action with the booking (the report, the
// invoice and the payment close the summary first; WhatsApp and e-mail keep it open under
// them).
namespace BookingSummaryDialog {

struct Actions {
    using Run = std::function<void(const BookingModel &booking)>;
    Run report, invoice, payment, whatsapp, email;
};

ModalOverlay *open(QWidget *context, const BookingModel &booking, Actions actions);

} // namespace BookingSummaryDialog
