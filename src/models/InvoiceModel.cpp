/*
 * Answers paid and partial separately: a partial status with a known due of 0 makes both true.
 */
#include "models/InvoiceModel.h"

bool InvoiceModel::isPaid() const
{
    return dueAmount.known() && (status == PaymentStatus::paid || !dueAmount.isPositive());
}

bool InvoiceModel::isPartial() const { return status == PaymentStatus::partial; }
