#include "models/ReportResultsDraft.h"

QJsonObject ReportResultsDraft::toBody() const
{
    QJsonObject entered;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entered.insert(QString::number(it.key()), it.value());
    return QJsonObject{{QStringLiteral("results"), entered}};
}
