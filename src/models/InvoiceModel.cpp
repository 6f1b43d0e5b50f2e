#include "models/InvoiceModel.h"

bool InvoiceModel::isPaid() const
{
    return dueAmount.known() && (status == QLatin1String("paid") || !dueAmount.isPositive());
}

bool InvoiceModel::isPartial() const { return status == QLatin1String("partial"); }
