#pragma once
#include "models/BookingModel.h"

#include <functional>

class ModalOverlay;
class QWidget;

// "Booking & Invoice Summary": one booking at a glance (patient, doctor, billing, tests,
// sample barcodes) with the way to its documents, payment and dispatch. It changes
// nothing itself: each action asks the page by its key ("report", "invoice", "payment"
// close the summary first; "whatsapp" and "email" keep it open under them).
namespace BookingSummaryDialog {

using ActionHandler = std::function<void(const QString &key, const BookingModel &booking)>;

ModalOverlay *open(QWidget *context, const BookingModel &booking, ActionHandler handler);

} // namespace BookingSummaryDialog
