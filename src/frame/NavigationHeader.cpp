/*
 * Builds the header band of a navigation list and returns its parts as plain pointers, which the
 * caller keeps to fill in later. The name and role labels start empty and the avatar unpainted, so
 * the texts and the avatar have to be set after building. Both of these calls can be repeated
 * whenever the user or the branding changes. Avatar painting draws into a fresh pixmap each time,
 * so nothing of the former picture remains.
 */
#include "frame/NavigationHeader.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/DynamicAppLogo.h"
#include "widgets/ElidedLabel.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The parts are children of the frame and go when it goes, so a copy of the returned struct owns
// nothing and must not be used after that.
NavigationHeader NavigationHeader::build(const QString &prefix, int topMargin, int avatarSize, QWidget *parent)
{
    NavigationHeader parts;
    auto *header = new QFrame(parent);
    parts.frame = header;
    header->setObjectName(prefix + QStringLiteral("Header"));
    AppStyle::setStyleProperty(header, "surface", QStringLiteral("navigationHeader"));
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(18, topMargin, 18, 20);
    column->setSpacing(16);

    auto *brandRow = new QHBoxLayout();
    brandRow->setSpacing(10);
    parts.logo = new DynamicAppLogo(28, 8, AppTheme::surface, std::nullopt, QMargins(2, 2, 2, 2), header);
    parts.logo->setAccessibleName(QCoreApplication::translate("NavigationHeader", "Application logo"));
    brandRow->addWidget(parts.logo);
    parts.appName = new ElidedLabel(QString(), header);
    parts.appName->setObjectName(prefix + QStringLiteral("AppName"));
    parts.appName->setFont(AppTheme::font(17, QFont::Bold));
    parts.appName->setColor(AppTheme::onAccent);
    brandRow->addWidget(parts.appName, 1);
    column->addLayout(brandRow);

    auto *userRow = new QHBoxLayout();
    userRow->setSpacing(12);
    parts.avatar = new QLabel(header);
    parts.avatar->setObjectName(prefix + QStringLiteral("Avatar"));
    parts.avatar->setAccessibleName(QCoreApplication::translate("NavigationHeader", "Profile photo"));
    parts.avatar->setFixedSize(avatarSize, avatarSize);
    userRow->addWidget(parts.avatar);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    parts.userName = new ElidedLabel(QString(), header);
    parts.userName->setObjectName(prefix + QStringLiteral("UserName"));
    parts.userName->setFont(AppTheme::font(15, QFont::DemiBold));
    parts.userName->setColor(AppTheme::onAccent);
    texts->addWidget(parts.userName);
    parts.role = new ElidedLabel(QString(), header);
    parts.role->setObjectName(prefix + QStringLiteral("UserRole"));
    parts.role->setFont(AppTheme::font(12.5, QFont::Normal));
    parts.role->setColor(AppTheme::surface);
    texts->addWidget(parts.role);
    userRow->addLayout(texts, 1);
    column->addLayout(userRow);
    return parts;
}

void NavigationHeader::setTexts(const QString &applicationName, const QString &user, const QString &roleLine) const
{
    appName->setText(applicationName.isEmpty() ? QStringLiteral("Quillon Suite") : applicationName);
    userName->setText(user);
    role->setText(roleLine);
}

void NavigationHeader::paintAvatar(const QPixmap &photo, const std::function<void(QPainter &)> &standIn) const
{
    const int side = avatar->width();
    const qreal ratio = avatar->devicePixelRatioF();
    // The canvas is sized in device pixels but painted in logical ones: a side of 52 at a ratio of
    // 2 gives 104 pixels, while the painter and `standIn` still work in 0 to 52.
    QPixmap canvas(QSize(side, side) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, side, side));
    // Filled before the photo is drawn, so the disc shows through a photo's transparent parts.
    p.fillPath(circle, AppTheme::onAccentHalo);
    if (!photo.isNull()) {
        p.setClipPath(circle);
        p.drawPixmap(QRect(0, 0, side, side), photo.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    } else if (standIn) {
        standIn(p);
    }
    // The painter has to let go of the canvas before the label takes it.
    p.end();
    avatar->setPixmap(canvas);
}
