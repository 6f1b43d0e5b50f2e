/*
 * Makes a ready-to-use close button from a given look and runs the caller's callback on each
 * click.
 */
#include "widgets/CloseBox.h"

#include "widgets/Icons.h"

#include <QToolButton>

QToolButton *CloseBox::make(QWidget *parent, const QString &objectName, const Look &look, std::function<void()> close)
{
    auto *box = new QToolButton(parent);
    box->setObjectName(objectName);
    box->setAccessibleName(QStringLiteral("Close"));
    box->setToolTip(QStringLiteral("Close"));
    box->setProperty("skipInitialFocus", true);
    box->setCursor(Qt::PointingHandCursor);
    if (look.side > 0)
        box->setFixedSize(look.side, look.side);
    else
        box->setAutoRaise(true);
    box->setIconSize(QSize(look.iconSide, look.iconSide));
    box->setIcon(Icons::icon(QStringLiteral("close"), look.ink));
    // The box is also the connection's context, so the callback is held by the connection and goes
    // when the box is destroyed.
    QObject::connect(box, &QToolButton::clicked, box, std::move(close));
    return box;
}
