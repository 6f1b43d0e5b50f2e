#include "widgets/AppStyle.h"

#include "config/AppTheme.h"
#include "widgets/AfterFirstPaint.h"
#include "widgets/DropDownAccessible.h"
#include "widgets/Icons.h"
#include "widgets/ScrollAreaAccessible.h"
#include "widgets/WrapLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleFactory>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

bool wholeSheetWaits = false;

// A rule of the style sheet that gives an input its text colour also gives its hints that
// colour at half strength, over the hint colour of the palette: on white that reads at
// about 3:1. Each time the sheet sets an input's palette, the hints take the palette's
// own colour again.
class PlaceholderInk : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::PaletteChange || !watched->isWidgetType())
            return false;
        if (!qobject_cast<QLineEdit *>(watched) && !qobject_cast<QPlainTextEdit *>(watched) && !qobject_cast<QTextEdit *>(watched))
            return false;
        auto *input = static_cast<QWidget *>(watched);
        const QColor hint = QApplication::palette().color(QPalette::Active, QPalette::PlaceholderText);
        QPalette palette = input->palette();
        bool changed = false;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (palette.color(group, QPalette::PlaceholderText) != hint) {
                palette.setColor(group, QPalette::PlaceholderText, hint);
                changed = true;
            }
        }
        if (changed)
            input->setPalette(palette);
        return false;
    }
};

} // namespace

void AppStyle::apply(QApplication &app, Sheet sheet)
{
    Icons::ensureResources();
    // One style on every platform, so the style sheet meets the same base everywhere.
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    AppTheme::installFonts();
    static bool remainingAsked = false;
    if (!std::exchange(remainingAsked, true))
        afterFirstPaint(nullptr, [] { AppTheme::installRemainingFonts(); });
    const AppTheme::Theme theme = AppTheme::lightTheme(sheet == Sheet::signIn ? AppTheme::Sheets::signInOnly : AppTheme::Sheets::both);
    QApplication::setPalette(theme.palette);
    static QPointer<PlaceholderInk> placeholders;
    if (!placeholders) {
        placeholders = new PlaceholderInk(&app);
        app.installEventFilter(placeholders);
    }
    QApplication::setFont(theme.font);
    wholeSheetWaits = sheet == Sheet::signIn;
    app.setStyleSheet(wholeSheetWaits ? theme.signInSheet : theme.styleSheet);
    // Every drop-down is heard by its label, whichever page builds the first one.
    DropDownAccessible::install();
    // A screen reader's walk survives the scroll bars coming and going under it.
    ScrollAreaAccessible::install();
}

void AppStyle::completeSheet()
{
    if (!std::exchange(wholeSheetWaits, false))
        return;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(AppTheme::lightTheme().styleSheet);
}

void AppStyle::setTextRole(QLabel *label, AppTheme::TextRole role)
{
    label->setFont(AppTheme::textRoleFont(role));
    setStyleProperty(label, "textRole", AppTheme::textRoleName(role));
}

void AppStyle::setTextRole(QLabel *label, AppTheme::TextRole role, qreal pixelSize, QFont::Weight weight)
{
    label->setFont(AppTheme::font(pixelSize, weight));
    setStyleProperty(label, "textRole", AppTheme::textRoleName(role));
}

void AppStyle::setStyleProperty(QWidget *widget, const char *name, const QVariant &value, Polish polish)
{
    if (widget->property(name) == value && polish == Polish::onChange)
        return;
    widget->setProperty(name, value);
    if (widget->testAttribute(Qt::WA_WState_Polished)) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
}

void AppStyle::setRoundButton(QAbstractButton *button, int side)
{
    button->setFixedSize(side, side);
    setStyleProperty(button, "side", QString::number(side));
    setStyleProperty(button, "variant", QStringLiteral("round"));
}

QLabel *AppStyle::label(const QString &text, AppTheme::TextRole role, QWidget *parent, const LabelLook &look)
{
    auto *label = new WrapLabel(text, parent);
    if (!look.m_name.isEmpty())
        label->setObjectName(look.m_name);
    label->setWordWrap(look.m_wrap);
    if (look.m_size > 0)
        setTextRole(label, role, look.m_size, look.m_weight);
    else
        setTextRole(label, role);
    return label;
}

QFrame *AppStyle::rule(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    setStyleProperty(line, "surface", QStringLiteral("rule"));
    return line;
}
