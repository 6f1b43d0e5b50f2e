/*
 * Holds the look of the application: its colours, its typefaces and the text of its style sheet.
 * Raw hues feed the constant colour roles, and helpers turn those roles into chip colours, chart
 * colours, fonts and contrast choices. lightTheme() gathers palette, font and style sheets into
 * one value; styleSheetText() makes the sheets by expanding generated blocks in the rules and then
 * replacing colour names with values. Font weights are registered through a shared table of flags:
 * installFonts() loads the common ones, and font() brings in the rest when a weight not yet
 * registered is asked for.
 */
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

// The style sheet is a resource of this layer: named here, so that a static link keeps it.
static void initThemeResources() { Q_INIT_RESOURCE(theme); }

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
// The fourth number is the alpha, 255 being opaque: 46 lets about 18% of the white through. In the
// style sheet such a colour has to be written with its alpha, which AppTheme::css() drops;
// styleSheetText() chooses the form.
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

// constinit makes the compiler refuse a value that is not constant, so these roles are ready
// before any start-up code runs and may be read from the initialisers of other files' globals,
// whatever their order.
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
// From here on a role's name can differ from its hue's. The style sheet mostly uses the hue's
// name, so this colour is @slate there and not @inkSecondary.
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
// Several roles share one hue from here on. They stay separate names so that one use can be
// pointed at another hue without moving the rest; changing the hue itself moves them all.
constinit const QColor AppTheme::onAccent = hue::surface;
constinit const QColor AppTheme::scrim = hue::night;
constinit const QColor AppTheme::shadow = hue::night;
// Dark ink rather than white: by contrastRatio() white on the messaging green reaches only about 2
// to 1, the ink about 7.8.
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
// darker(108) divides the colour's HSV value by 1.08, so the green's 211 becomes about 195; the
// 115 above gives about 183. QColor works this out at run time, which is why these two cannot be
// constinit like the others.
const QColor AppTheme::whatsAppHover = hue::whatsApp.darker(108);

namespace {

// The order is part of the meaning: a file's place is its weight divided by 100, less one.
// fileIndexOf(), the ranges given to registerWeights() and the flags in fontRegistered all count
// on it, so a file put in or taken out in the middle shifts every weight after it.
const char *const fontFiles[] = {
    ":/fonts/Outfit_100Thin.ttf",     ":/fonts/Outfit_200ExtraLight.ttf", ":/fonts/Outfit_300Light.ttf",
    ":/fonts/Outfit_400Regular.ttf",  ":/fonts/Outfit_500Medium.ttf",     ":/fonts/Outfit_600SemiBold.ttf",
    ":/fonts/Outfit_700Bold.ttf",     ":/fonts/Outfit_800ExtraBold.ttf",  ":/fonts/Outfit_900Black.ttf",
};

// The rules of the whole application, in resources/theme/app.qss. Colours are written as
// @name of a named colour of AppTheme; widgets are selected by object name or by a dynamic
// property (textRole, variant, surface), so that no widget needs a style sheet of its own. A
// start at the sign-in screen reads only the rules before the first section and the sections
// named in signInSections(): a rule that the sign-in screen or what it opens selects goes
// there. The file is stored uncompressed and read where it lies, with no copy.
std::string_view sheetRules()
{
    // Worked out on the first call and kept, a failure included: if the resource is missing, the
    // warning comes once and every later call gets the same empty rules. The view owns nothing; it
    // points at memory that lasts for the run.
    static const std::string_view rules = [] {
        // Has to come before the look-up, since in a static link the resource may not be
        // registered until then. The helper stands outside the namespace because Q_INIT_RESOURCE
        // cannot be used inside one.
        initThemeResources();
        const QResource file(QStringLiteral(":/theme/app.qss"));
        if (!file.isValid()) {
            qCWarning(lcTheme) << "The style sheet is missing from the program's resources";
            return std::string_view();
        }
        // The view may outlive `file`: for an uncompressed resource data() points into the
        // registered resource itself, not into the QResource object.
        if (file.compressionAlgorithm() == QResource::NoCompression)
            return std::string_view(reinterpret_cast<const char *>(file.data()), std::size_t(file.size()));
        // Compressed against its listing: unpacked once and kept for the run.
        static const QByteArray unpacked = file.uncompressedData();
        // The bytes belong to the static above. With a local array the view would point at freed
        // memory as soon as the lambda returned.
        return std::string_view(unpacked.constData(), std::size_t(unpacked.size()));
    }();
    return rules;
}

// `rules`, all of the sheet's or some of its sections, with the generated rules in place of
// the names standing for them and the colours filled in.
QString styleSheetText(const QString &rules)
{
    // The names the sheet may use after an @. A colour has to be listed here before a rule can
    // name it; being a role of AppTheme is not enough. An unlisted name is logged and left in the
    // sheet as written.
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
    // Calls for the rules of each text role, which are generated so that they cannot drift from
    // textRoleColour(). The loop counts from 0 up to warningTitle, so a role placed after that one
    // in the enumeration would get no rule until this bound is moved.
    QString roles;
    for (int i = 0; names("@textRoles") && i <= int(AppTheme::TextRole::warningTitle); ++i) {
        const auto role = AppTheme::TextRole(i);
        roles += QStringLiteral("QLabel[textRole=\"%1\"] { color: %2; }\n")
                     .arg(AppTheme::textRoleName(role), AppTheme::css(AppTheme::textRoleColour(role)));
    }
    // The dialog's main button is filled with the teal, or with the danger red where it
    // destroys; its other states are shades of that fill.
    QString dialogPrimary;
    // One pass for each value of the button's `destructive` property. The selector compares it as
    // text, hence the words "true" and "false".
    for (const auto &[destructive, fill] : {std::pair{false, AppTheme::accent}, std::pair{true, AppTheme::danger}}) {
        if (!names("@dialogPrimary"))
            break;
        const QString selector = QStringLiteral("QPushButton#dialogPrimary[destructive=\"%1\"]")
                                     .arg(destructive ? QStringLiteral("true") : QStringLiteral("false"));
        // The transparent border keeps the room that the focus border takes, so the button does
        // not change size on focus. For the teal, whose HSV value is 129, hover gives about 117,
        // the focus border about 92 and disabled about 180. The danger red's 204 would pass 255
        // when lightened by 140, and Qt then takes the excess off its saturation. @surface is left
        // in on purpose: the colour scan below fills it in.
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
    // A chip's name is used as the object name of its button, so the names in supportChipColours()
    // have to equal those the widgets set. When the rules do not ask for the block the list is
    // empty and nothing is made.
    for (const AppTheme::ChipColours &chip : names("@supportChips") ? AppTheme::supportChipColours() : QList<AppTheme::ChipColours>()) {
        supportChips += QStringLiteral("QPushButton#%1 { color: %4; background-color: %2; border: none; border-radius: 12px;"
                                       " padding: 3px 10px; }\nQPushButton#%1:hover { background-color: %3; }\n")
                            .arg(QLatin1String(chip.name), AppTheme::css(chip.ground), AppTheme::css(chip.ground.lighter(115)),
                                 AppTheme::css(chip.text));
    }
    // A status pill takes its colours from its tone.
    QString tonePills;
    // Fetched once for both loops below. An empty list, when the rules do not name the block,
    // makes both of them do nothing.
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
    // The blocks go in before the colours are filled in, because their own text holds names such
    // as @hint and @divider. These replacements match plain text, not whole names: a colour whose
    // name began with one of the four block names would be cut into here.
    QString sheet = QString(rules)
                        .replace(QLatin1String("@textRoles"), roles)
                        .replace(QLatin1String("@dialogPrimary"), dialogPrimary)
                        .replace(QLatin1String("@supportChips"), supportChips)
                        .replace(QLatin1String("@tonePills"), tonePills);
    // Filled in by a plain scan: a pattern here would load and compile the expression
    // engine before the first window is drawn, for this alone.
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    // Three positions drive the scan: `at` is the current @, `end` the first character after its
    // name, and `from` the start of the text not yet copied to `out`.
    QString out;
    out.reserve(sheet.size());
    qsizetype from = 0;
    // A name is the longest run of letters after the @, so @primaryLight is read whole and never
    // as @primary followed by "Light". Digits, hyphens and underscores end a name, which is why
    // the names in the table are made of letters alone.
    for (qsizetype at = sheet.indexOf(u'@'); at >= 0; at = sheet.indexOf(u'@', at + 1)) {
        qsizetype end = at + 1;
        while (end < sheet.size() && isLetter(sheet.at(end)))
            ++end;
        // An @ with no letter after it is ordinary text. `from` is not moved, so it is copied
        // along with the next piece or with the tail.
        if (end == at + 1)
            continue;
        out += QStringView(sheet).mid(from, at - from);
        const QString name = sheet.mid(at + 1, end - at - 1);
        const auto found = colours.constFind(name);
        if (found == colours.cend())
            qCWarning(lcTheme) << "Style sheet names an unknown colour:" << QLatin1Char('@') + name;
        // An unknown name goes back as it was written. An opaque colour becomes #RRGGBB; one with
        // alpha becomes #AARRGGBB, so @onAccentWash, white with alpha 46, gives #2effffff.
        out += found == colours.cend() ? QLatin1Char('@') + name
               : found->alpha() == 255 ? AppTheme::css(*found)
                                       : found->name(QColor::HexArgb);
        from = end;
    }
    // The text after the last name; with no names at all `from` is still 0 and this is the whole
    // sheet.
    out += QStringView(sheet).mid(from);
    return out;
}

// The rules before the first section and the sections the sign-in screen and what it opens
// are styled by; every other section selects only widgets of the pages it is named after.
// Cut from the rules as written, before they are made wide characters: the sheet is long,
// and this runs before the first window is drawn.
QString signInSections(std::string_view sheet)
{
    // Compared letter for letter with the section titles in the sheet. Renaming a section there
    // without changing it here drops its rules from the sign-in screen, and nothing is logged.
    static constexpr std::string_view kept[] = {"Forms in sheets", "Dialogs", "Sign-in", "Password recovery"};
    constexpr std::string_view blank = " \t\n\r\f\v";
    const std::size_t first = sheet.find_first_not_of(blank);
    // Trims both ends, as lightTheme() does for the full sheet. A sheet of blanks alone becomes
    // empty. With the leading line break gone, a comment at the very top does not match `opening`,
    // so it counts as text before the first section and is kept.
    sheet = first == std::string_view::npos ? std::string_view() : sheet.substr(first, sheet.find_last_not_of(blank) + 1 - first);
    // Each byte becomes one character, so UTF-8 text beyond ASCII would come out as several
    // characters.
    const auto latin1 = [](std::string_view text) { return QLatin1StringView(text.data(), qsizetype(text.size())); };
    // A section starts at any comment that begins its line with these characters. An indented
    // comment does not start one, but a plain remark at the start of a line does: inside a kept
    // section it would end that section, and the rules after it would be left out.
    constexpr std::string_view opening = "\n/* ";
    std::size_t at = sheet.find(opening);
    // With no section in the sheet `at` is npos, so this takes all of it and the loop does not
    // run.
    QString out = latin1(sheet.substr(0, at));
    while (at != std::string_view::npos) {
        // Searching from at + 1 steps past the opening already found; from `at` itself the same
        // one would be found for ever.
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
// Set by either install function and never cleared. While it is false font() registers nothing, so
// a program that has not installed the theme's typefaces can still ask for fonts without loading
// files.
bool fontsInstalled = false;

// Registers the files from index `from` to `to`, both included, and returns how many were newly
// registered. Files handled earlier are not counted, so a repeated call returns 0 even though the
// weights are there.
int registerWeights(int from, int to)
{
    int registered = 0;
    for (int i = from; i <= to; ++i) {
        if (fontRegistered[i])
            continue;
        // Set before the attempt, so a file that fails is not tried again. Otherwise font() would
        // go back to the files, and log the warning, each time such a weight was asked for.
        fontRegistered[i] = true;
        // Read in place from the program's resources rather than through a copy of the file.
        const QResource file(QString::fromLatin1(fontFiles[i]));
        // fromRawData() makes no copy, so the bytes must stay in place as long as the font is in
        // use; resource data built into the program does. A compressed file is unpacked into an
        // array that owns its bytes. A missing file gives an empty array, which is turned away
        // below without asking the font database.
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

// Gives the form #RRGGBB in capitals, #674AFF for the primary colour. Alpha is lost, so a
// translucent colour passed here comes out opaque.
QString AppTheme::css(const QColor &color) { return color.name(QColor::HexRgb).toUpper(); }

// The names are the values of the `tone` property that the generated pill and row-action rules
// select by. These entries give a ground and a text colour and leave the fourth field at its
// default.
QList<AppTheme::ChipColours> AppTheme::toneColours()
{
    return {{"neutral", mutedGround, inkSecondary},
            {"success", successWash, successInk},
            {"warning", warningSoft, warningText},
            {"danger", dangerSoft, danger},
            {"info", infoWash, infoInk}};
}

// Here the ground is the text colour itself at alpha 36, about 14%, so it takes on some of
// whatever lies behind it. These grounds must not be written through css(), which would make them
// solid and hide text of the same colour.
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
    // Starts from the strong tones and replaces three of them by position: 1 is success, 2 warning
    // and 3 danger. Neutral and info keep their translucent wash. Reordering strongToneColours()
    // without changing these indexes would put colours on the wrong tone.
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

// The category must match a key exactly, capitals and punctuation included, as in "Widal / Fever".
// Any other text, an empty one too, gets the fallback tint, which is the same as that of "Child".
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
// The remainder is taken twice because in C++ it keeps the sign of a negative number. With five
// shades, index 7 gives 2; index -1 gives -1, then 4 once five is added, so the result is always a
// valid place.
const ChartShade &chartShade(int index) { return chartShades[((index % chartShadeCount) + chartShadeCount) % chartShadeCount]; }
} // namespace

QColor AppTheme::chartSeries(int index) { return chartShade(index).mark; }

// Uses the same index as chartSeries(), so a series' words keep the hue of its mark.
QColor AppTheme::chartSeriesText(int index) { return chartShade(index).text; }

// From this index on the colours repeat: series 5 looks like series 0.
int AppTheme::chartSeriesCount() { return chartShadeCount; }

// Wraps round in both directions as the chart shades do: with ten tints, index 12 takes the third
// and index -1 the last.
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

// White is preferred, and is taken without looking further when it reaches 4.5 to 1, the WCAG AA
// level for normal text. On the teal it reaches about 4.7, so white it is; on the amber white has
// about 2.1 and the ink about 7.2, so the ink wins. A tie goes to white. The answer is the better
// of the two, not a promise of 4.5: on some middling grounds neither gets there.
QColor AppTheme::labelOnFill(const QColor &ground)
{
    const qreal onWhite = contrastRatio(surface, ground);
    if (onWhite >= 4.5)
        return surface;
    return contrastRatio(ink, ground) > onWhite ? ink : surface;
}

// The WCAG contrast ratio, from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0 +
// 0.05). The order of the arguments does not matter. Alpha is ignored, so a translucent colour has
// to be blended with its ground before it is passed.
qreal AppTheme::contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        // Undoes the sRGB encoding of a channel between 0 and 1, since the weights below apply to
        // linear light. Near black the curve is a straight line, elsewhere a power.
        const auto channel = [](qreal v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text here is what the sheet's textRole selectors compare with, so a widget's property must
// hold exactly this word. A value outside the enumeration gives a null string. There is no default
// case, which lets a compiler that checks switches point out a role that was left out.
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

// The weights named here lie between Medium and Bold, which installFonts() has already covered, so
// styling a label by its role does not load further files. A value outside the enumeration gets
// the body font.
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
    // font() rounds to whole pixels, so 14.5 is drawn at 15.
    case TextRole::warningTitle: return font(14.5, QFont::Bold);
    }
    return font(bodyPixelSize);
}

// Also the source of the generated textRole rules in the style sheet, so a change here reaches
// both the sheet and the code that asks for the colour directly.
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

// The first request for a weight not yet registered loads all the remaining files at once, not
// just its own. ExtraBold, 800, gives index 7, outside the 3 to 6 that installFonts() covers.
// Every file is marked as tried after that, so later calls go straight on.
QFont AppTheme::font(qreal pixelSize, QFont::Weight weight)
{
    // A weight not registered yet would fall back to the nearest one the first window
    // loaded; only once the theme's fonts are in use at all.
    if (fontsInstalled && !fontRegistered[fileIndexOf(weight)])
        AppTheme::installRemainingFonts();
    QFont f(fontFamily());
    // QFont takes pixel sizes as whole numbers, and halves go up: 12.5 becomes 13.
    f.setPixelSize(qRound(pixelSize));
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// With `both` the result carries the full sheet and the sign-in sheet; otherwise styleSheet is
// left empty and only signInSheet is filled. The palette and the font are the same in either case.
AppTheme::Theme AppTheme::lightTheme(Sheets sheets)
{
    Theme theme;
    QPalette &p = theme.palette;
    // Each group is filled in by hand. Active and inactive get equal colours, so a window does not
    // change its look when it loses the focus; disabled differs in its text, its input ground and
    // its selection.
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
        // A static inside the branch is made the first time the branch is reached, so a call for
        // the sign-in sheet alone never pays for the full one. The text is then shared by later
        // calls.
        static const QString sheet = styleSheetText(QLatin1StringView(sheetRules().data(), qsizetype(sheetRules().size()))).trimmed();
        theme.styleSheet = sheet;
    }
    // Made on the first call whichever sheets are asked for. Its sections are cut out before
    // styleSheetText() runs, so generated blocks that those sections do not name are not built
    // either.
    static const QString signInSheet = styleSheetText(signInSections(sheetRules()));
    theme.signInSheet = signInSheet;
    theme.font = font(bodyPixelSize);
    return theme;
}


// Returns the number of weights registered by this call, so a second call returns 0 and leaves the
// application font alone.
int AppTheme::installFonts()
{
    fontsInstalled = true;
    // Normal is 400 and Bold 700, so fileIndexOf() gives 3 and 6: four files, Regular to Bold.
    const int registered = registerWeights(fileIndexOf(QFont::Normal), fileIndexOf(QFont::Bold));
    // If no file could be registered the application keeps the font it had, rather than asking for
    // a family that may not be there.
    if (registered > 0)
        QGuiApplication::setFont(font(bodyPixelSize));
    return registered;
}

// Goes over all nine files and skips those already tried. After installFonts() that leaves five:
// the three lightest and the two heaviest. The application font is not touched.
int AppTheme::installRemainingFonts()
{
    fontsInstalled = true;
    return registerWeights(0, int(std::size(fontFiles)) - 1);
}
