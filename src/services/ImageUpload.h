#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// A picture the user picked, ready to travel inside a JSON request as a data address.
// Its type comes from its own bytes, never from the file's name, and a picture above the
// stated limit is refused before anything is sent.
struct ImageUpload {
    static constexpr qint64 maxBytes = 2 * 1024 * 1024;

    // What the picture is for. A photo, logo, banner or stamp may be a JPG, PNG or WEBP
    // file; an icon (the laboratory's favicon) a PNG or ICO file. The file dialog offers
    // the same types the check accepts: both read them from one list.
    enum class Use { picture, icon };

    QString dataUrl; // "data:image/png;base64,…" when the picture can be sent
    QString error;   // why it cannot, otherwise

    bool ok() const { return error.isEmpty(); }

    static ImageUpload fromFile(const QString &path, Use use = Use::picture);
    static ImageUpload fromBytes(const QByteArray &bytes, Use use = Use::picture);
    // "image/jpeg", "image/png", "image/webp", "image/x-icon", or empty for anything else.
    static QString mimeTypeOf(const QByteArray &bytes);
    // The file endings, without dots, of the types accepted for `use`.
    static QStringList extensions(Use use);
};
