/*
 * Shows a doctor's photo cropped to a circle in a fixed square label, or a drawn person icon when
 * no picture can be had. setPhoto() sorts a stored value into none, inline bytes or a web address,
 * while setPickedFile() loads a local file. Both end in showPixmap() or showPlaceholder(), a web
 * photo only when RemotePhoto reports back. Sources that need no download cancel a running one, so
 * that its late answer does not replace the newer picture.
 */
#include "screens/doctors/DoctorAvatar.h"

#include "config/AppTheme.h"
#include "models/DoctorRules.h"
#include "widgets/Icons.h"
#include "widgets/RemotePhoto.h"

#include <QPainter>
#include <QPainterPath>

DoctorAvatar::DoctorAvatar(int size, QWidget *parent) : QLabel(parent), m_size(size), m_remote(new RemotePhoto(this))
{
    setFixedSize(size, size);
    setAlignment(Qt::AlignCenter);
    connect(m_remote, &RemotePhoto::finished, this, [this](const QPixmap &photo) {
        if (photo.isNull())
            showPlaceholder();
        else
            showPixmap(photo);
    });
    showPlaceholder();
}

void DoctorAvatar::setPhoto(const std::optional<QString> &value)
{
    // The same stored value is not loaded twice. An empty value still goes through when m_value is
    // empty too, because setPickedFile() also empties it while a picked picture is showing.
    if (m_value == value && value)
        return;
    m_value = value;
    const DoctorRules::PhotoSource source = DoctorRules::photoSource(value);
    switch (source.kind) {
    case DoctorRules::PhotoSource::Kind::none:
        m_remote->cancel();
        showPlaceholder();
        break;
    case DoctorRules::PhotoSource::Kind::inlineImage: {
        m_remote->cancel();
        QPixmap photo;
        if (photo.loadFromData(source.bytes))
            showPixmap(photo);
        else
            showPlaceholder();
        break;
    }
    case DoctorRules::PhotoSource::Kind::web:
        // Until the download ends the icon stands here, not the photo of the doctor shown before.
        showPlaceholder();
        m_remote->fetch(source.url);
        break;
    }
}

void DoctorAvatar::setPickedFile(const QString &path)
{
    m_remote->cancel();
    m_value.reset();
    QPixmap photo(path);
    if (photo.isNull())
        showPlaceholder();
    else
        showPixmap(photo);
}

void DoctorAvatar::showPixmap(const QPixmap &photo)
{
    const qreal ratio = devicePixelRatioF();
    QPixmap round(QSize(m_size, m_size) * ratio);
    round.setDevicePixelRatio(ratio);
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, m_size, m_size));
    p.setClipPath(circle);
    // The photo is scaled to cover the square and its middle is cut out. At size 48 and ratio 2
    // the square is 96 pixels: a 200 by 100 photo becomes 192 by 96, and the cut starts 48 pixels
    // from its left edge.
    const QPixmap scaled = photo.scaled(QSize(m_size, m_size) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawPixmap(QRectF(0, 0, m_size, m_size), scaled,
                 QRectF((scaled.width() - m_size * ratio) / 2, (scaled.height() - m_size * ratio) / 2, m_size * ratio, m_size * ratio));
    p.end();
    setPixmap(round);
}

void DoctorAvatar::showPlaceholder()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap round(QSize(m_size, m_size) * ratio);
    round.setDevicePixelRatio(ratio);
    round.fill(Qt::transparent);
    QPainter p(&round);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppTheme::primarySoft);
    p.drawEllipse(QRectF(0, 0, m_size, m_size));
    // Integer division rounds down: at size 48 the icon is 28 wide and starts at 10.
    const int icon = m_size * 3 / 5;
    p.drawPixmap((m_size - icon) / 2, (m_size - icon) / 2, Icons::pixmap(QStringLiteral("person"), AppTheme::primary, icon, ratio));
    p.end();
    setPixmap(round);
}
