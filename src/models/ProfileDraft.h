#pragma once
#include "models/DepartmentModel.h"
#include "models/RecordId.h"
#include "models/TestPackageModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the add and edit forms of a test profile hold, and the body a save sends.
struct ProfileDraft {
    std::optional<RecordId> id;         // the profile an edit changes; none for a new one
    QString name;
    QString priceText;
    QString offerText;
    std::optional<RecordId> masterId;
    // Editing sends the profile's tests back unchanged; when one of them has no id they
    // are not sent at all, since a list without it would take that test out.
    std::optional<QList<RecordId>> testIds;

    // The first test master with an id is chosen; all texts are empty.
    static ProfileDraft forAdd(const QList<DepartmentModel> &masters);
    // The profile's values. Its master is the one of that name, else its own master as the
    // server filed it (shown even when the loaded masters do not hold it), else none; a
    // master without an id is none. None for a profile the server listed without an id:
    // an edit could not name it, and it is never sent as a new profile.
    static std::optional<ProfileDraft> forEdit(const TestPackageModel &profile, const QList<DepartmentModel> &masters);

    bool editing() const { return id.has_value(); }

    // The first reason the draft cannot be sent, in the form's order, or nothing. A price or
    // offer that does not read as an amount is refused rather than sent as 0 or left out.
    std::optional<QString> problem() const;
    // Only when problem() is empty. Amounts are rounded to paise.
    QJsonObject toBody() const;

    // An amount typed into a price field: digits with at most one point; nothing else.
    static Money amountOfText(const QString &text);
    // 500 for a whole amount, 499.50 otherwise (0 as "0"); empty when not known.
    static QString amountText(const Money &amount);

    static inline const QString kAddIncomplete =
        QStringLiteral("Please enter Profile Name, Standard Price and Select Test Master");
    static inline const QString kNoName = QStringLiteral("Please enter Profile Name");
    static inline const QString kNoPrice = QStringLiteral("Please enter Standard Price");
};
