/*
 * Turns the bytes of a chosen picture into a base64 data address, or into an error text for the
 * user. One table drives it: the type check, the list of file endings and the wording of the
 * refusal all read the same rows, so a new format is one more row with its byte test. Loading from
 * a file only adds the reading errors and an early size check, then hands the bytes to the
 * in-memory path.
 */
#include "services/ImageUpload.h"

#include <QFile>

namespace {

// One picture type: its name in messages, its data address type, its file endings, what
// it may be used for, and how its bytes begin.
struct UploadFormat {
    const char *name;
    const char *mime;
    const char *extensions; // blank-separated
    bool forPicture;
    bool forIcon;
    bool (*matches)(const QByteArray &bytes);
};

bool isJpeg(const QByteArray &bytes) { return bytes.startsWith("\xFF\xD8\xFF"); }
bool isPng(const QByteArray &bytes) { return bytes.startsWith("\x89PNG\r\n\x1A\n"); }
// Bytes 4 to 7 hold the RIFF chunk's length, which varies, so they are skipped.
bool isWebp(const QByteArray &bytes) { return bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP"; }
// An icon directory: two zero bytes, the type 1 (icon, not cursor) and at least one image.
bool isIco(const QByteArray &bytes)
{
    // The explicit length 4 matters: taken as a plain C string, this literal would end at its
    // first zero byte and match anything. Bytes 4 and 5 are the image count.
    return bytes.size() >= 6 && bytes.startsWith(QByteArray("\x00\x00\x01\x00", 4)) && (bytes.at(4) != 0 || bytes.at(5) != 0);
}

constexpr UploadFormat uploadFormats[] = {
    {"JPG", "image/jpeg", "jpg jpeg", true, false, isJpeg},
    {"PNG", "image/png", "png", true, true, isPng},
    {"WEBP", "image/webp", "webp", true, false, isWebp},
    {"ICO", "image/x-icon", "ico", false, true, isIco},
};

bool usableFor(const UploadFormat &format, ImageUpload::Use use)
{
    return use == ImageUpload::Use::icon ? format.forIcon : format.forPicture;
}

// "JPG, PNG or WEBP".
QString namesFor(ImageUpload::Use use)
{
    QStringList names;
    for (const UploadFormat &format : uploadFormats)
        if (usableFor(format, use))
            names << QString::fromLatin1(format.name);
    // Needs at least one usable format, as takeLast fails on an empty list. For an icon, PNG and
    // ICO give "PNG or ICO".
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

QString tooLargeText() { return QStringLiteral("The picture is larger than 2 MB. Choose a smaller one."); }

} // namespace

QString ImageUpload::mimeTypeOf(const QByteArray &bytes)
{
    for (const UploadFormat &format : uploadFormats)
        if (format.matches(bytes))
            return QString::fromLatin1(format.mime);
    return {};
}

QStringList ImageUpload::extensions(Use use)
{
    QStringList endings;
    // A row may add several endings: "jpg jpeg" becomes two entries.
    for (const UploadFormat &format : uploadFormats)
        if (usableFor(format, use))
            endings << QString::fromLatin1(format.extensions).split(QLatin1Char(' '));
    return endings;
}

ImageUpload ImageUpload::fromBytes(const QByteArray &bytes, Use use)
{
    ImageUpload upload;
    if (bytes.size() > maxBytes) {
        upload.error = tooLargeText();
        return upload;
    }
    for (const UploadFormat &format : uploadFormats) {
        if (usableFor(format, use) && format.matches(bytes)) {
            upload.dataUrl = QStringLiteral("data:") + QString::fromLatin1(format.mime) + QStringLiteral(";base64,")
                             + QString::fromLatin1(bytes.toBase64());
            return upload;
        }
    }
    // Empty input ends here too, since it matches no format.
    upload.error = QStringLiteral("The picture must be a %1 file.").arg(namesFor(use));
    return upload;
}

ImageUpload ImageUpload::fromFile(const QString &path, Use use)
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
        upload.error = tooLargeText();
        return upload;
    }
    // The extra byte lets fromBytes still refuse a file that grew after the size check.
    return fromBytes(file.read(maxBytes + 1), use);
}
