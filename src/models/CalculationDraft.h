#pragma once
#include "models/CalculationModel.h"
#include "models/FormulaToken.h"
#include "models/TestModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the formula builder holds, and the body a save sends.
struct CalculationDraft {
    std::optional<RecordId> id;   // the formula an edit changes; none for a new one
    QString name;
    std::optional<RecordId> targetId;
    // None: the formula applies to the whole catalogue.
    std::optional<RecordId> profileId;
    QList<FormulaToken> tokens;

    // The first test is the target; the strip is empty.
    static CalculationDraft forAdd(const QList<TestModel> &tests);
    // The stored formula read back into tokens; nothing, with the reason in `refusal`, when
    // an item cannot be read (editing would lose it) or the formula has no id (an edit could
    // not name it, and it is never sent as a new one).
    static std::optional<CalculationDraft> forEdit(const CalculationModel &calculation, const QList<TestModel> &tests,
                                                   QString *refusal = nullptr);

    bool editing() const { return id.has_value(); }
    std::optional<QString> problem() const;
    QJsonObject toBody() const;

    static inline const QString kIncomplete = QStringLiteral("Please enter Formula Name and build a formula expression");
};
