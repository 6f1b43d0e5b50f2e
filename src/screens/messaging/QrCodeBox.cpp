/*
 * Shows one of three stacked pages for a QR code: spinner, text or picture. setState() takes in
 * the owner's request state and address, and starts a decode or a fetch only when the address has
 * changed. Both ways end in m_urlFace, the outcome for the current address, and refreshFace()
 * weighs that against the loading flags to pick the face shown. A fetch reports later through the
 * handler connected in the constructor.
 */
#include "screens/messaging/QrCodeBox.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/Icons.h"
#include "widgets/RemotePhoto.h"
#include "widgets/WrapLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// Fits the picture whole into a transparent square with rounded corners. `size` is in logical
// pixels, `ratio` is the screen's scale. With size 200 and ratio 2 the square has 400 by 400 real
// pixels; a source of 300 by 150 is scaled to 400 by 200, which is 200 by 100 logical, and is
// drawn at (0, 50).
QPixmap rounded(const QPixmap &source, int size, qreal ratio)
{
    QPixmap out(QSize(size, size) * ratio);
    // Set before the painter opens, so that everything painted below is measured in logical
    // pixels.
    out.setDevicePixelRatio(ratio);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, size, size), 12, 12);
    painter.setClipPath(clip);
    const QPixmap fitted = source.scaled(QSize(size, size) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QSizeF logical = QSizeF(fitted.size()) / ratio;
    painter.drawPixmap(QRectF(QPointF((size - logical.width()) / 2, (size - logical.height()) / 2), logical), fitted,
                       QRectF(fitted.rect()));
    return out;
}
} // namespace

// The pages are added in the order spinner, text, picture, and setFace() relies on these indexes
// 0, 1 and 2.
QrCodeBox::QrCodeBox(int boxSize, int imageSize, const QString &emptyText, QWidget *parent)
    : QWidget(parent), m_imageSize(imageSize), m_fetch(new RemotePhoto(this))
{
    setObjectName(QStringLiteral("qrCodeBox"));
    setFixedSize(boxSize, boxSize);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);

    auto *spinnerPage = new QWidget(m_stack);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    m_spinner = new BusySpinner(32, 3, AppTheme::whatsApp, spinnerPage);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(spinnerPage);

    m_empty = new WrapLabel(emptyText, m_stack);
    m_empty->setObjectName(QStringLiteral("qrEmptyText"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    AppStyle::setTextRole(m_empty, AppTheme::TextRole::caption, 13);
    m_stack->addWidget(m_empty);

    m_image = new QLabel(m_stack);
    m_image->setObjectName(QStringLiteral("qrImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_image->setAccessibleName(tr("QR code to scan"));
    m_stack->addWidget(m_image);

    connect(m_fetch, &RemotePhoto::finished, this, [this](const QPixmap &photo) {
        // A result that comes when none is awaited is dropped, for instance after the address has
        // changed to a data address.
        if (!m_fetching)
            return;
        m_fetching = false;
        if (photo.isNull())
            m_image->setPixmap(Icons::pixmap(QStringLiteral("error"), AppTheme::muted, 48, devicePixelRatioF()));
        else
            m_image->setPixmap(rounded(photo, m_imageSize, devicePixelRatioF()));
        m_urlFace = photo.isNull() ? Face::broken : Face::image;
        refreshFace();
    });
    // Without this the stack would start on its first page, the spinner.
    setFace(Face::empty);
}

QPixmap QrCodeBox::decodeDataUrl(const QString &url)
{
    // Base64 text holds no comma, so the last one ends the header: "data:image/png;base64,AAAA"
    // leaves "AAAA". With no comma at all the picture stays null.
    const qsizetype comma = url.lastIndexOf(QLatin1Char(','));
    QPixmap picture;
    if (comma >= 0)
        picture.loadFromData(QByteArray::fromBase64(url.mid(comma + 1).toLatin1()));
    return picture;
}

// While `loading` is true the address is ignored and the earlier one kept, so the same address
// given afterwards brings its picture back without a new fetch. No address means the text page.
void QrCodeBox::setState(bool loading, const std::optional<QString> &qrUrl)
{
    m_requestLoading = loading;
    if (!loading && qrUrl != m_shownUrl) {
        m_shownUrl = qrUrl;
        m_fetch->cancel();
        m_fetching = false;
        if (qrUrl && qrUrl->startsWith(QLatin1String("data:image"))) {
            const QPixmap picture = decodeDataUrl(*qrUrl);
            if (picture.isNull())
                m_image->setPixmap(Icons::pixmap(QStringLiteral("error"), AppTheme::muted, 48, devicePixelRatioF()));
            else
                m_image->setPixmap(rounded(picture, m_imageSize, devicePixelRatioF()));
            m_urlFace = picture.isNull() ? Face::broken : Face::image;
        } else if (qrUrl) {
            // Set before fetch(), because the handler drops a result that arrives while the flag
            // is off.
            m_fetching = true;
            m_fetch->fetch(QUrl(*qrUrl));
        }
    }
    refreshFace();
}

// A running request or fetch comes first, then a missing address, and only then the outcome in
// m_urlFace, which may still belong to an earlier address in the first two cases.
void QrCodeBox::refreshFace()
{
    if (m_requestLoading || (m_shownUrl && m_fetching))
        setFace(Face::loading);
    else if (!m_shownUrl)
        setFace(Face::empty);
    else
        setFace(m_urlFace);
}

void QrCodeBox::setFace(Face face)
{
    m_face = face;
    switch (face) {
    case Face::loading:
        m_stack->setCurrentIndex(0);
        break;
    case Face::empty:
        m_stack->setCurrentIndex(1);
        break;
    // Both use the picture page, since the broken mark is a pixmap in the same label; face() still
    // tells them apart.
    case Face::image:
    case Face::broken:
        m_stack->setCurrentIndex(2);
        break;
    }
}
