#include "config/AppTheme.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QResource>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

Q_LOGGING_CATEGORY(lcTheme, "quillon.theme")

namespace {

// The hues of the theme, by their look. Only the theme reads them: pages pick the roles of
// AppTheme below, each of which is one of these.
namespace hue {
constexpr QColor primary{0x67, 0x4A, 0xFF};
constexpr QColor primaryLight{0x78, 0x58, 0xFF};
constexpr QColor primaryDeep{0x54, 0x33, 0xFF};
constexpr QColor primarySoft{0xF0, 0xEC, 0xFF};
constexpr QColor secondary{0x9B, 0x86, 0xFF};
constexpr QColor surface{0xFF, 0xFF, 0xFF};
constexpr QColor background{0xF9, 0xF9, 0xFE};
constexpr QColor subtleGround{0xF8, 0xFA, 0xFC};
constexpr QColor mutedGround{0xF1, 0xF5, 0xF9};
constexpr QColor alternateGround{0xFA, 0xFB, 0xFD};
constexpr QColor ink{0x1E, 0x24, 0x32};
constexpr QColor muted{0x63, 0x71, 0x85};
constexpr QColor slate{0x47, 0x55, 0x69};
constexpr QColor slateDeep{0x33, 0x41, 0x55};
constexpr QColor hint{0x60, 0x75, 0x90};
constexpr QColor inputBorder{0xE2, 0xE8, 0xF0};
constexpr QColor cardBorder{0xEF, 0xF2, 0xF7};
constexpr QColor divider{0xE8, 0xEC, 0xF2};
constexpr QColor scrollHandle{0xCB, 0xD5, 0xE1};
constexpr QColor onAccentWash{255, 255, 255, 46};
constexpr QColor onAccentText{255, 255, 255, 225};
constexpr QColor star{0xFF, 0x98, 0x00};
constexpr QColor starSoft{0xFF, 0xF3, 0xE0};
constexpr QColor blue{0x1E, 0x6F, 0xF5};
constexpr QColor blueInk{0x1D, 0x4E, 0xD8};
constexpr QColor blueWash{0xDB, 0xEA, 0xFE};
constexpr QColor error{0xDD, 0x00, 0x13};
constexpr QColor errorSoft{0xFF, 0xEC, 0xEE};
constexpr QColor success{0x11, 0x81, 0x3A};
constexpr QColor successSoft{0xE9, 0xF9, 0xEF};
constexpr QColor successWash{0xDC, 0xFC, 0xE7};
constexpr QColor successInk{0x15, 0x80, 0x3D};
constexpr QColor whatsApp{0x25, 0xD3, 0x66};
constexpr QColor teal{0x0B, 0x81, 0x77};
constexpr QColor tealSoft{0xCC, 0xFB, 0xF1};
constexpr QColor tealWash{0xF0, 0xFD, 0xFA};
constexpr QColor tealLine{0x99, 0xF6, 0xE4};
constexpr QColor tealInk{0x0F, 0x76, 0x6E};
constexpr QColor danger{0xCC, 0x21, 0x21};
constexpr QColor dangerSoft{0xFE, 0xE2, 0xE2};
constexpr QColor dangerLine{0xFE, 0xCA, 0xCA};
constexpr QColor warningGround{0xFF, 0xF7, 0xE6};
constexpr QColor warningLine{0xFC, 0xD9, 0xA0};
constexpr QColor warningIcon{0xD4, 0x73, 0x06};
constexpr QColor warningInk{0x92, 0x40, 0x0E};
constexpr QColor warningText{0xB4, 0x53, 0x09};
constexpr QColor sky{0x02, 0x84, 0xC7};
constexpr QColor skySoft{0xE0, 0xF2, 0xFE};
constexpr QColor violet{0x8B, 0x5C, 0xF6};
constexpr QColor amber{0xF5, 0x9E, 0x0B};
constexpr QColor pink{0xEC, 0x48, 0x99};
constexpr QColor pinkInk{0xBE, 0x18, 0x5D};
constexpr QColor slateMuted{0x64, 0x74, 0x8B};
constexpr QColor night{0x0F, 0x17, 0x2A};
constexpr QColor tableHeading{0x1E, 0x29, 0x3B};
constexpr QColor tealBright{0x0D, 0x94, 0x88};
constexpr QColor tealDeep{0x11, 0x5E, 0x59};
constexpr QColor green{0x16, 0xA3, 0x4A};
constexpr QColor greenWash{0xF0, 0xFD, 0xF4};
constexpr QColor greenLine{0xBB, 0xF7, 0xD0};
constexpr QColor greenEdge{0x86, 0xEF, 0xAC};
constexpr QColor emerald{0x05, 0x96, 0x69};
constexpr QColor emeraldWash{0xEC, 0xFD, 0xF5};
constexpr QColor red{0xDC, 0x26, 0x26};
constexpr QColor redDeep{0xB9, 0x1C, 0x1C};
constexpr QColor redWash{0xFE, 0xF2, 0xF2};
constexpr QColor redEdge{0xFC, 0xA5, 0xA5};
constexpr QColor amberDeep{0xD9, 0x77, 0x06};
constexpr QColor amberWash{0xFF, 0xFB, 0xEB};
constexpr QColor amberSoft{0xFE, 0xF3, 0xC7};
constexpr QColor amberLine{0xFD, 0xE6, 0x8A};
constexpr QColor orange{0xEA, 0x58, 0x0C};
constexpr QColor royalBlue{0x25, 0x63, 0xEB};
constexpr QColor blueTint{0xEF, 0xF6, 0xFF};
constexpr QColor skyInk{0x03, 0x69, 0xA1};
constexpr QColor purple{0x7C, 0x3A, 0xED};
constexpr QColor errorWash{0xFD, 0xEC, 0xEC};
constexpr QColor errorDeep{0xC6, 0x28, 0x28};
constexpr QColor whatsAppWash{0xDC, 0xF8, 0xE7};
constexpr QColor tintGreen{0xE8, 0xF5, 0xE9};
constexpr QColor tintPink{0xFC, 0xE4, 0xEC};
constexpr QColor tintCyan{0xE0, 0xF7, 0xFA};
constexpr QColor tintAmber{0xFF, 0xF8, 0xE1};
constexpr QColor tintTeal{0xE0, 0xF2, 0xF1};
constexpr QColor tintViolet{0xED, 0xE7, 0xF6};
constexpr QColor tintPeach{0xFB, 0xE9, 0xE7};
constexpr QColor tintLilac{0xF1, 0xED, 0xFF};
constexpr QColor tintIndigo{0xEE, 0xE9, 0xFF};
constexpr QColor tintBlue{0xE3, 0xF2, 0xFD};
constexpr QColor blueStrong{0x1E, 0x88, 0xE5};
constexpr QColor greenStrong{0x2E, 0x7D, 0x32};
constexpr QColor ringViolet{0xD9, 0xD0, 0xFF};
constexpr QColor primaryShadow{0x7B, 0x61, 0xFF, 40};
constexpr QColor onAccentHalo{255, 255, 255, 60};
} // namespace hue

} // namespace

constinit const QColor AppTheme::primary = hue::primary;
constinit const QColor AppTheme::primaryLight = hue::primaryLight;
constinit const QColor AppTheme::primaryDeep = hue::primaryDeep;
constinit const QColor AppTheme::primarySoft = hue::primarySoft;
constinit const QColor AppTheme::secondary = hue::secondary;
constinit const QColor AppTheme::surface = hue::surface;
constinit const QColor AppTheme::background = hue::background;
constinit const QColor AppTheme::subtleGround = hue::subtleGround;
constinit const QColor AppTheme::mutedGround = hue::mutedGround;
constinit const QColor AppTheme::alternateGround = hue::alternateGround;
constinit const QColor AppTheme::ink = hue::ink;
constinit const QColor AppTheme::muted = hue::muted;
constinit const QColor AppTheme::inkSecondary = hue::slate;
constinit const QColor AppTheme::inkStrong = hue::slateDeep;
constinit const QColor AppTheme::hint = hue::hint;
constinit const QColor AppTheme::inputBorder = hue::inputBorder;
constinit const QColor AppTheme::cardBorder = hue::cardBorder;
constinit const QColor AppTheme::divider = hue::divider;
constinit const QColor AppTheme::scrollHandle = hue::scrollHandle;
constinit const QColor AppTheme::onAccentWash = hue::onAccentWash;
constinit const QColor AppTheme::onAccentText = hue::onAccentText;
constinit const QColor AppTheme::star = hue::star;
constinit const QColor AppTheme::starSoft = hue::starSoft;
constinit const QColor AppTheme::info = hue::blue;
constinit const QColor AppTheme::infoInk = hue::blueInk;
constinit const QColor AppTheme::infoWash = hue::blueWash;
constinit const QColor AppTheme::error = hue::error;
constinit const QColor AppTheme::errorSoft = hue::errorSoft;
constinit const QColor AppTheme::success = hue::success;
constinit const QColor AppTheme::successSoft = hue::successSoft;
constinit const QColor AppTheme::successWash = hue::successWash;
constinit const QColor AppTheme::successInk = hue::successInk;
constinit const QColor AppTheme::whatsApp = hue::whatsApp;
constinit const QColor AppTheme::accent = hue::teal;
constinit const QColor AppTheme::accentSoft = hue::tealSoft;
constinit const QColor AppTheme::accentWash = hue::tealWash;
constinit const QColor AppTheme::accentLine = hue::tealLine;
constinit const QColor AppTheme::accentInk = hue::tealInk;
constinit const QColor AppTheme::danger = hue::danger;
constinit const QColor AppTheme::dangerSoft = hue::dangerSoft;
constinit const QColor AppTheme::dangerLine = hue::dangerLine;
constinit const QColor AppTheme::warningGround = hue::warningGround;
constinit const QColor AppTheme::warningLine = hue::warningLine;
constinit const QColor AppTheme::warningIcon = hue::warningIcon;
constinit const QColor AppTheme::warningInk = hue::warningInk;
constinit const QColor AppTheme::warningText = hue::warningText;
constinit const QColor AppTheme::link = hue::sky;
constinit const QColor AppTheme::linkWash = hue::skySoft;
constinit const QColor AppTheme::warningBright = hue::amber;
constinit const QColor AppTheme::inkQuiet = hue::slateMuted;
constinit const QColor AppTheme::inkDarkest = hue::night;
constinit const QColor AppTheme::tableHeading = hue::tableHeading;
constinit const QColor AppTheme::accentBright = hue::tealBright;
constinit const QColor AppTheme::accentDeep = hue::tealDeep;
constinit const QColor AppTheme::successBright = hue::green;
constinit const QColor AppTheme::successTint = hue::greenWash;
constinit const QColor AppTheme::successLine = hue::greenLine;
constinit const QColor AppTheme::successEdge = hue::greenEdge;
constinit const QColor AppTheme::successVivid = hue::emerald;
constinit const QColor AppTheme::successMist = hue::emeraldWash;
constinit const QColor AppTheme::dangerBright = hue::red;
constinit const QColor AppTheme::dangerDeep = hue::redDeep;
constinit const QColor AppTheme::dangerWash = hue::redWash;
constinit const QColor AppTheme::dangerEdge = hue::redEdge;
constinit const QColor AppTheme::warningStrong = hue::amberDeep;
constinit const QColor AppTheme::warningWash = hue::amberWash;
constinit const QColor AppTheme::warningSoft = hue::amberSoft;
constinit const QColor AppTheme::warningEdge = hue::amberLine;
constinit const QColor AppTheme::highlight = hue::orange;
constinit const QColor AppTheme::infoBright = hue::royalBlue;
constinit const QColor AppTheme::infoTint = hue::blueTint;
constinit const QColor AppTheme::linkInk = hue::skyInk;
constinit const QColor AppTheme::primaryBright = hue::purple;
constinit const QColor AppTheme::errorWash = hue::errorWash;
constinit const QColor AppTheme::errorDeep = hue::errorDeep;
constinit const QColor AppTheme::whatsAppWash = hue::whatsAppWash;
constinit const QColor AppTheme::infoStrong = hue::blueStrong;
constinit const QColor AppTheme::laboratoryMark = hue::greenStrong;
constinit const QColor AppTheme::avatarRing = hue::ringViolet;
constinit const QColor AppTheme::primaryShadow = hue::primaryShadow;
constinit const QColor AppTheme::onAccentHalo = hue::onAccentHalo;
constinit const QColor AppTheme::onAccent = hue::surface;
constinit const QColor AppTheme::scrim = hue::night;
constinit const QColor AppTheme::shadow = hue::night;
constinit const QColor AppTheme::onWhatsApp = hue::ink;
constinit const QColor AppTheme::onError = hue::surface;
constinit const QColor AppTheme::onTableHeading = hue::surface;
constinit const QColor AppTheme::tableHeadingStrong = hue::slateDeep;
constinit const QColor AppTheme::tableHeadingDarkest = hue::night;
constinit const QColor AppTheme::tableHeadingLight = hue::subtleGround;
constinit const QColor AppTheme::onTableHeadingLight = hue::muted;
constinit const QColor AppTheme::tableHeadingSoft = hue::mutedGround;
constinit const QColor AppTheme::onTableHeadingSoft = hue::slate;
constinit const QColor AppTheme::tableHeadingReport = hue::blueInk;
constinit const QColor AppTheme::warningTint = hue::tintAmber;
constinit const QColor AppTheme::avatarGround = hue::tintBlue;
// Made from the messaging green when the program starts: read them only once it runs.
const QColor AppTheme::whatsAppDeep = hue::whatsApp.darker(115);
const QColor AppTheme::whatsAppHover = hue::whatsApp.darker(108);

namespace {

const char *const fontFiles[] = {
    ":/fonts/Outfit_100Thin.ttf",     ":/fonts/Outfit_200ExtraLight.ttf", ":/fonts/Outfit_300Light.ttf",
    ":/fonts/Outfit_400Regular.ttf",  ":/fonts/Outfit_500Medium.ttf",     ":/fonts/Outfit_600SemiBold.ttf",
    ":/fonts/Outfit_700Bold.ttf",     ":/fonts/Outfit_800ExtraBold.ttf",  ":/fonts/Outfit_900Black.ttf",
};

// The rules of the whole application. Colours are written as @name of a named colour of
// AppTheme; widgets are selected by object name or by a dynamic property (textRole,
// variant, surface), so that no widget needs a style sheet of its own. A start at the
// sign-in screen reads only the rules before the first section and the sections named in
// signInSections(): a rule that the sign-in screen or what it opens selects goes there.
const char *const sheetRules = R"(
QToolTip { color: @surface; background-color: @ink; border: none; border-radius: 6px; padding: 4px 8px; }

QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit, QComboBox {
    background-color: @surface; color: @ink; border: 1px solid @inputBorder; border-radius: 16px;
    padding: 9px 14px; font-size: 14px; selection-background-color: @primary; selection-color: @surface;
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
QDateEdit::drop-down, QDateTimeEdit::drop-down { border: none; width: 30px; subcontrol-position: center right; }
QDateEdit::down-arrow, QDateTimeEdit::down-arrow { image: url(:/icons/keyboard_arrow_down.svg); width: 18px; height: 18px; }
QComboBox QAbstractItemView {
    background-color: @surface; border: 1px solid @inputBorder; border-radius: 12px; padding: 4px;
    selection-background-color: @primarySoft; selection-color: @ink; outline: 0;
}

QPushButton {
    background-color: @surface; color: @ink; border: 1px solid @inputBorder; border-radius: 10px;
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

QFrame[card="true"] { background-color: @surface; border: 1px solid @cardBorder; border-radius: 20px; }

@textRoles

QTableView, QTreeView, QListView {
    background-color: @surface; border: 1px solid @cardBorder; border-radius: 12px; gridline-color: @cardBorder;
    selection-background-color: @primarySoft; selection-color: @ink; alternate-background-color: @alternateGround;
}
QHeaderView::section {
    background-color: @tableHeadingLight; color: @onTableHeadingLight; font-weight: 600; border: none;
    border-bottom: 1px solid @cardBorder; padding: 8px 10px;
}

QMenu { background-color: @surface; border: 1px solid @inputBorder; border-radius: 10px; padding: 6px; }
QMenu::item { padding: 6px 18px; border-radius: 6px; color: @ink; }
QMenu::item:selected { background-color: @primarySoft; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }
QScrollBar::handle:vertical { background: @scrollHandle; border-radius: 3px; min-height: 32px; }
QScrollBar::handle:vertical:disabled { background: transparent; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }
QScrollBar::handle:horizontal { background: @scrollHandle; border-radius: 3px; min-width: 32px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QProgressBar { background-color: @mutedGround; border: none; border-radius: 4px; height: 8px; text-align: center; }
QProgressBar::chunk { background-color: @primary; border-radius: 4px; }

QFrame[surface="rule"] { background-color: @cardBorder; border: none; }
QFrame[surface="divider"] { background-color: @divider; border: none; }
QFrame[surface="strongRule"] { background-color: @inputBorder; border: none; }
QScrollArea[surface="clear"], QScrollArea[surface="clear"] QScrollArea { background: transparent; border: none; }
QHeaderView[surface="clear"] { border: none; background: transparent; }
QTableView[surface="records"] { background-color: @surface; border: 1px solid @inputBorder; border-radius: 10px; }

/* Forms in sheets */
QLineEdit[field="sheet"] {
    background-color: @surface; color: @ink; border: 1px solid @inputBorder; border-radius: 16px;
    padding: 10px 12px; font-size: 14px;
}
QLineEdit[field="sheet"]:focus { border: 2px solid @primary; padding: 9px 11px; }
QFrame#errorBox { background-color: @errorSoft; border-radius: 12px; }
QFrame#noticeBox { background-color: @successSoft; border-radius: 12px; }
QFrame#cautionBox { background-color: @warningGround; border: 1px solid @warningLine; border-radius: 12px; }

/* The frame: bars, sidebar, drawer */
QFrame#topBar, QFrame#appBar, QFrame#trackingBar { background-color: @surface; border-bottom: 1px solid @divider; }
QLabel#topBarAvatar { background-color: @primary; border-radius: 14px; }
QFrame#supportStrip { background-color: @ink; }
QLabel#supportText { color: @inputBorder; }
@supportChips
QWidget#sidebar, QWidget#drawerSidebar { background-color: @surface; border-right: 1px solid @divider; }
QWidget#sidebarEntries, QWidget#drawerEntries { background: @surface; }
QWidget#appDrawer { background-color: @surface; }
QFrame#drawerFoot { background: @surface; border-top: 1px solid @divider; }
QFrame[surface="navigationHeader"] {
    border-bottom-right-radius: 28px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 @blue, stop:1 @blueInk);
}
QPushButton[nav="entry"] {
    text-align: left; border: none; border-radius: 12px; padding: 10px 12px 10px 12px; color: @slate; background-color: transparent;
}
QPushButton[nav="entry"][sub="true"] { padding: 8px 12px 8px 34px; }
QPushButton[nav="entry"][current="true"] { color: @primary; background-color: @primarySoft; }
QPushButton[nav="entry"]:hover { background-color: @primarySoft; }
QPushButton[nav="signOut"] {
    text-align: left; border: none; border-radius: 12px; padding: 10px 12px; background-color: @errorSoft;
}
QPushButton[nav="signOut"]:hover { background-color: @dangerSoft; }
QPushButton#drawerLogout { color: @danger; }
QPushButton#sidebarLogout { color: @error; }
QLabel#drawerPill { color: @successInk; background-color: @successWash; border-radius: 8px; padding: 1px 7px; }

/* Stand-in pages of the portal */
QFrame#standInBar { background-color: @surface; border-bottom: 1px solid @divider; }
QToolButton#standInBack { border: none; border-radius: 18px; padding: 5px; background: transparent; }
QToolButton#standInBack:hover { background-color: @primarySoft; }

/* Home */
QWidget#specialistRatingChip { background: @starSoft; border-radius: 9px; }

QWidget#homeScreen { background-color: @background; }
QScrollArea#homeScroll, QScrollArea#homeScroll > QWidget > QWidget { background: transparent; }
QToolButton[variant="round"] { background-color: @surface; border: 1px solid @cardBorder; border-radius: 18px; }
QToolButton[variant="round"][side="44"] { border-radius: 22px; }
QToolButton[variant="round"][side="46"] { border-radius: 23px; }
QToolButton[variant="round"]:hover { background-color: @primarySoft; }
QToolButton[variant="round"]:focus { border: 2px solid @primary; }
QPushButton[variant="link"] { color: @primary; background: transparent; border: none; border-radius: 10px; padding: 4px 10px; }
QPushButton[variant="link"]:hover { background-color: @primarySoft; }
QWidget#qualityChip { background-color: @onAccentWash; border-radius: 11px; }
QLabel#bannerText { color: @surface; }
QPushButton#exploreTestsButton { color: @primary; background-color: @surface; border: none; border-radius: 14px; padding: 10px 18px; }
QPushButton#exploreTestsButton:hover { background-color: @primarySoft; }
QScrollArea#specialistsStrip { background: transparent; }
QScrollArea#specialistsStrip QScrollBar:horizontal { height: 6px; background: transparent; margin: 0; }
QScrollArea#specialistsStrip QScrollBar::handle:horizontal { background: @inputBorder; border-radius: 3px; min-width: 40px; }
QScrollArea#specialistsStrip QScrollBar::add-line:horizontal, QScrollArea#specialistsStrip QScrollBar::sub-line:horizontal { width: 0; }
QScrollArea#specialistsStrip QScrollBar::add-page:horizontal, QScrollArea#specialistsStrip QScrollBar::sub-page:horizontal { background: transparent; }

/* Dashboard */
QProgressBar#dashboardLoadingBar { background-color: @inputBorder; border: none; }
QProgressBar#dashboardLoadingBar::chunk { background-color: @primary; }
QPushButton[segment="on"] { color: @surface; background-color: @primary; border: none; border-radius: 8px; padding: 6px 12px; }
QPushButton[segment="off"] { color: @muted; background: transparent; border: none; border-radius: 8px; padding: 6px 12px; }
QPushButton[segment="off"]:hover { background-color: @primarySoft; }
QPushButton[variant="primary"] { color: @surface; background-color: @primary; border: none; border-radius: 10px; padding: 8px 14px; }
QPushButton[variant="primary"]:hover { background-color: @primaryDeep; }
QPushButton[variant="primary"]:disabled { color: @hint; background-color: @mutedGround; }
QPushButton[variant="outline"] { color: @primary; background: @surface; border: 1.5px solid @primary; border-radius: 10px; padding: 8px 14px; }
QPushButton[variant="outline"]:hover { background-color: @primarySoft; }
QFrame[surface="stateCard"] { background-color: @surface; border: 1px solid @inputBorder; border-radius: 10px; }
QWidget#dashboardScreen QToolButton#refreshButton { background: @surface; border: 1px solid @inputBorder; border-radius: 10px; }
QWidget#dashboardScreen QToolButton#refreshButton:hover { background-color: @primarySoft; }
QFrame#periodToggle, QFrame#viewModeSwitch { background: @surface; border: 1px solid @inputBorder; border-radius: 10px; }
QLabel#bookingNo { color: @blueInk; background-color: @blueWash; border-radius: 4px; padding: 2px 8px; }
QPushButton[variant="rowAction"] { color: @primary; background: transparent; border: 1px solid @inputBorder; border-radius: 8px; padding: 3px 10px; }
QPushButton[variant="rowAction"]:hover, QPushButton[variant="rowAction"]:focus { border-color: @primary; background-color: @primarySoft; }
QFrame#sampleChip { background-color: @tealWash; border: 1px solid @tealLine; border-radius: 6px; }
QLabel#sampleChipText { color: @tealInk; }

/* Pager under tables */
QLabel#pagerChip { color: @muted; background-color: @mutedGround; border-radius: 6px; padding: 3px 8px; font-size: 11px; font-weight: 600; }
QPushButton[pager="nav"] {
    background-color: @surface; color: @ink; border: 1px solid @inputBorder; border-radius: 8px;
    padding: 0px 10px; font-size: 12px; font-weight: 600; min-height: 28px; max-height: 28px;
}
QPushButton[pager="nav"]:hover { border-color: @teal; }
QPushButton[pager="nav"]:focus { border-color: @teal; }
QPushButton[pager="nav"]:disabled { color: @hint; background-color: @subtleGround; border-color: @cardBorder; }
QPushButton[pager="nav"][compact="true"] { padding: 0px 4px; }
QPushButton[pager="current"] {
    background-color: @teal; color: @surface; border: 2px solid transparent; border-radius: 7px;
    padding: 0px; font-size: 12px; font-weight: 700;
}
QPushButton[pager="current"]:focus { border: 2px solid @ink; }
QPushButton[pager="page"] {
    background-color: @surface; color: @ink; border: 1px solid @inputBorder; border-radius: 7px;
    padding: 0px; font-size: 12px; font-weight: 600;
}
QPushButton[pager="page"]:hover, QPushButton[pager="page"]:focus { border-color: @teal; color: @teal; }

/* Dialogs */
QToolButton#dialogClose { background-color: @mutedGround; border: none; border-radius: 8px; }
QToolButton#dialogClose:hover { background-color: @inputBorder; }
QToolButton#dialogClose:focus { border: 1px solid @primary; }
QPushButton#dialogSecondary {
    background-color: @surface; color: @slate; border: 1px solid @inputBorder;
    border-radius: 8px; padding: 0px 16px; font-size: 12.5px; font-weight: 700;
}
QPushButton#dialogSecondary:hover, QPushButton#dialogSecondary:focus { border-color: @muted; }
@dialogPrimary

QLabel#printSheetIcon { background-color: @tealWash; border-radius: 10px; }

/* Sign-in */
QFrame#sessionExpiredNotice { background-color: @warningGround; border: 1px solid @warningLine; border-radius: 14px; }
QFrame#loginErrorBox { background-color: @errorSoft; border-radius: 12px; }

/* Password recovery */
QLabel#recoveryShield { background-color: @primarySoft; border-radius: 14px; }
QWidget#passwordRecoverySheet QToolButton#closeButton { background-color: @mutedGround; border: none; border-radius: 17px; }
QWidget#passwordRecoverySheet QToolButton#closeButton:hover { background-color: @inputBorder; }
QWidget#passwordRecoverySheet QToolButton#closeButton:focus { border: 1px solid @primary; }
QFrame#emailStrip { background-color: @primarySoft; border-radius: 12px; }
QPushButton#changeLink {
    background: transparent; border: 1px solid transparent; color: @primary; text-decoration: underline; font-weight: 700;
    padding: 1px 5px;
}
QPushButton#changeLink:focus { border: 1px solid @primary; border-radius: 6px; }
QLineEdit#otpField { font-size: 24px; font-weight: 700; color: @primary; padding: 8px 12px; }
QLineEdit#otpField:focus { padding: 7px 11px; }
QPushButton#resendButton { background: transparent; border: 1px solid transparent; color: @primary; font-weight: 600; padding: 7px; }
QPushButton#resendButton:hover { color: @primaryDeep; }
QPushButton#resendButton:focus { border: 1px solid @primary; border-radius: 8px; }
QPushButton#resendButton:disabled { color: @hint; }

/* Messaging: the number prompt, the connection page and the settings tab */
QPushButton#dialogPrimary[accent="whatsApp"][destructive="false"] { background-color: @whatsApp; color: @onWhatsApp; }
QPushButton#dialogPrimary[accent="whatsApp"][destructive="false"]:hover { background-color: @whatsAppHover; }
QLabel[surface="stepNumber"] { background-color: @teal; border-radius: 12px; }
QLabel[surface="whatsAppTile"] { background-color: @successWash; border-radius: 12px; }
QLabel#statusBadge { border-radius: 12px; padding: 4px 12px; font-weight: 700; font-size: 12px; }
QLabel#statusBadge[linked="true"] { background-color: @successWash; color: @successInk; }
QLabel#statusBadge[linked="false"] { background-color: @dangerSoft; color: @danger; }

/* Report cards */
ReportCard QLabel#bookingTag { color: @skyInk; background-color: @skySoft; border-radius: 6px; padding: 2px 8px; }
ReportCard QLabel#reportAvatar { color: @tealInk; background-color: @tealSoft; border-radius: 19px; }
ReportCard QLabel#sampleTag { color: @slateDeep; background-color: @mutedGround; border-radius: 6px; padding: 2px 8px; }
ReportCard QPushButton#testPill { color: @tealDeep; background-color: @tealWash; border: 1px solid @tealLine; border-radius: 10px; padding: 3px 8px; }
ReportCard QPushButton#testPill:focus { border: 1px solid @teal; }
/* Booking wizard and success page */
QFrame#bookingCard { background-color: @surface; border: 1px solid @cardBorder; border-radius: 14px; }
QFrame#wizardAppBar { background-color: @surface; border-bottom: 1px solid @divider; }
QFrame#wizardStepHeader, QFrame#selectionBanner { background-color: @surface; border: 1px solid @cardBorder; border-radius: 12px; }
QFrame#selectionBanner { background-color: @tealWash; border-color: @tealLine; }
QPushButton[stepState] { background: transparent; border: 1px solid transparent; border-radius: 10px; padding: 5px 9px; font-size: 14px; }
QPushButton[stepState="done"] { color: @success; }
QPushButton[stepState="current"] { color: @teal; font-weight: 700; background-color: @tealWash; }
QPushButton[stepState="todo"] { color: @muted; }
QPushButton[stepState]:focus { border: 1px solid @teal; }
QFrame#stepDivider[stepState="done"] { background-color: @success; border-radius: 1px; }
QFrame#stepDivider[stepState="todo"] { background-color: @inputBorder; border-radius: 1px; }
QLabel[chip="accent"] { color: @tealInk; background-color: @tealSoft; border-radius: 8px; padding: 2px 8px; font-size: 12px; font-weight: 600; }
QLabel#payableBadge { color: @surface; background-color: @teal; border-radius: 10px; padding: 6px 12px; }
QPushButton[variant="dangerOutline"] { color: @danger; background: @surface; border: 1.5px solid @danger; border-radius: 10px; padding: 6px 12px; }
QPushButton[variant="dangerOutline"]:hover, QPushButton[variant="dangerOutline"]:focus { background-color: @dangerSoft; }
QPushButton[variant="dangerOutline"]:disabled { color: @hint; border-color: @inputBorder; }
QPushButton[variant="accent"] { color: @surface; background-color: @teal; border: none; border-radius: 10px; padding: 6px 12px; font-weight: 600; }
QPushButton[variant="accent"]:hover, QPushButton[variant="accent"]:focus { background-color: @tealInk; }
QPushButton[variant="added"] { color: @surface; background-color: @success; border: 2px solid transparent; border-radius: 10px; padding: 4px 10px; font-weight: 600; }
QPushButton[variant="added"]:focus { border: 2px solid @successInk; }
QFrame#masterRow, QFrame#profileRow { background-color: @surface; border: 1px solid @inputBorder; border-radius: 12px; }
QFrame#masterRow[chosen="true"], QFrame#profileRow[chosen="true"] { border: 1.5px solid @success; background-color: @successSoft; }
QListView#testList { border: none; background: transparent; }
QListView#testList::item { border: 1px solid @inputBorder; border-radius: 10px; padding: 6px; background-color: @surface; color: @ink; }
QListView#testList::item:selected { border: 1.5px solid @teal; background-color: @tealWash; color: @ink; }
QTableView#finalList { border: 1px solid @cardBorder; border-radius: 10px; background-color: @surface; alternate-background-color: @alternateGround; }
QFrame#netPayableBox { background-color: @tealWash; border: 1px solid @tealLine; border-radius: 12px; }
QLabel#netPayableValue { color: @tealInk; }
QRadioButton[tile="true"] { background-color: @surface; border: 1px solid @inputBorder; border-radius: 12px; padding: 12px; font-weight: 600; }
QRadioButton[tile="true"]:checked { border: 1.5px solid @teal; background-color: @tealWash; color: @tealInk; }
QRadioButton[tile="true"]:focus { border: 2px solid @teal; padding: 11px; }
QPushButton#patientPickerBox { text-align: left; color: @muted; background-color: @subtleGround; border: 1px solid @inputBorder; border-radius: 10px; padding: 10px 12px; }
QPushButton#patientPickerBox[picked="true"] { color: @ink; font-weight: 700; }
QPushButton#patientPickerBox:focus { border: 2px solid @teal; padding: 9px 11px; }
QFrame#profilePriceBox { background-color: @tealWash; border-radius: 10px; }
QLabel#successBadge { background-color: @successWash; border-radius: 60px; }
QLabel#successBadge[waiting="true"] { background-color: @warningGround; }
QLabel[tone="accent"] { color: @teal; }
QLabel[tone="success"] { color: @success; }
QFrame#successDivider { background-color: @divider; }
QWidget#bookingWizardScreen, QWidget#successPage { background-color: @background; }
QTabBar#catalogueTabs::tab {
    color: @tealInk; background: @surface; border: 1px solid @tealLine; border-radius: 10px;
    padding: 6px 12px; margin-right: 6px; font-weight: 600;
}
QTabBar#catalogueTabs::tab:selected { color: @surface; background-color: @teal; border-color: @teal; }
QTabBar#catalogueTabs::tab:focus { border: 2px solid @tealInk; padding: 5px 11px; }

/* Report detail */
QWidget#reportDetailScreen { background-color: @mutedGround; }
QFrame#reportDetailBar { background-color: @ink; }
QLabel#reportDetailTitle { color: @surface; }
QToolButton#reportBarAction { background: transparent; border: none; border-radius: 8px; }
QToolButton#reportBarAction:hover, QToolButton#reportBarAction:focus { background-color: @onAccentWash; }
QFrame#reportFormatToggle { background-color: @inputBorder; border-radius: 12px; }
QRadioButton#reportFormatSegment { color: @muted; font-weight: 600; padding: 0px 14px; border-radius: 9px; }
QRadioButton#reportFormatSegment { spacing: 8px; }
QRadioButton#reportFormatSegment::indicator { image: none; width: 0px; height: 0px; border: none; background: transparent; margin: 0px; }
QRadioButton#reportFormatSegment:checked { background-color: @surface; color: @ink; font-weight: 700; }
QRadioButton#reportFormatSegment:focus { border: 1px solid @teal; }
QLabel#billingPill { border-radius: 11px; padding: 3px 10px; }
QLabel#billingPill[tone="paid"] { color: @successInk; background-color: @successWash; }
QLabel#billingPill[tone="partial"] { color: @warningText; background-color: @warningGround; }
QLabel#billingPill[tone="unpaid"] { color: @danger; background-color: @dangerSoft; }
QLabel#billingPill[tone="unknown"] { color: @slate; background-color: @mutedGround; }
QWidget#reportDetailScreen QLabel[tone="accent"] { color: @teal; }
QWidget#reportDetailScreen QLabel[tone="success"] { color: @success; }
QWidget#reportDetailScreen QLabel[tone="danger"] { color: @danger; }
QWidget#reportDetailScreen QLabel[tone="muted"] { color: @muted; }
QFrame#letterheadRule { background-color: @blueInk; }
QFrame#letterheadPlaceholder { background-color: @subtleGround; border: 1px solid @inputBorder; border-radius: 8px; }
QLabel#letterheadLogoPlaceholder { background-color: @blueWash; border: 1px solid @blue; border-radius: 10px; }
QFrame#reportDemographics { background-color: @subtleGround; border: 1px solid @cardBorder; border-radius: 10px; }
QTableView#reportResults { background-color: @surface; border: none; }
QHeaderView#reportResultsHeader::section {
    background-color: @tableHeadingReport; color: @onTableHeading; font-weight: 700; font-size: 11.5px; border: none; padding: 8px 10px;
}
QFrame#sheetRule, QFrame#signatureLine { background-color: @divider; }
QLabel#signatureTag { border: 1px solid @inputBorder; border-radius: 6px; padding: 2px 8px; color: @teal; }
QLabel#reportFooterText { background-color: @subtleGround; border-radius: 8px; padding: 8px; }

/* Report payment editor */
QLabel#paymentChip { background-color: @tealWash; color: @tealInk; border: 1px solid @tealLine; border-radius: 8px; padding: 3px 10px; }
QFrame#paymentFigure { background-color: @subtleGround; border: 1px solid @cardBorder; border-radius: 12px; }
QWidget#reportPaymentEditor QLabel[tone="success"] { color: @success; }
QWidget#reportPaymentEditor QLabel[tone="danger"] { color: @danger; }
QFrame#paymentDivider { background-color: @divider; }
QPushButton#payFullDueChip {
    background-color: @tealWash; color: @tealInk; border: 1px solid @tealLine; border-radius: 12px; padding: 4px 12px; font-weight: 700;
}
QPushButton#payFullDueChip:focus { border-color: @teal; }

/* Sample tracking */
QFrame#trackingConnector, QFrame#stepLink { background-color: @inputBorder; }
QLabel#stepMarker { background-color: @mutedGround; color: @slate; border: 2px solid @inputBorder; border-radius: 15px; }

/* Bookings list */
QRadioButton[statusChip="true"] { color: @slate; background: @surface; border: 1px solid @inputBorder; border-radius: 16px; padding: 6px 14px; }
QRadioButton[statusChip="true"]:checked { color: @surface; background-color: @teal; border-color: @teal; font-weight: 700; }
QRadioButton[statusChip="true"]:focus { border: 2px solid @primary; padding: 5px 13px; }
QRadioButton[statusChip="true"], QRadioButton[viewMode="true"] { spacing: 0px; }
QRadioButton[statusChip="true"]::indicator, QRadioButton[viewMode="true"]::indicator { width: 0px; height: 0px; margin: 0px; border: none; image: none; }
QRadioButton[viewMode="true"] { color: @muted; background: transparent; border: 1px solid transparent; border-radius: 8px; padding: 5px 11px; }
QRadioButton[viewMode="true"]:checked { color: @surface; background-color: @primary; }
QRadioButton[viewMode="true"]:focus { border: 1px solid @primary; }
QToolButton#addBookingButton { background-color: @primary; border: none; border-radius: 28px; }
QToolButton#addBookingButton:hover { background-color: @primaryDeep; }
QFrame#bookingCard { background-color: @surface; border: 1px solid @inputBorder; border-radius: 14px; }
QLabel#bookingAvatar { color: @primary; background-color: @primarySoft; border-radius: 19px; }
QFrame#orderedTestsBox, QFrame[surface="summaryBox"] { background-color: @subtleGround; border: 1px solid @cardBorder; border-radius: 10px; }
QFrame#testTag { background-color: @surface; border: 1px solid @inputBorder; border-radius: 6px; }
QPushButton[bookingPill="success"], QLabel[bookingPill="success"] { color: @successInk; background-color: @successWash; border: none; border-radius: 6px; padding: 2px 8px; }
QPushButton[bookingPill="warning"], QLabel[bookingPill="warning"] { color: @warningText; background-color: @warningGround; border: none; border-radius: 6px; padding: 2px 8px; }
QPushButton[bookingPill="danger"], QLabel[bookingPill="danger"] { color: @danger; background-color: @dangerSoft; border: none; border-radius: 6px; padding: 2px 8px; }
QLabel[bookingDue="danger"] { color: @danger; }
QLabel[bookingDue="success"] { color: @success; }
QPushButton#whatsAppOption { text-align: left; background-color: @surface; border: 1px solid @inputBorder; border-radius: 12px; }
QPushButton#whatsAppOption:hover, QPushButton#whatsAppOption:focus { border-color: @success; background-color: @successSoft; }
/* Test management */
QWidget#testManagementScreen { background-color: @background; }
QFrame#testManagementHeader { background-color: @surface; border-bottom: 1px solid @cardBorder; }
QLabel#testManagementBadge { border-radius: 12px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 @teal, stop:1 @tealInk); }
QLabel#testManagementEmptyIcon { border-radius: 36px; background-color: @mutedGround; }
QFrame#masterPullStats { background-color: @subtleGround; border: 1px solid @cardBorder; border-radius: 10px; }
QPushButton[tm="warning"] { color: @warningText; background: @surface; border: 1.5px solid @warningIcon; border-radius: 10px; padding: 8px 14px; }
QPushButton[tm="warning"]:hover, QPushButton[tm="warning"]:focus { background-color: @warningGround; }
QPushButton[tm="accent"] { color: @surface; background-color: @teal; border: 2px solid transparent; border-radius: 10px; padding: 6px 12px; }
QPushButton[tm="accent"]:hover { background-color: @tealInk; }
QPushButton[tm="accent"]:focus { border: 2px solid @tealInk; }
QPushButton[tm="accent"]:disabled, QPushButton[tm="danger"]:disabled { background-color: @mutedGround; color: @hint; }
QPushButton[tm="outline"] { color: @slate; background: @surface; border: 1px solid @inputBorder; border-radius: 10px; padding: 8px 14px; }
QPushButton[tm="outline"]:hover, QPushButton[tm="outline"]:focus { border-color: @teal; color: @tealInk; }
QPushButton[tm="success"] { color: @successInk; background: @surface; border: 1.5px solid @success; border-radius: 10px; padding: 8px 14px; }
QPushButton[tm="success"]:hover, QPushButton[tm="success"]:focus { background-color: @successSoft; }
QPushButton[tm="info"] { color: @blueInk; background: @surface; border: 1.5px solid @blue; border-radius: 10px; padding: 8px 14px; }
QPushButton[tm="info"]:hover, QPushButton[tm="info"]:focus { background-color: @blueWash; }
QPushButton[tm="danger"] { color: @surface; background-color: @danger; border: 2px solid transparent; border-radius: 10px; padding: 6px 12px; }
QPushButton[tm="danger"]:focus { border: 2px solid @ink; }
QPushButton[tm="dangerOutline"] { color: @danger; background: @surface; border: 1.5px solid @dangerLine; border-radius: 8px; padding: 4px 10px; }
QPushButton[tm="dangerOutline"]:hover, QPushButton[tm="dangerOutline"]:focus { background-color: @dangerSoft; }
QPushButton[tm="link"] { color: @tealInk; background: transparent; border: none; padding: 4px 6px; }
QPushButton[tm="link"]:hover, QPushButton[tm="link"]:focus { background-color: @tealWash; }
QToolButton[tm="icon"] { background: @surface; border: 1px solid @inputBorder; border-radius: 10px; padding: 6px; }
QToolButton[tm="icon"]:hover, QToolButton[tm="icon"]:focus { border-color: @teal; background-color: @tealWash; }
QToolButton[tm="fab"] { background-color: @teal; border: none; border-radius: 28px; }
QToolButton[tm="fab"]:hover { background-color: @tealInk; }
QToolButton[tm="fab"]:focus { border: 2px solid @ink; }
QFrame[tm="panel"] { background-color: @surface; border: 1px solid @cardBorder; border-radius: 12px; }
QFrame#editorSampleTypes { background-color: @surface; border: 1px solid @inputBorder; border-radius: 16px; }
QWidget#ageWiseRangeDialog QComboBox { padding: 4px 4px 4px 8px; }
QWidget#ageWiseRangeDialog QLineEdit { padding: 4px 4px; }
QFrame#editorDivider { background-color: @divider; border: none; }
QFrame#testEditorError { background-color: @dangerSoft; border: 1px solid @dangerLine; border-radius: 8px; }
QPlainTextEdit#exportPreview { background-color: @slateDeep; color: @surface; border-radius: 8px; font-family: monospace; }
/* Analytics */
QWidget#analyticsPage { background-color: @background; }
QFrame#analyticsPanel { background-color: @surface; border: 1px solid @cardBorder; border-radius: 14px; }
QPushButton#analyticsReportButton { color: @danger; background-color: @surface; border: 1.5px solid @danger; border-radius: 10px; padding: 8px 14px; font-weight: 700; }
QPushButton#analyticsReportButton:hover, QPushButton#analyticsReportButton:focus { background-color: @dangerSoft; }
QPushButton#analyticsPeriodBox { color: @ink; background-color: @subtleGround; border: 1px solid @inputBorder; border-radius: 8px; padding: 6px 10px; font-weight: 600; }
QPushButton#analyticsPeriodBox:focus, QPushButton#analyticsPeriodBox:hover { border-color: @teal; }
QPushButton#analyticsPreset { color: @slate; background-color: @surface; border: 1px solid @inputBorder; border-radius: 14px; padding: 5px 12px; }
QPushButton#analyticsPreset:hover, QPushButton#analyticsPreset:focus { border-color: @teal; }
QPushButton#analyticsPreset[selected="true"] { color: @surface; background-color: @teal; border-color: @teal; font-weight: 700; }
QFrame#loadFailureBar { background-color: @dangerSoft; border: 1px solid @dangerLine; border-radius: 10px; }
QLabel#chartNote { color: @tealInk; background-color: @tealWash; border-radius: 8px; padding: 2px 8px; }
QTabBar#auditTabBar::tab { color: @slate; background: transparent; border: none; border-radius: 14px; padding: 6px 12px; margin-right: 4px; }
QTabBar#auditTabBar::tab:selected { color: @surface; background-color: @teal; font-weight: 700; }
QTabBar#auditTabBar::tab:hover:!selected { background-color: @tealWash; }
QFrame#auditViewSwitch { background-color: @subtleGround; border: 1px solid @inputBorder; border-radius: 8px; }
QPushButton#auditViewButton { color: @slate; background: transparent; border: none; border-radius: 6px; padding: 4px 10px; }
QPushButton#auditViewButton[segment="on"] { color: @surface; background-color: @teal; font-weight: 700; }
QFrame#reportSummaryBox { background-color: @subtleGround; border: 1px solid @inputBorder; border-radius: 10px; }

/* Profile and notifications */
QWidget#profilePage, QWidget#notificationsPage { background-color: @background; }
QFrame#profilePanel { background-color: @surface; border: 1px solid @cardBorder; border-radius: 16px; }
QLabel#profileChip { color: @slate; background-color: @mutedGround; border-radius: 8px; padding: 3px 8px; font-size: 12px; }
QLabel#profileRoleChip { color: @primary; background-color: @primarySoft; border-radius: 12px; padding: 6px 12px; font-weight: 700; }
QLabel#profileHeaderIcon { background-color: @primarySoft; border-radius: 24px; }
QLabel#profileAvatar { background-color: @primarySoft; border: 3px solid @primary; border-radius: 48px; }
QToolButton#profilePhotoButton { background-color: @primary; border: 2px solid @surface; border-radius: 15px; }
QLabel#passwordAdvice { background-color: @warningGround; border: 1px solid @warningLine; border-radius: 10px; padding: 10px; }
QPushButton#profileUpdateButton { color: @surface; background-color: @primary; border: 2px solid transparent; border-radius: 10px; padding: 5px 12px; font-weight: 700; }
QPushButton#profileUpdateButton:disabled { background-color: @secondary; }
QPushButton#changePasswordButton { color: @ink; background-color: @star; border: 2px solid transparent; border-radius: 10px; padding: 5px 12px; font-weight: 700; }
QPushButton#changePasswordButton:disabled { background-color: @starSoft; }
QPushButton#refreshHistoryButton, QPushButton#switchAccountButton { color: @primary; background-color: @surface; border: 1.5px solid @primary; border-radius: 10px; padding: 6px 12px; font-weight: 600; }
QPushButton#profileSignOutButton { color: @onError; background-color: @error; border: 2px solid transparent; border-radius: 10px; padding: 5px 12px; font-weight: 700; }
QPushButton#profileUpdateButton:focus, QPushButton#changePasswordButton:focus, QPushButton#profileSignOutButton:focus { border: 2px solid @ink; }
QFrame#notificationCard { background-color: @surface; border: 1.2px solid @cardBorder; border-radius: 14px; }
QFrame#notificationCard[unread="true"] { border: 1.5px solid @secondary; }
QFrame#notificationCard:focus { border-color: @primary; }
QLabel#unreadDot { background-color: @primary; border-radius: 4px; }
QPushButton#markAllReadButton { color: @primary; background: transparent; border: 1px solid transparent; font-weight: 700; padding: 5px 7px; }
QPushButton#markAllReadButton:focus { border: 1px solid @primary; border-radius: 8px; }

/* Catalogue views: masters, profiles, sample types, calculations */
QWidget#catalogueFilterBar { background-color: @surface; border: 1px solid @cardBorder; border-radius: 12px; }
QPushButton[variant="danger"] { color: @surface; background-color: @danger; border: 2px solid transparent; border-radius: 10px; padding: 6px 12px; }
QPushButton[variant="danger"]:focus { border: 2px solid @ink; }
QPushButton[variant="dangerOutline"] { color: @danger; background: @surface; border: 1.5px solid @dangerLine; border-radius: 8px; padding: 3px 10px; }
QPushButton[variant="dangerOutline"]:hover, QPushButton[variant="dangerOutline"]:focus { background-color: @dangerSoft; }
QPushButton:disabled[variant="rowAction"], QPushButton:disabled[variant="dangerOutline"] { color: @hint; border-color: @divider; }
QLabel#formulaStrip { background-color: @slateDeep; border-radius: 10px; padding: 12px; }
QLabel#formulaStrip[empty="true"] { color: @scrollHandle; font-style: italic; }
QLabel#formulaStrip:focus { border: 2px solid @teal; }
QLabel#simulatorFormula, QLabel#calculationFormula { background-color: @slateDeep; border-radius: 8px; padding: 8px 10px; font-family: monospace; }
QPushButton[formulaKey="op"] { color: @surface; background-color: @slateDeep; border: none; border-radius: 8px; padding: 8px 0; font-weight: 700; }
QPushButton[formulaKey="digit"] { color: @ink; background-color: @mutedGround; border: none; border-radius: 8px; padding: 8px 0; font-weight: 700; }
QPushButton[formulaKey]:focus { border: 2px solid @teal; }
QListView#reorderList::item, QListWidget#profileTestList::item, QListWidget#formulaOperands::item { padding: 8px 6px; border-bottom: 1px solid @divider; }
QLabel#simulatorResult { background-color: @successSoft; border-radius: 8px; padding: 10px; }

/* The list kit: status pills by tone, the list page's banner and its cards */
QLabel[statusPill="true"] { border-radius: 4px; padding: 3px 8px; }
@tonePills
QFrame#listBanner { background-color: @ink; border-radius: 14px; }
QLabel#listBannerTitle { color: @surface; }
QLabel#listBannerLine { color: @inputBorder; }
QScrollArea#listCardsScroll, QWidget#listCardsHolder { background: transparent; }

/* Referring doctors and patient directory */
QFrame#doctorsHeader, QFrame#patientsHeader { background-color: @slateDeep; border-radius: 14px; }
QFrame#doctorsHeader QLabel, QFrame#patientsHeader QLabel { color: @surface; }
QFrame[surface="directoryTile"] { background-color: @surface; border: 1px solid @cardBorder; border-radius: 12px; }
QFrame[surface="directoryCard"] { background-color: @surface; border: 1px solid @cardBorder; border-radius: 12px; }
QFrame[surface="directoryCard"]:focus { border: 2px solid @primary; }
QFrame[surface="directoryBand"] { background-color: @warningGround; border: 1px solid @warningLine; border-radius: 10px; }
QLineEdit#doctorsSearch, QLineEdit#patientsSearch { background-color: @surface; border: 1px solid @inputBorder; border-radius: 10px; padding: 8px 10px; }
QLineEdit#doctorsSearch:focus, QLineEdit#patientsSearch:focus { border: 1px solid @primary; }
QLabel[directoryBadge="brand"] { color: @primary; background-color: @primarySoft; border-radius: 6px; padding: 2px 8px; }
QLabel[directoryBadge="accent"] { color: @tealInk; background-color: @tealWash; border-radius: 6px; padding: 2px 8px; }
QLabel[directoryAvatar="true"] { background-color: @tealSoft; color: @tealInk; border-radius: 20px; }
QToolButton[directoryAction="true"] { background-color: @subtleGround; border: 1px solid @cardBorder; border-radius: 8px; }
QToolButton[directoryAction="true"]:hover, QToolButton[directoryAction="true"]:focus { border-color: @primary; background-color: @primarySoft; }
QToolButton#doctorsFab, QToolButton#patientsFab { background-color: @primary; border: none; border-radius: 28px; }
QToolButton#doctorsFab:focus, QToolButton#patientsFab:focus { border: 3px solid @primaryDeep; }
/* Income and expenses */
QPushButton#fab_add_financial { background-color: @teal; border: none; border-radius: 28px; }
QPushButton#fab_add_financial:hover, QPushButton#fab_add_financial:focus { background-color: @tealInk; }
QFrame#financialsSkipped { background-color: @warningGround; border: 1px solid @warningLine; border-radius: 12px; }
QFrame#ledgerCard { background-color: @surface; border: 1px solid @cardBorder; border-radius: 14px; }
QFrame#ledgerCard QLabel { border: none; }
QLabel#ledgerCardNumber { color: @slate; background-color: @mutedGround; border-radius: 8px; }
QLabel#ledgerKindPill, QLabel#ledgerModePill, QLabel#autoSyncedBadge { border-radius: 6px; padding: 2px 8px; font-size: 11px; font-weight: 700; }
QLabel#ledgerKindPill[tone="success"] { color: @successInk; background-color: @successWash; }
QLabel#ledgerKindPill[tone="info"] { color: @blueInk; background-color: @blueWash; }
QLabel#ledgerModePill, QLabel#autoSyncedBadge { color: @slate; background-color: @mutedGround; }
QLabel#ledgerCardAmount { font-size: 16px; font-weight: 800; }
QLabel#ledgerCardAmount[tone="success"] { color: @success; }
QLabel#ledgerCardAmount[tone="danger"] { color: @danger; }
QLabel#ledgerCardAmount[tone="muted"] { color: @muted; }
QFrame#ledgerCard QPushButton#rowAction_edit { background-color: @blueWash; border: 1px solid @blue; border-radius: 6px; }
QFrame#ledgerCard QPushButton#rowAction_delete { background-color: @dangerSoft; border: 1px solid @dangerLine; border-radius: 6px; }
QPushButton[variant="choice"] { text-align: left; color: @ink; background-color: @surface; border: 1px solid @inputBorder; border-radius: 12px; padding: 12px 14px; font-weight: 600; }
QPushButton[variant="choice"]:hover, QPushButton[variant="choice"]:focus { border-color: @teal; background-color: @tealWash; }
QTabBar#ledgerTabs::tab { padding: 8px 16px; color: @muted; border: none; border-bottom: 2px solid transparent; }
QTabBar#ledgerTabs::tab:selected { color: @ink; border-bottom: 2px solid @teal; }
QTabBar#ledgerTabs::tab:focus { color: @tealInk; }
/* Catalogue and checkout */
QWidget[checkoutPage="true"] { background-color: @background; }
QWidget#checkoutBottomBar { background-color: @surface; border-top: 1px solid @divider; }
QFrame[checkoutCard="true"] { background-color: @surface; border: 1px solid @cardBorder; border-radius: 14px; }
QFrame[checkoutCard="true"] QLabel { border: none; background: transparent; }
QFrame#ageRangesTable { border: 1px solid @inputBorder; border-radius: 8px; }
QLabel#detailIcon, QLabel#reviewTestIcon { background-color: @primarySoft; border-radius: 12px; }
QLabel[gender="male"] { color: @blue; }
QLabel[gender="female"] { color: @danger; }
QLabel[gender="other"] { color: @teal; }
QRadioButton[checkoutChoice="true"] { background-color: @surface; border: 1.5px solid @cardBorder; border-radius: 12px; padding: 8px 14px; font-weight: 600; }
QRadioButton[checkoutChoice="true"]:checked { border-color: @primary; }
QRadioButton[checkoutChoice="true"]:focus { border-color: @primaryLight; background-color: @primarySoft; }
QListView#catalogueList { background: transparent; border: none; }
/* Staff accounts and stock */
QFrame[surface="recordCard"] { background-color: @surface; border: 1px solid @inputBorder; border-radius: 12px; }
QFrame[surface="recordCard"][tone="low"] { border: 2px solid @dangerLine; }
QFrame#lowStockBanner { background-color: @warningGround; border: 1px solid @warningLine; border-radius: 12px; }
QPushButton[variant="dark"] { color: @surface; background-color: @slateDeep; border: none; border-radius: 10px; padding: 6px 12px; font-weight: 600; }
QPushButton[variant="dark"]:hover, QPushButton[variant="dark"]:focus { background-color: @ink; }
QCheckBox[surface="permissionRow"] { background-color: @surface; border: 1px solid @inputBorder; border-radius: 8px; padding: 6px 8px; }
QCheckBox[surface="permissionRow"]:checked { background-color: @tealWash; border: 1.5px solid @teal; }
QCheckBox[surface="permissionRow"]:focus { border: 2px solid @primary; padding: 5px 7px; }
/* Laboratory settings */
QWidget#settingsPage { background-color: @background; }
QFrame#settingsCard { background-color: @surface; border: 1px solid @cardBorder; border-radius: 16px; }
QFrame#settingsFooter { background-color: @surface; border-top: 1px solid @divider; }
QTabBar#settingsTabBar::tab { color: @slate; background: @surface; border: 1px solid @inputBorder; border-radius: 14px; padding: 7px 10px; margin-right: 4px; }
QTabBar#settingsTabBar::tab:selected { color: @surface; background-color: @teal; border-color: @teal; font-weight: 700; }
QTabBar#settingsTabBar::tab:hover:!selected { background-color: @tealWash; }
QFrame#settingsImageBox { background-color: @subtleGround; border: 1px solid @inputBorder; border-radius: 12px; }
QLabel#settingsImagePreview { color: @muted; background-color: @surface; border: 1.5px dashed @inputBorder; border-radius: 10px; }
QLabel#settingsImagePreview[filled="true"] { border: 1.5px solid @tealLine; }
QLabel#newFileBadge { color: @surface; background-color: @teal; border-radius: 6px; padding: 2px 6px; font-size: 11px; font-weight: 700; }
QPushButton#settingsImageUpload { color: @tealInk; background-color: @surface; border: 1px solid @tealLine; border-radius: 8px; padding: 6px 10px; }
QPushButton#settingsImageRemove { color: @danger; background-color: @surface; border: 1px solid @dangerLine; border-radius: 8px; padding: 6px 10px; }
QPushButton#settingsImageUpload:focus, QPushButton#settingsImageRemove:focus { border-width: 2px; }
QLabel#settingsNote[kind="info"] { color: @blueInk; background-color: @blueWash; border-radius: 10px; padding: 10px; }
QFrame#settingsSpacingBox { background-color: @successSoft; border: 1px solid @successWash; border-radius: 12px; }
QFrame#settingsDivider { color: @divider; }
QPushButton#saveSettingsButton { color: @surface; background-color: @teal; border: 2px solid transparent; border-radius: 10px; padding: 0 20px; font-weight: 700; }
QPushButton#saveSettingsButton:disabled { background-color: @tealLine; }
QPushButton#saveSettingsButton:focus { border: 2px solid @ink; }
QPushButton#settingsReload { color: @tealInk; background-color: @surface; border: 1px solid @tealLine; border-radius: 8px; padding: 6px 12px; }
QLineEdit[invalid="true"], QPlainTextEdit[invalid="true"] { border: 1.5px solid @danger; }

)";

// `rules`, all of the sheet's or some of its sections, with the generated rules in place of
// the names standing for them and the colours filled in.
QString styleSheetText(const QString &rules)
{
    const QHash<QString, QColor> colours = {
        {QStringLiteral("primary"), hue::primary},
        {QStringLiteral("primaryLight"), hue::primaryLight},
        {QStringLiteral("primaryDeep"), hue::primaryDeep},
        {QStringLiteral("primarySoft"), hue::primarySoft},
        {QStringLiteral("secondary"), hue::secondary},
        {QStringLiteral("surface"), hue::surface},
        {QStringLiteral("background"), hue::background},
        {QStringLiteral("subtleGround"), hue::subtleGround},
        {QStringLiteral("mutedGround"), hue::mutedGround},
        {QStringLiteral("alternateGround"), hue::alternateGround},
        {QStringLiteral("ink"), hue::ink},
        {QStringLiteral("muted"), hue::muted},
        {QStringLiteral("slate"), hue::slate},
        {QStringLiteral("hint"), hue::hint},
        {QStringLiteral("inputBorder"), hue::inputBorder},
        {QStringLiteral("cardBorder"), hue::cardBorder},
        {QStringLiteral("divider"), hue::divider},
        {QStringLiteral("scrollHandle"), hue::scrollHandle},
        {QStringLiteral("error"), hue::error},
        {QStringLiteral("errorSoft"), hue::errorSoft},
        {QStringLiteral("success"), hue::success},
        {QStringLiteral("successWash"), hue::successWash},
        {QStringLiteral("successInk"), hue::successInk},
        {QStringLiteral("slateDeep"), hue::slateDeep},
        {QStringLiteral("star"), hue::star},
        {QStringLiteral("onAccentWash"), hue::onAccentWash},
        {QStringLiteral("onAccentText"), hue::onAccentText},
        {QStringLiteral("starSoft"), hue::starSoft},
        {QStringLiteral("blue"), hue::blue},
        {QStringLiteral("blueInk"), hue::blueInk},
        {QStringLiteral("blueWash"), hue::blueWash},
        {QStringLiteral("tealLine"), hue::tealLine},
        {QStringLiteral("tealInk"), hue::tealInk},
        {QStringLiteral("successSoft"), hue::successSoft},
        {QStringLiteral("teal"), hue::teal},
        {QStringLiteral("sky"), hue::sky},
        {QStringLiteral("skySoft"), hue::skySoft},
        {QStringLiteral("amber"), hue::amber},
        {QStringLiteral("night"), hue::night},
        {QStringLiteral("tealSoft"), hue::tealSoft},
        {QStringLiteral("tealWash"), hue::tealWash},
        {QStringLiteral("warningIcon"), hue::warningIcon},
        {QStringLiteral("danger"), hue::danger},
        {QStringLiteral("dangerSoft"), hue::dangerSoft},
        {QStringLiteral("dangerLine"), hue::dangerLine},
        {QStringLiteral("warningGround"), hue::warningGround},
        {QStringLiteral("warningLine"), hue::warningLine},
        {QStringLiteral("warningInk"), hue::warningInk},
        {QStringLiteral("warningText"), hue::warningText},
        {QStringLiteral("whatsApp"), hue::whatsApp},
        {QStringLiteral("whatsAppHover"), AppTheme::whatsAppHover},
        {QStringLiteral("onWhatsApp"), AppTheme::onWhatsApp},
        {QStringLiteral("onError"), AppTheme::onError},
        {QStringLiteral("skyInk"), hue::skyInk},
        {QStringLiteral("tealDeep"), hue::tealDeep},
        {QStringLiteral("tableHeadingLight"), AppTheme::tableHeadingLight},
        {QStringLiteral("onTableHeadingLight"), AppTheme::onTableHeadingLight},
        {QStringLiteral("tableHeadingReport"), AppTheme::tableHeadingReport},
        {QStringLiteral("onTableHeading"), AppTheme::onTableHeading},
    };
    // Each block is made only where the rules name it.
    const auto names = [&rules](const char *block) { return rules.contains(QLatin1String(block)); };
    QString roles;
    for (int i = 0; names("@textRoles") && i <= int(AppTheme::TextRole::warningTitle); ++i) {
        const auto role = AppTheme::TextRole(i);
        roles += QStringLiteral("QLabel[textRole=\"%1\"] { color: %2; }\n")
                     .arg(AppTheme::textRoleName(role), AppTheme::css(AppTheme::textRoleColour(role)));
    }
    // The dialog's main button is filled with the teal, or with the danger red where it
    // destroys; its other states are shades of that fill.
    QString dialogPrimary;
    for (const auto &[destructive, fill] : {std::pair{false, AppTheme::accent}, std::pair{true, AppTheme::danger}}) {
        if (!names("@dialogPrimary"))
            break;
        const QString selector = QStringLiteral("QPushButton#dialogPrimary[destructive=\"%1\"]")
                                     .arg(destructive ? QStringLiteral("true") : QStringLiteral("false"));
        dialogPrimary += QStringLiteral("%1 { background-color: %2; color: @surface; border: 2px solid transparent;"
                                        " border-radius: 8px; padding: 0px 16px; font-size: 12.5px; font-weight: 800; }\n"
                                        "%1:hover { background-color: %3; }\n"
                                        "%1:focus { border: 2px solid %4; }\n"
                                        "%1:disabled { background-color: %5; color: @surface; }\n")
                             .arg(selector, AppTheme::css(fill), AppTheme::css(fill.darker(110)),
                                  AppTheme::css(fill.darker(140)), AppTheme::css(fill.lighter(140)));
    }
    // The support strip's chips lighten a little under the pointer.
    QString supportChips;
    for (const AppTheme::ChipColours &chip : names("@supportChips") ? AppTheme::supportChipColours() : QList<AppTheme::ChipColours>()) {
        supportChips += QStringLiteral("QPushButton#%1 { color: %4; background-color: %2; border: none; border-radius: 12px;"
                                       " padding: 3px 10px; }\nQPushButton#%1:hover { background-color: %3; }\n")
                            .arg(QLatin1String(chip.name), AppTheme::css(chip.ground), AppTheme::css(chip.ground.lighter(115)),
                                 AppTheme::css(chip.text));
    }
    // A status pill takes its colours from its tone.
    QString tonePills;
    const QList<AppTheme::ChipColours> tones = names("@tonePills") ? AppTheme::toneColours() : QList<AppTheme::ChipColours>();
    for (const AppTheme::ChipColours &tone : tones)
        tonePills += QStringLiteral("QLabel[statusPill=\"true\"][tone=\"%1\"] { color: %3; background-color: %2; }\n")
                         .arg(QLatin1String(tone.name), AppTheme::css(tone.ground), AppTheme::css(tone.text));
    // A card's row-action button takes the tone of its action, as the table's chips do.
    for (const AppTheme::ChipColours &tone : tones)
        tonePills += QStringLiteral("QPushButton[variant=\"rowAction\"][tone=\"%1\"] { color: %3; background-color: %2; border-color: %2; }\n"
                                    "QPushButton[variant=\"rowAction\"][tone=\"%1\"]:hover, QPushButton[variant=\"rowAction\"][tone=\"%1\"]:focus"
                                    " { border-color: %3; }\n"
                                    "QPushButton[variant=\"rowAction\"][tone=\"%1\"]:disabled { color: @hint; background: transparent; border-color: @divider; }\n")
                         .arg(QLatin1String(tone.name), AppTheme::css(tone.ground), AppTheme::css(tone.text));
    QString sheet = QString(rules)
                        .replace(QLatin1String("@textRoles"), roles)
                        .replace(QLatin1String("@dialogPrimary"), dialogPrimary)
                        .replace(QLatin1String("@supportChips"), supportChips)
                        .replace(QLatin1String("@tonePills"), tonePills);
    // Filled in by a plain scan: a pattern here would load and compile the expression
    // engine before the first window is drawn, for this alone.
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    QString out;
    out.reserve(sheet.size());
    qsizetype from = 0;
    for (qsizetype at = sheet.indexOf(u'@'); at >= 0; at = sheet.indexOf(u'@', at + 1)) {
        qsizetype end = at + 1;
        while (end < sheet.size() && isLetter(sheet.at(end)))
            ++end;
        if (end == at + 1)
            continue;
        out += QStringView(sheet).mid(from, at - from);
        const QString name = sheet.mid(at + 1, end - at - 1);
        const auto found = colours.constFind(name);
        if (found == colours.cend())
            qCWarning(lcTheme) << "Style sheet names an unknown colour:" << QLatin1Char('@') + name;
        out += found == colours.cend() ? QLatin1Char('@') + name
               : found->alpha() == 255 ? AppTheme::css(*found)
                                       : found->name(QColor::HexArgb);
        from = end;
    }
    out += QStringView(sheet).mid(from);
    return out;
}

// The rules before the first section and the sections the sign-in screen and what it opens
// are styled by; every other section selects only widgets of the pages it is named after.
// Cut from the rules as written, before they are made wide characters: the sheet is long,
// and this runs before the first window is drawn.
QString signInSections(std::string_view sheet)
{
    static constexpr std::string_view kept[] = {"Forms in sheets", "Dialogs", "Sign-in", "Password recovery"};
    constexpr std::string_view blank = " \t\n\r\f\v";
    const std::size_t first = sheet.find_first_not_of(blank);
    sheet = first == std::string_view::npos ? std::string_view() : sheet.substr(first, sheet.find_last_not_of(blank) + 1 - first);
    const auto latin1 = [](std::string_view text) { return QLatin1StringView(text.data(), qsizetype(text.size())); };
    constexpr std::string_view opening = "\n/* ";
    std::size_t at = sheet.find(opening);
    QString out = latin1(sheet.substr(0, at));
    while (at != std::string_view::npos) {
        const std::size_t next = sheet.find(opening, at + 1);
        const std::string_view section = sheet.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        const std::string_view title = section.substr(opening.size(), section.find(" */") - opening.size());
        if (std::find(std::begin(kept), std::end(kept), title) != std::end(kept))
            out += latin1(section);
        at = next;
    }
    return out;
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
        // Read in place from the program's resources rather than through a copy of the file.
        const QResource file(QString::fromLatin1(fontFiles[i]));
        const QByteArray face = !file.isValid() ? QByteArray()
            : file.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), file.size())
            : file.uncompressedData();
        if (!face.isEmpty() && QFontDatabase::addApplicationFontFromData(face) >= 0)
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

QList<AppTheme::ChipColours> AppTheme::toneColours()
{
    return {{"neutral", mutedGround, inkSecondary},
            {"success", successWash, successInk},
            {"warning", warningSoft, warningText},
            {"danger", dangerSoft, danger},
            {"info", infoWash, infoInk}};
}

QList<AppTheme::ChipColours> AppTheme::strongToneColours()
{
    const auto strong = [](const char *name, QColor text) {
        QColor wash = text;
        wash.setAlpha(36);
        return ChipColours{name, wash, text, text};
    };
    return {strong("neutral", inkQuiet), strong("success", successBright), strong("warning", warningStrong), strong("danger", dangerBright),
            strong("info", link)};
}

QList<AppTheme::ChipColours> AppTheme::receiptToneColours()
{
    QList<ChipColours> colours = strongToneColours();
    colours[1] = {"success", successWash, successInk, successEdge};
    colours[2] = {"warning", warningSoft, warningText, warningEdge};
    colours[3] = {"danger", dangerSoft, dangerDeep, dangerEdge};
    return colours;
}

QList<AppTheme::ChipColours> AppTheme::resultCountColours()
{
    return {{"profile", accent, onAccent}, {"department", inkDarkest, scrollHandle}};
}

QColor AppTheme::categoryTint(const QString &category)
{
    static const QHash<QString, QColor> tints{
        {QStringLiteral("Cardiac"), QColor(0xFF, 0xE8, 0xEC)},       {QStringLiteral("Lungs"), QColor(0xE6, 0xFA, 0xF3)},
        {QStringLiteral("Thyroid"), QColor(0xFF, 0xF4, 0xE5)},       {QStringLiteral("Child"), QColor(0xF2, 0xEF, 0xFF)},
        {QStringLiteral("Hormonal"), QColor(0xE8, 0xF4, 0xFF)},      {QStringLiteral("Liver"), hue::tintGreen},
        {QStringLiteral("Kidneys"), QColor(0xFF, 0xED, 0xE6)},       {QStringLiteral("Diabetes"), hue::tintPink},
        {QStringLiteral("Pregnancy"), hue::tintAmber},                    {QStringLiteral("Bones"), QColor(0xEC, 0xEF, 0xF1)},
        {QStringLiteral("Widal / Fever"), hue::tintCyan},                 {QStringLiteral("Covid-19"), QColor(0xFF, 0xEB, 0xEE)},
    };
    return tints.value(category, QColor(0xF2, 0xEF, 0xFF));
}

namespace {
// The chart's series: each mark's hue, and the deeper shade of the same hue its words take.
struct ChartShade {
    QColor mark;
    QColor text;
};
constexpr ChartShade chartShades[] = {{hue::teal, hue::tealInk},     {hue::sky, hue::skyInk},  {hue::violet, hue::purple},
                                      {hue::amber, hue::warningText}, {hue::pink, hue::pinkInk}};
constexpr int chartShadeCount = int(std::size(chartShades));
const ChartShade &chartShade(int index) { return chartShades[((index % chartShadeCount) + chartShadeCount) % chartShadeCount]; }
} // namespace

QColor AppTheme::chartSeries(int index) { return chartShade(index).mark; }

QColor AppTheme::chartSeriesText(int index) { return chartShade(index).text; }

int AppTheme::chartSeriesCount() { return chartShadeCount; }

QColor AppTheme::tileTint(int index)
{
    static constexpr QColor tints[] = {hue::tintGreen, hue::tintPink,  hue::tintCyan,  hue::tintAmber,  hue::tintTeal,
                                       hue::tintViolet, hue::tintPeach, hue::tintLilac, hue::tintIndigo, hue::tintBlue};
    constexpr int count = int(std::size(tints));
    return tints[((index % count) + count) % count];
}

QList<AppTheme::ChipColours> AppTheme::supportChipColours()
{
    // The red chip is a shade deeper than the error red, so that it lightened under the
    // pointer still carries white.
    return {{"tutorialButton", error.darker(115), onError}, {"supportPhoneChip", inkStrong, surface}, {"whatsAppSupportChip", whatsAppDeep, onWhatsApp}};
}

QColor AppTheme::labelOnFill(const QColor &ground)
{
    const qreal onWhite = contrastRatio(surface, ground);
    if (onWhite >= 4.5)
        return surface;
    return contrastRatio(ink, ground) > onWhite ? ink : surface;
}

qreal AppTheme::contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString AppTheme::textRoleName(TextRole role)
{
    switch (role) {
    case TextRole::display: return QStringLiteral("display");
    case TextRole::heading: return QStringLiteral("heading");
    case TextRole::title: return QStringLiteral("title");
    case TextRole::label: return QStringLiteral("label");
    case TextRole::body: return QStringLiteral("body");
    case TextRole::paragraph: return QStringLiteral("paragraph");
    case TextRole::caption: return QStringLiteral("caption");
    case TextRole::hint: return QStringLiteral("hint");
    case TextRole::accent: return QStringLiteral("accent");
    case TextRole::error: return QStringLiteral("error");
    case TextRole::danger: return QStringLiteral("danger");
    case TextRole::success: return QStringLiteral("success");
    case TextRole::onAccent: return QStringLiteral("onAccent");
    case TextRole::warning: return QStringLiteral("warning");
    case TextRole::warningTitle: return QStringLiteral("warningTitle");
    }
    return QString();
}

QFont AppTheme::textRoleFont(TextRole role)
{
    switch (role) {
    case TextRole::display: return font(26, QFont::Bold);
    case TextRole::heading: return font(22, QFont::Bold);
    case TextRole::title: return font(16, QFont::DemiBold);
    case TextRole::label: return font(13, QFont::DemiBold);
    case TextRole::body: return font(bodyPixelSize);
    case TextRole::paragraph: return font(13);
    case TextRole::caption: return font(12);
    case TextRole::hint: return font(12);
    case TextRole::accent: return font(13, QFont::Bold);
    case TextRole::error:
    case TextRole::danger:
    case TextRole::success: return font(13, QFont::Medium);
    case TextRole::onAccent: return font(bodyPixelSize, QFont::DemiBold);
    case TextRole::warning: return font(13);
    case TextRole::warningTitle: return font(14.5, QFont::Bold);
    }
    return font(bodyPixelSize);
}

QColor AppTheme::textRoleColour(TextRole role)
{
    switch (role) {
    case TextRole::display:
    case TextRole::heading:
    case TextRole::title:
    case TextRole::label:
    case TextRole::body: return ink;
    case TextRole::paragraph: return inkSecondary;
    case TextRole::caption: return muted;
    case TextRole::hint: return hint;
    case TextRole::accent: return primary;
    case TextRole::error: return error;
    case TextRole::danger: return danger;
    case TextRole::success: return success;
    case TextRole::onAccent: return surface;
    case TextRole::warning: return warningText;
    case TextRole::warningTitle: return warningInk;
    }
    return ink;
}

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

AppTheme::Theme AppTheme::lightTheme(Sheets sheets)
{
    Theme theme;
    QPalette &p = theme.palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, disabled ? muted : ink);
        p.setColor(group, QPalette::Base, disabled ? mutedGround : surface);
        p.setColor(group, QPalette::AlternateBase, alternateGround);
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
        p.setColor(group, QPalette::Shadow, inkDarkest);
    }
    // The sheet is long and its colours are filled in by pattern: worked out once per run.
    // The sign-in rules are taken from the rules as written, so that a start at the sign-in
    // screen fills in the colours of its own few sections only.
    if (sheets == Sheets::both) {
        static const QString sheet = styleSheetText(QString::fromLatin1(sheetRules)).trimmed();
        theme.styleSheet = sheet;
    }
    static const QString signInSheet = styleSheetText(signInSections(sheetRules));
    theme.signInSheet = signInSheet;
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
