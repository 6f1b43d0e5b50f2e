#include "widgets/AppStyle.h"

#include "config/AppTheme.h"
#include "widgets/Icons.h"

#include <QApplication>
#include <QStyleFactory>

void AppStyle::apply(QApplication &app)
{
    Icons::ensureResources();
    // One style on every platform, so the style sheet meets the same base everywhere.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    AppTheme::installFonts();
    const AppTheme::Theme theme = AppTheme::lightTheme();
    QApplication::setPalette(theme.palette);
    QApplication::setFont(theme.font);
    app.setStyleSheet(theme.styleSheet);
}
