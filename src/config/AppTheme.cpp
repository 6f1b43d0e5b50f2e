#include "config/AppTheme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <iterator>

Q_LOGGING_CATEGORY(lcTheme, "quillon.theme")

namespace {

const char *const fontFiles[] = {
    ":/fonts/Outfit_100Thin.ttf",     ":/fonts/Outfit_200ExtraLight.ttf", ":/fonts/Outfit_300Light.ttf",
    ":/fonts/Outfit_400Regular.ttf",  ":/fonts/Outfit_500Medium.ttf",     ":/fonts/Outfit_600SemiBold.ttf",
    ":/fonts/Outfit_700Bold.ttf",     ":/fonts/Outfit_800ExtraBold.ttf",  ":/fonts/Outfit_900Black.ttf",
};

QString styleSheetText()
{
    const auto c = [](const QColor &color) { return AppTheme::css(color); };
    QString sheet = QStringLiteral(R"(
QToolTip { color: #FFFFFF; background-color: @ink; border: none; border-radius: 6px; padding: 4px 8px; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit, QComboBox {
    background-color: #FFFFFF; color: @ink; border: 1px solid @inputBorder; border-radius: 16px;
    padding: 9px 14px; font-size: 14px; selection-background-color: @primary; selection-color: #FFFFFF;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus, QDateEdit:focus,
QTimeEdit:focus, QDateTimeEdit:focus, QComboBox:focus {
    border: 2px solid @primary; padding: 8px 13px;
}
QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled,
QDateEdit:disabled, QTimeEdit:disabled, QDateTimeEdit:disabled, QComboBox:disabled {
    background-color: @mutedGround; color: @muted;
}
QLineEdit[invalid="true"], QPlainTextEdit[invalid="true"], QComboBox[invalid="true"] { border-color: @error; }
QComboBox::drop-down { border: none; width: 30px; }
QComboBox::down-arrow { image: url(:/icons/keyboard_arrow_down.svg); width: 18px; height: 18px; }
QComboBox QAbstractItemView {
    background-color: #FFFFFF; border: 1px solid @inputBorder; border-radius: 12px; padding: 4px;
    selection-background-color: @primarySoft; selection-color: @ink; outline: 0;
}

QPushButton {
    background-color: #FFFFFF; color: @ink; border: 1px solid @inputBorder; border-radius: 10px;
    padding: 7px 14px; font-weight: 600;
}
QPushButton:hover { border-color: @primary; }
QPushButton:focus { border-color: @primary; }
QPushButton:pressed { background-color: @primarySoft; }
QPushButton:disabled { color: @hint; background-color: @subtleGround; border-color: @cardBorder; }
QPushButton[flat="true"] { background-color: transparent; border: none; color: @primary; padding: 6px 8px; }
QPushButton[flat="true"]:hover { background-color: @primarySoft; }
QPushButton[flat="true"]:disabled { color: @hint; background-color: transparent; }

QToolButton { background-color: transparent; border: none; border-radius: 8px; padding: 4px; }
QToolButton:hover { background-color: @primarySoft; }
QToolButton:focus { border: 1px solid @primary; }

QFrame[card="true"] { background-color: #FFFFFF; border: 1px solid @cardBorder; border-radius: 20px; }

QLabel[textRole="heading"] { color: @ink; font-size: 22px; font-weight: 700; }
QLabel[textRole="appBarTitle"] { color: @ink; font-size: 20px; font-weight: 700; }
QLabel[textRole="title"] { color: @ink; font-size: 16px; font-weight: 600; }
QLabel[textRole="body"] { color: @ink; }
QLabel[textRole="muted"] { color: @muted; }
QLabel[textRole="fieldLabel"] { color: @ink; font-size: 13px; font-weight: 600; }
QLabel[textRole="error"] { color: @error; }

QTableView, QTreeView, QListView {
    background-color: #FFFFFF; border: 1px solid @cardBorder; border-radius: 12px; gridline-color: @cardBorder;
    selection-background-color: @primarySoft; selection-color: @ink; alternate-background-color: #FAFBFD;
}
QHeaderView::section {
    background-color: @subtleGround; color: @muted; font-weight: 600; border: none;
    border-bottom: 1px solid @cardBorder; padding: 8px 10px;
}

QMenu { background-color: #FFFFFF; border: 1px solid @inputBorder; border-radius: 10px; padding: 6px; }
QMenu::item { padding: 6px 18px; border-radius: 6px; color: @ink; }
QMenu::item:selected { background-color: @primarySoft; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: #CBD5E1; border-radius: 3px; min-height: 32px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: #CBD5E1; border-radius: 3px; min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QProgressBar { background-color: @mutedGround; border: none; border-radius: 4px; height: 8px; text-align: center; }
QProgressBar::chunk { background-color: @primary; border-radius: 4px; }
)");
    const std::pair<const char *, QColor> colours[] = {
        {"@inputBorder", AppTheme::inputBorder}, {"@cardBorder", AppTheme::cardBorder},
        {"@primarySoft", AppTheme::primarySoft}, {"@primary", AppTheme::primary},
        {"@subtleGround", AppTheme::subtleGround}, {"@mutedGround", AppTheme::mutedGround},
        {"@ink", AppTheme::ink}, {"@muted", AppTheme::muted}, {"@hint", AppTheme::hint},
        {"@error", AppTheme::error},
    };
    // Longer names first, so that "@primarySoft" is not read as "@primary" + "Soft".
    for (const auto &[name, colour] : colours)
        sheet.replace(QLatin1String(name), c(colour));
    return sheet.trimmed();
}

} // namespace

namespace {

// Each weight's file is parsed once: nine at start cost the first window several
// milliseconds it never draws with.
bool fontRegistered[std::size(fontFiles)] = {};
bool fontsInstalled = false;

int registerWeights(int from, int to)
{
    int registered = 0;
    for (int i = from; i <= to; ++i) {
        if (fontRegistered[i])
            continue;
        fontRegistered[i] = true;
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(fontFiles[i])) >= 0)
            ++registered;
        else
            qCWarning(lcTheme) << "Typeface file could not be registered:" << fontFiles[i];
    }
    return registered;
}

// Index in fontFiles of a weight: 100 is the first file, 900 the last.
int fileIndexOf(int weight) { return std::clamp((weight + 50) / 100, 1, 9) - 1; }

} // namespace

QString AppTheme::css(const QColor &color) { return color.name(QColor::HexRgb).toUpper(); }

QFont AppTheme::font(qreal pixelSize, QFont::Weight weight)
{
    // A weight not registered yet would fall back to the nearest one the first window
    // loaded; only once the theme's fonts are in use at all.
    if (fontsInstalled && !fontRegistered[fileIndexOf(weight)])
        AppTheme::installRemainingFonts();
    QFont f(fontFamily());
    f.setPixelSize(qRound(pixelSize));
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

AppTheme::Theme AppTheme::lightTheme()
{
    Theme theme;
    QPalette &p = theme.palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, disabled ? muted : ink);
        p.setColor(group, QPalette::Base, disabled ? mutedGround : surface);
        p.setColor(group, QPalette::AlternateBase, QColor(0xFA, 0xFB, 0xFD));
        p.setColor(group, QPalette::Text, disabled ? muted : ink);
        p.setColor(group, QPalette::PlaceholderText, hint);
        p.setColor(group, QPalette::Button, surface);
        p.setColor(group, QPalette::ButtonText, disabled ? hint : ink);
        p.setColor(group, QPalette::BrightText, surface);
        p.setColor(group, QPalette::Highlight, disabled ? muted : primary);
        p.setColor(group, QPalette::HighlightedText, surface);
        p.setColor(group, QPalette::Link, primary);
        p.setColor(group, QPalette::LinkVisited, primaryDeep);
        p.setColor(group, QPalette::ToolTipBase, ink);
        p.setColor(group, QPalette::ToolTipText, surface);
        p.setColor(group, QPalette::Light, surface);
        p.setColor(group, QPalette::Midlight, cardBorder);
        p.setColor(group, QPalette::Mid, inputBorder);
        p.setColor(group, QPalette::Dark, muted);
        p.setColor(group, QPalette::Shadow, QColor(0x0F, 0x17, 0x2A));
    }
    theme.styleSheet = styleSheetText();
    theme.font = font(bodyPixelSize);
    return theme;
}


int AppTheme::installFonts()
{
    fontsInstalled = true;
    const int registered = registerWeights(fileIndexOf(QFont::Normal), fileIndexOf(QFont::Bold));
    if (registered > 0)
        QGuiApplication::setFont(font(bodyPixelSize));
    return registered;
}

int AppTheme::installRemainingFonts()
{
    fontsInstalled = true;
    return registerWeights(0, int(std::size(fontFiles)) - 1);
}
