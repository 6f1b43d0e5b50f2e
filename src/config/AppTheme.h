#pragma once
#include <QColor>
#include <QList>
#include <QFont>
#include <QPalette>
#include <QString>

// The one theme of the client: a light, violet-seeded look on the Outfit typeface. Widgets
// take their colours from here rather than spelling them out, so the look stays in one place.
class AppTheme {
public:
    AppTheme() = delete;

    // The colours pages pick, named by what they mean. Each is one of the theme's hues, which
    // stay in AppTheme.cpp: a page never chooses a hue, so a change of look is made there.
    // They are constant-initialised, so a page's own constants may be made from them.

    // Brand and surfaces.
    static const QColor primary;        // the brand violet
    static const QColor primaryLight;   // gradient start, top left
    static const QColor primaryDeep;    // gradient end, bottom right
    static const QColor primarySoft;    // violet tint behind violet content
    static const QColor primaryBright;  // a violet figure or mark beside the other bright shades
    static const QColor secondary;
    static const QColor surface;
    static const QColor background;
    static const QColor subtleGround;   // footers, pagers, chips
    static const QColor mutedGround;    // disabled inputs, close boxes
    static const QColor alternateGround; // every other table row

    // Text.
    static const QColor ink;
    static const QColor inkSecondary;   // paragraphs inside dialogs, quiet cells and icons
    static const QColor inkStrong;      // dark chips and strips, the printed sheet's text
    static const QColor inkDarkest;     // the darkest text and dark table headings
    static const QColor inkQuiet;       // a quiet figure
    static const QColor muted;
    static const QColor hint;

    // Lines.
    static const QColor inputBorder;
    static const QColor cardBorder;
    static const QColor divider;
    static const QColor scrollHandle;

    // On a coloured ground (the brand gradient, a filled button, a dark bar): the solid
    // white, and see-through white.
    static const QColor onAccent;
    static const QColor onAccentWash;
    static const QColor onAccentText;
    static const QColor onAccentHalo;

    // What lies under a window or a card: the dim of a modal's backdrop and the colour of
    // drop shadows (each at the alpha its widget gives), and the brand's own halo.
    static const QColor scrim;
    static const QColor shadow;
    static const QColor primaryShadow;

    // Ratings.
    static const QColor star;
    static const QColor starSoft;

    // The page's accent (the administration pages' actions, figures and marks), and its
    // shades: a soft and a washed ground, a line, a deeper ink, a brighter and a deep shade.
    static const QColor accent;
    static const QColor accentSoft;
    static const QColor accentWash;      // ground of accent choices and chips
    static const QColor accentLine;
    static const QColor accentInk;
    static const QColor accentBright;    // figure cards, tiles, receipts
    static const QColor accentDeep;

    // Information and editing: the navigation's header band runs from info to infoInk.
    static const QColor info;
    static const QColor infoInk;
    static const QColor infoWash;
    static const QColor infoTint;        // ground of booking tags
    static const QColor infoBright;
    static const QColor infoStrong;
    // A link-like name or figure, and its chip.
    static const QColor link;
    static const QColor linkWash;
    static const QColor linkInk;
    // A figure that stands out without saying good or bad.
    static const QColor highlight;

    // Meaning.
    static const QColor error;
    static const QColor errorSoft;      // ground of error boxes
    static const QColor errorWash;      // the sync badge's failure
    static const QColor errorDeep;
    static const QColor success;
    static const QColor successSoft;    // ground of notice boxes
    static const QColor successWash;    // ground of green pills
    static const QColor successInk;     // text of green pills
    static const QColor successBright;
    static const QColor successVivid;
    static const QColor successMist;
    static const QColor successTint;
    static const QColor successLine;
    static const QColor successEdge;
    static const QColor danger;
    static const QColor dangerSoft;
    static const QColor dangerLine;     // border of failure boxes
    static const QColor dangerBright;
    static const QColor dangerDeep;
    static const QColor dangerWash;
    static const QColor dangerEdge;
    // The amber notice of an ended session, and the amber shades of pending and partial.
    static const QColor warningGround;
    static const QColor warningLine;
    static const QColor warningIcon;
    static const QColor warningInk;
    static const QColor warningText;    // amber words on a light ground
    static const QColor warningBright;  // an amber mark (a band, an icon): too light for words
    static const QColor warningStrong;
    static const QColor warningWash;
    static const QColor warningSoft;    // ground of amber pills
    static const QColor warningEdge;
    static const QColor warningTint;    // ground of the pending-sync badge

    // The messaging brand.
    static const QColor whatsApp;
    static const QColor whatsAppDeep;   // the support strip's chat chip
    static const QColor whatsAppHover;  // a green button under the pointer
    static const QColor whatsAppWash;
    // What is written or drawn on the messaging green and on the error red. White reads at
    // under 2:1 on the light green, where the ink reaches 4.5:1; the red is deep enough for
    // white.
    static const QColor onWhatsApp;
    static const QColor onError;
    // What a filled button writes and draws on its own colour: white where it reads at
    // 4.5:1 or more (the violet, the accent, green and reds), else whichever of white and
    // the ink reads better (the ink on the messaging greens and the amber).
    static QColor labelOnFill(const QColor &ground);
    // The support strip's chips (on the ink strip): a ground and what is written on it.
    struct ChipColours {
        const char *name;
        QColor ground;
        QColor text;
        QColor line{};   // its border, where it has one
    };
    static QList<ChipColours> supportChipColours();
    // What a status pill says, as colours: the ground and the text of each tone, in the
    // order neutral, success, warning, danger, info (the first five of the list kit's Tone).
    // The style sheet's pill rules and the table's pill delegate both read them.
    static QList<ChipColours> toneColours();
    // The same tones in the strong shades of the invoice cards and the breakdown (the text,
    // its border and a wash of it as the ground), and in the receipt's print colours.
    static QList<ChipColours> strongToneColours();
    static QList<ChipColours> receiptToneColours();
    // The count on a group heading of the report's results ("4 Test(s)"): on a profile's
    // heading, then on a department's dark one.
    static QList<ChipColours> resultCountColours();

    // The heading row of a table. The record lists write white on a deep navy; the
    // administration lists (staff, stock, the catalogue, the directories, the ledger, the
    // profile's history) on the strong ink, and the analytics audit on the darkest, in the
    // same white. A plain table (a form's short list) has a light heading, the movement log
    // a soft grey one under its own title, the printed results the report's blue.
    static const QColor tableHeading;
    static const QColor onTableHeading;
    static const QColor tableHeadingStrong;
    static const QColor tableHeadingDarkest;
    static const QColor tableHeadingLight;
    static const QColor onTableHeadingLight;
    static const QColor tableHeadingSoft;
    static const QColor onTableHeadingSoft;
    static const QColor tableHeadingReport;

    // A specialist's photo: the ring around it and the ground behind a missing one.
    static const QColor avatarRing;
    static const QColor avatarGround;
    // A laboratory's building, drawn on the first of the home page's tiles.
    static const QColor laboratoryMark;

    // The series of a chart, in order; a chart with more rows starts the list again. These
    // colour the marks (bars, bands, dots); several are too light for words on a card.
    static QColor chartSeries(int index);
    // The words written in a series' colour (a figure or a legend beside its mark): the
    // same hue, deep enough to read at 4.5:1 on a card.
    static QColor chartSeriesText(int index);
    // How many series there are before the list starts again.
    static int chartSeriesCount();
    // The home page's pastel tiles and badges, one per index; an index past the list starts
    // it again.
    static QColor tileTint(int index);
    // The pastel ground of a test's category (its card and its row badge); a category
    // not listed takes the general violet tint.
    static QColor categoryTint(const QString &category);

    static constexpr int inputRadius = 16;
    static constexpr int cardRadius = 20;
    static constexpr qreal cardBorderWidth = 1.2;
    static constexpr int bodyPixelSize = 14;

    static QString fontFamily() { return QStringLiteral("Outfit"); }

    // What a piece of text is. The role gives the text its colour, through the rule
    // QLabel[textRole="<name>"] of the application style sheet, and its usual font; a label
    // may keep a role's colour at another size (AppStyle::setTextRole).
    enum class TextRole {
        display,   // the one large title of a window, 26 bold, ink
        heading,   // a page's heading, 22 bold, ink
        title,     // a block's or a card's title, 16 semibold, ink
        label,     // the label over a field, 13 semibold, ink
        body,      // ordinary text, 14, ink
        paragraph, // explanations inside dialogs and sheets, 13, inkSecondary
        caption,   // secondary text under a title, 12, muted
        hint,      // the faintest text: section names, placeholders, 12, hint
        accent,    // text in the brand colour, 13 bold, primary
        error,     // what went wrong, 13 medium, error
        danger,    // a failure inside a red box, 13 medium, danger
        success,   // what went right, 13 medium, success
        onAccent,  // text on a coloured ground, 14 semibold, white
        warning,   // the amber notice's text, 13, amber
        warningTitle, // the amber notice's headline, 15 bold, dark amber
    };
    // The value of the "textRole" property that the style sheet selects on.
    static QString textRoleName(TextRole role);
    static QFont textRoleFont(TextRole role);
    static QColor textRoleColour(TextRole role);

    struct Theme {
        QPalette palette;
        QString styleSheet;
        // The rules the sign-in screen and what it opens (dialogs, the password recovery
        // sheet) select, in the whole sheet's order: the sheet a start at the sign-in screen
        // reads, the rest being parsed once another page is about to be built.
        QString signInSheet;
        QFont font;
    };

    // The palette, the application style sheet and the base font. There is no dark theme.
    // The whole sheet is long: a start at the sign-in screen asks for the sign-in rules
    // alone, and styleSheet stays empty then.
    enum class Sheets { both, signInOnly };
    static Theme lightTheme(Sheets sheets = Sheets::both);

    // The theme's font at a pixel size and weight.
    static QFont font(qreal pixelSize, QFont::Weight weight = QFont::Normal);

    // Registers the weights the sign-in window draws with (400 to 700) and makes the
    // typeface the application's font; the other five are registered by
    // installRemainingFonts(), or at once by font() when a widget asks for one of them.
    // Needs the resources of the interface library to be registered first. Answers how
    // many weights were registered by this call.
    static int installFonts();
    // Registers the weights installFonts() left out (each file at most once). Answers how
    // many were registered by this call.
    static int installRemainingFonts();

    // "#RRGGBB" for style sheets.
    static QString css(const QColor &color);
    // The contrast of two opaque colours as the accessibility guidelines reckon it, from
    // 1 (none) to 21 (black on white): text wants 4.5, icons and large text 3.
    static qreal contrastRatio(const QColor &a, const QColor &b);
};
