#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// One sample collected for a booking.
struct BookingSampleModel {
    QString barcode;
    // Empty when the server named no type: shown "---", never a made-up "Sample".
    QString sampleTypeName;

    // nullopt when the sample type is an object whose "name" is not text.
    static std::optional<BookingSampleModel> fromJson(const QJsonObject &json);

    bool operator==(const BookingSampleModel &) const = default;
};
