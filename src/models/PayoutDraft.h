#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>

// A doctor's commission payout as it is sent: the mode, the fixed remarks and the amount to
// the paisa. An amount not known is never sent: the body then carries none.
struct PayoutDraft {
    QString mode;
    Money amount;

    static inline const QString kRemarks = QStringLiteral("Commission payout settled through the Quillon mobile app.");

    QJsonObject toBody() const;
};
