#include "services/ImageUpload.h"

#include <QFile>

QString ImageUpload::mimeTypeOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("image/png");
    if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    return {};
}

ImageUpload ImageUpload::fromBytes(const QByteArray &bytes)
{
    ImageUpload upload;
    if (bytes.size() > maxBytes) {
        upload.error = QStringLiteral("The picture is larger than 2 MB. Choose a smaller one.");
        return upload;
    }
    const QString type = mimeTypeOf(bytes);
    if (type.isEmpty()) {
        upload.error = QStringLiteral("The picture must be a JPG, PNG or WEBP file.");
        return upload;
    }
    upload.dataUrl = QStringLiteral("data:") + type + QStringLiteral(";base64,") + QString::fromLatin1(bytes.toBase64());
    return upload;
}

ImageUpload ImageUpload::fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ImageUpload upload;
        upload.error = QStringLiteral("The picture could not be read: ") + file.errorString();
        return upload;
    }
    // Reading past the limit only to refuse it would cost a large file's whole read.
    if (file.size() > maxBytes) {
        ImageUpload upload;
        upload.error = QStringLiteral("The picture is larger than 2 MB. Choose a smaller one.");
        return upload;
    }
    return fromBytes(file.read(maxBytes + 1));
}
