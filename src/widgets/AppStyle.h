#pragma once

#include "config/AppTheme.h"

class QAbstractButton;
class QApplication;
class QFrame;
class QLabel;
class QVariant;
class QWidget;

// How AppStyle::label makes a label beyond its role: the role's own font unless a pixel
// size is given (the role's colour kept at that size and weight), words wrapped or one line,
// an object name. LabelLook(12, QFont::Bold).wrapping().named(QStringLiteral("x")).
class LabelLook {
public:
    LabelLook(qreal pixelSize = 0, QFont::Weight weight = QFont::Normal) : m_size(pixelSize), m_weight(weight) {}
    LabelLook wrapping() const
    {
        LabelLook look(*this);
        look.m_wrap = true;
        return look;
    }
    LabelLook named(const QString &objectName) const
    {
        LabelLook look(*this);
        look.m_name = objectName;
        return look;
    }

private:
    friend class AppStyle;
    qreal m_size;
    QFont::Weight m_weight;
    bool m_wrap = false;
    QString m_name;
};

// Puts the theme in force for the whole application: resources, typeface, style, palette
// and style sheet. Called once, before the first window is built.
class AppStyle {
public:
    AppStyle() = delete;
    // Which rules of the application style sheet apply() puts in force: all of them, or,
    // for a start at the sign-in screen, only those its screen and what it opens select
    // (the window is drawn sooner and the rest is never parsed unless someone signs in).
    enum class Sheet { whole, signIn };
    static void apply(QApplication &app, Sheet sheet = Sheet::whole);
    // Puts the whole sheet in force once, if apply() put only the sign-in rules; called
    // before any other page is built.
    static void completeSheet();

    // Gives a label a text role: the role's font, and the "textRole" property that the
    // application style sheet colours. The second form keeps the role's colour at another
    // size or weight.
    static void setTextRole(QLabel *label, AppTheme::TextRole role);
    static void setTextRole(QLabel *label, AppTheme::TextRole role, qreal pixelSize, QFont::Weight weight = QFont::Normal);
    // A new label with its text in a text role, as pages build their texts.
    static QLabel *label(const QString &text, AppTheme::TextRole role, QWidget *parent = nullptr, const LabelLook &look = {});
    // A one-pixel line across a card, a form or a dialog, in the colour the sheet gives rules.
    static QFrame *rule(QWidget *parent);

    // Sets a dynamic property the style sheet selects on (variant, surface, tone …). A
    // widget already polished is polished again, as a style sheet reads properties only then.
    // With Polish::always the widget is polished again even when the value is unchanged, to
    // put the sheet's rules over a font or other properties set just before.
    enum class Polish { onChange, always };
    static void setStyleProperty(QWidget *widget, const char *name, const QVariant &value, Polish polish = Polish::onChange);

    // Makes `button` a round icon button `side` pixels across. A style sheet drops a corner
    // radius of more than half a side and draws the corners square, so the sheet rounds
    // each side it knows (roundSides) by half of it; any other side is only rounded.
    static constexpr int roundSides[] = {36, 44, 46};
    static void setRoundButton(QAbstractButton *button, int side);
};
