#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// One age- and gender-wise reference-range rule of a test.
struct AgeWiseRangeModel {
    QString gender = QStringLiteral("Both");   // "Male", "Female" or "Both" as the editor writes them
    double ageFrom = 0;
    QString fromUnit = QStringLiteral("Year"); // "Year", "Month" or "Day"
    double ageTo = 100;
    QString toUnit = QStringLiteral("Year");
    QString normalRange;
    std::optional<QString> min;
    std::optional<QString> max;

    // nullopt when a text field holds another JSON kind.
    static std::optional<AgeWiseRangeModel> fromJson(const QJsonObject &json);
    // What the test editor sends back; an absent min or max goes out as "".
    QJsonObject toJson() const;

    bool operator==(const AgeWiseRangeModel &) const = default;
};
