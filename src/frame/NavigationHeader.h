#pragma once
#include <QString>
#include <functional>

class DynamicAppLogo;
class ElidedLabel;
class QFrame;
class QLabel;
class QPainter;
class QPixmap;
class QWidget;

// The blue band at the top of the navigation lists (the main frame's sidebar and the
// drawer of screens with a frame of their own): the logo and the application's name, then
// the signed-in user's avatar, name and role. The owner paints the avatar.
struct NavigationHeader {
    QFrame *frame = nullptr;
    DynamicAppLogo *logo = nullptr;
    ElidedLabel *appName = nullptr;
    QLabel *avatar = nullptr;
    ElidedLabel *userName = nullptr;
    ElidedLabel *role = nullptr;

    // The parts are named `prefix` + "Header", "AppName", "Avatar", "UserName" and
    // "UserRole"; the band starts `topMargin` from its top.
    static NavigationHeader build(const QString &prefix, int topMargin, int avatarSize, QWidget *parent);

    // An empty application name shows the suite's own.
    void setTexts(const QString &applicationName, const QString &user, const QString &roleLine) const;
    // Draws the avatar as a light disc with the photo cut round, or, when there is no
    // photo, with what `standIn` paints over the disc.
    void paintAvatar(const QPixmap &photo, const std::function<void(QPainter &)> &standIn) const;
};
