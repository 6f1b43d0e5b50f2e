#pragma once
#include <QString>

// Words for the keys the server stores ("cash", "upi", "lab_admin"), as a desk reads them.
namespace KeyText {

// "lab_admin" and "LAB-ADMIN" read "Lab Admin".
QString titleCase(const QString &key);

// "upi" reads "UPI", "bank_transfer" "Bank Transfer", "check" "Cheque"; a mode this list
// does not know is shown title-cased, and an empty one stays empty.
QString paymentMode(const QString &key);

// "ADMIN" reads "Admin", "lab_technician" "Lab Technician".
QString role(const QString &key);

} // namespace KeyText
