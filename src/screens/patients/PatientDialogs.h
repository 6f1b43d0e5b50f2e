#pragma once
#include "models/PatientItem.h"

class ModalOverlay;
class QWidget;

// The read-only dialogs of one patient in the directory.
namespace PatientDialogs {

// "Patient Information & Summary": registration, age and gender, phone, visits, blood
// group and address.
ModalOverlay *openSummary(QWidget *page, const PatientItem &patient);
// "Test History": the visit count and the medical notes; "New Test Booking" closes it and
// switches the frame to the booking wizard.
ModalOverlay *openHistory(QWidget *page, const PatientItem &patient);

} // namespace PatientDialogs
