#pragma once
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

// The vendored rounded icon set (resources/icons/<name>.svg), drawn in any colour at any
// size and pixel ratio.
class Icons {
public:
    Icons() = delete;

    // The resources live in a static library; registering them here spares every caller
    // from knowing that. Safe to call more than once.
    static void ensureResources();

    static bool exists(const QString &name);
    // Disabled states are drawn at reduced opacity.
    static QIcon icon(const QString &name, const QColor &color);
    static QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio = 1.0);
    // A full-colour picture from the resources (":/images/<name>.svg"), drawn only when a
    // size is first asked for: a window icon made this way costs the first frame nothing.
    static QIcon picture(const QString &resourcePath);
    // A square label of `size` showing the icon over a clear ground, drawn for the
    // parent's pixel ratio.
    static QLabel *label(const QString &name, const QColor &color, int size, QWidget *parent);
    // The same label with its icon drawn when the label is first shown, for the pixel
    // ratio it is shown at: for notices that most windows never show, so that building
    // them costs the first frame no drawing.
    static QLabel *labelDrawnWhenShown(const QString &name, const QColor &color, int size, QWidget *parent);
};
