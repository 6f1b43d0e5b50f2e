#pragma once
#include <QByteArray>
#include <QString>

// A picture the user picked, ready to travel inside a JSON request as a data address.
// Its type comes from its own bytes (JPEG, PNG or WEBP), never from the file's name, and
// a picture above the stated limit is refused before anything is sent.
struct ImageUpload {
    static constexpr qint64 maxBytes = 2 * 1024 * 1024;

    QString dataUrl; // "data:image/png;base64,…" when the picture can be sent
    QString error;   // why it cannot, otherwise

    bool ok() const { return error.isEmpty(); }

    static ImageUpload fromFile(const QString &path);
    static ImageUpload fromBytes(const QByteArray &bytes);
    // "image/jpeg", "image/png", "image/webp", or empty for anything else.
    static QString mimeTypeOf(const QByteArray &bytes);
};
