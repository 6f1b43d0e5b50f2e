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

    // Brand and surfaces.
    static inline const QColor primary{0x67, 0x4A, 0xFF};
    static inline const QColor primaryLight{0x78, 0x58, 0xFF};  // gradient start, top left
    static inline const QColor primaryDeep{0x54, 0x33, 0xFF};   // gradient end, bottom right
    static inline const QColor primarySoft{0xF0, 0xEC, 0xFF};   // violet tint behind violet content
    static inline const QColor secondary{0x9B, 0x86, 0xFF};
    static inline const QColor surface{0xFF, 0xFF, 0xFF};
    static inline const QColor background{0xF9, 0xF9, 0xFE};
    static inline const QColor subtleGround{0xF8, 0xFA, 0xFC};  // footers, pagers, chips
    static inline const QColor mutedGround{0xF1, 0xF5, 0xF9};   // disabled inputs, close boxes
    static inline const QColor alternateGround{0xFA, 0xFB, 0xFD}; // every other table row

    // Text.
    static inline const QColor ink{0x1E, 0x24, 0x32};
    static inline const QColor muted{0x63, 0x71, 0x85};
    static inline const QColor slate{0x47, 0x55, 0x69};         // paragraphs inside dialogs
    static inline const QColor slateDeep{0x33, 0x41, 0x55};     // dark chips
    static inline const QColor hint{0x60, 0x75, 0x90};

    // Lines.
    static inline const QColor inputBorder{0xE2, 0xE8, 0xF0};
    static inline const QColor cardBorder{0xEF, 0xF2, 0xF7};
    static inline const QColor divider{0xE8, 0xEC, 0xF2};
    static inline const QColor scrollHandle{0xCB, 0xD5, 0xE1};

    // White see-through, on the brand gradient.
    static inline const QColor onAccentWash{255, 255, 255, 46};
    static inline const QColor onAccentText{255, 255, 255, 225};

    // Ratings.
    static inline const QColor star{0xFF, 0x98, 0x00};
    static inline const QColor starSoft{0xFF, 0xF3, 0xE0};

    // Blues: the navigation's header band runs from blue to blueInk.
    static inline const QColor blue{0x1E, 0x6F, 0xF5};
    static inline const QColor blueInk{0x1D, 0x4E, 0xD8};
    static inline const QColor blueWash{0xDB, 0xEA, 0xFE};

    // Meaning.
    static inline const QColor error{0xDD, 0x00, 0x13};
    static inline const QColor errorSoft{0xFF, 0xEC, 0xEE};     // ground of error boxes
    static inline const QColor success{0x11, 0x81, 0x3A};
    static inline const QColor successSoft{0xE9, 0xF9, 0xEF};   // ground of notice boxes
    static inline const QColor successWash{0xDC, 0xFC, 0xE7};   // ground of green pills
    static inline const QColor successInk{0x15, 0x80, 0x3D};    // text of green pills
    static inline const QColor whatsApp{0x25, 0xD3, 0x66};
    static inline const QColor whatsAppDeep = whatsApp.darker(115);   // the support strip's chat chip
    static inline const QColor whatsAppHover = whatsApp.darker(108);  // a green button under the pointer
    // What is written or drawn on the messaging green and on the error red. White reads at
    // under 2:1 on the light green, where the ink reaches 4.5:1; the red is deep enough for
    // white.
    static inline const QColor onWhatsApp = ink;
    static inline const QColor onError = surface;
    // What a filled button writes and draws on its own colour: white where it reads at
    // 4.5:1 or more (the violet, teal, green and reds), else whichever of white and the ink
    // reads better (the ink on the messaging greens and the amber).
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
    // order neutral, success, warning, danger, info (the list kit's Tone). The style sheet's
    // pill rules and the table's pill delegate both read them.
    static QList<ChipColours> toneColours();
    // The same tones in the strong shades of the invoice cards and the breakdown (the text,
    // its border and a wash of it as the ground), and in the receipt's print colours.
    static QList<ChipColours> strongToneColours();
    static QList<ChipColours> receiptToneColours();
    static inline const QColor teal{0x0B, 0x81, 0x77};
    static inline const QColor tealSoft{0xCC, 0xFB, 0xF1};
    static inline const QColor tealWash{0xF0, 0xFD, 0xFA};      // ground of teal choices and chips
    static inline const QColor tealLine{0x99, 0xF6, 0xE4};
    static inline const QColor tealInk{0x0F, 0x76, 0x6E};
    static inline const QColor danger{0xCC, 0x21, 0x21};
    static inline const QColor dangerSoft{0xFE, 0xE2, 0xE2};
    static inline const QColor dangerLine{0xFE, 0xCA, 0xCA};    // border of failure boxes
    // The amber notice of an ended session.
    static inline const QColor warningGround{0xFF, 0xF7, 0xE6};
    static inline const QColor warningLine{0xFC, 0xD9, 0xA0};
    static inline const QColor warningIcon{0xD4, 0x73, 0x06};
    static inline const QColor warningInk{0x92, 0x40, 0x0E};
    static inline const QColor warningText{0xB4, 0x53, 0x09};

    // The analytics page's chart and accent colours.
    static inline const QColor sky{0x02, 0x84, 0xC7};
    static inline const QColor skySoft{0xE0, 0xF2, 0xFE};
    static inline const QColor violet{0x8B, 0x5C, 0xF6};
    static inline const QColor amber{0xF5, 0x9E, 0x0B};
    static inline const QColor pink{0xEC, 0x48, 0x99};
    static inline const QColor slateMuted{0x64, 0x74, 0x8B};
    static inline const QColor night{0x0F, 0x17, 0x2A};         // dark table headings

    // The heading row of a table. The record lists write white on a deep navy; the
    // administration lists (staff, stock, the catalogue, the directories, the ledger, the
    // profile's history) on slate, and the analytics audit on night, in the same white. A
    // plain table (a form's short list) has a light heading, the movement log a soft grey
    // one under its own title, the printed results the report's blue.
    static inline const QColor tableHeading{0x1E, 0x29, 0x3B};
    static inline const QColor onTableHeading = surface;
    static inline const QColor tableHeadingSlate = slateDeep;
    static inline const QColor tableHeadingNight = night;
    static inline const QColor tableHeadingLight = subtleGround;
    static inline const QColor onTableHeadingLight = muted;
    static inline const QColor tableHeadingSoft = mutedGround;
    static inline const QColor onTableHeadingSoft = slate;
    static inline const QColor tableHeadingReport = blueInk;

    // The brighter shades of the figure cards, tiles, receipts and status words.
    static inline const QColor tealBright{0x0D, 0x94, 0x88};
    static inline const QColor tealDeep{0x11, 0x5E, 0x59};
    static inline const QColor green{0x16, 0xA3, 0x4A};
    static inline const QColor greenWash{0xF0, 0xFD, 0xF4};
    static inline const QColor greenLine{0xBB, 0xF7, 0xD0};
    static inline const QColor greenEdge{0x86, 0xEF, 0xAC};
    static inline const QColor emerald{0x05, 0x96, 0x69};
    static inline const QColor emeraldWash{0xEC, 0xFD, 0xF5};
    static inline const QColor red{0xDC, 0x26, 0x26};
    static inline const QColor redDeep{0xB9, 0x1C, 0x1C};
    static inline const QColor redWash{0xFE, 0xF2, 0xF2};
    static inline const QColor redEdge{0xFC, 0xA5, 0xA5};
    static inline const QColor amberDeep{0xD9, 0x77, 0x06};
    static inline const QColor amberWash{0xFF, 0xFB, 0xEB};
    static inline const QColor amberSoft{0xFE, 0xF3, 0xC7};     // ground of amber pills
    static inline const QColor amberLine{0xFD, 0xE6, 0x8A};
    static inline const QColor orange{0xEA, 0x58, 0x0C};
    static inline const QColor royalBlue{0x25, 0x63, 0xEB};
    static inline const QColor blueTint{0xEF, 0xF6, 0xFF};
    static inline const QColor skyInk{0x03, 0x69, 0xA1};
    static inline const QColor purple{0x7C, 0x3A, 0xED};
    static inline const QColor errorWash{0xFD, 0xEC, 0xEC};     // the sync badge's failure
    static inline const QColor errorDeep{0xC6, 0x28, 0x28};
    static inline const QColor whatsAppWash{0xDC, 0xF8, 0xE7};

    // The home page's pastel tiles and badges.
    static inline const QColor tintGreen{0xE8, 0xF5, 0xE9};
    static inline const QColor tintPink{0xFC, 0xE4, 0xEC};
    static inline const QColor tintCyan{0xE0, 0xF7, 0xFA};
    static inline const QColor tintAmber{0xFF, 0xF8, 0xE1};
    static inline const QColor tintTeal{0xE0, 0xF2, 0xF1};
    static inline const QColor tintViolet{0xED, 0xE7, 0xF6};
    static inline const QColor tintPeach{0xFB, 0xE9, 0xE7};
    static inline const QColor tintLilac{0xF1, 0xED, 0xFF};
    static inline const QColor tintIndigo{0xEE, 0xE9, 0xFF};
    static inline const QColor tintBlue{0xE3, 0xF2, 0xFD};
    static inline const QColor blueStrong{0x1E, 0x88, 0xE5};
    static inline const QColor greenStrong{0x2E, 0x7D, 0x32};
    static inline const QColor ringViolet{0xD9, 0xD0, 0xFF};   // around a specialist's photo

    // Shadows and halos.
    static inline const QColor primaryShadow{0x7B, 0x61, 0xFF, 40};
    static inline const QColor onAccentHalo{255, 255, 255, 60};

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
        paragraph, // explanations inside dialogs and sheets, 13, slate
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
    static Theme lightTheme();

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
