#pragma once
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

// The one theme of the client: a light, violet-seeded look on the Outfit typeface. Widgets
// take their colours from here rather than spelling them out, so the look stays in one place.
class AppTheme {
public:
    AppTheme() = delete;

    // Brand and surfaces.
    static inline const QColor primary{0x7B, 0x61, 0xFF};
    static inline const QColor primaryLight{0x8E, 0x74, 0xFF};  // gradient start, top left
    static inline const QColor primaryDeep{0x6B, 0x4E, 0xFF};   // gradient end, bottom right
    static inline const QColor primarySoft{0xF0, 0xEC, 0xFF};   // violet tint behind violet content
    static inline const QColor secondary{0x9B, 0x86, 0xFF};
    static inline const QColor surface{0xFF, 0xFF, 0xFF};
    static inline const QColor background{0xF9, 0xF9, 0xFE};
    static inline const QColor subtleGround{0xF8, 0xFA, 0xFC};  // footers, pagers, chips
    static inline const QColor mutedGround{0xF1, 0xF5, 0xF9};   // disabled inputs, close boxes

    // Text.
    static inline const QColor ink{0x1E, 0x24, 0x32};
    static inline const QColor muted{0x8C, 0x98, 0xA9};
    static inline const QColor slate{0x47, 0x55, 0x69};         // paragraphs inside dialogs
    static inline const QColor hint{0xA0, 0xAE, 0xC0};

    // Lines.
    static inline const QColor inputBorder{0xE2, 0xE8, 0xF0};
    static inline const QColor cardBorder{0xEF, 0xF2, 0xF7};
    static inline const QColor divider{0xE8, 0xEC, 0xF2};

    // Meaning.
    static inline const QColor error{0xFF, 0x47, 0x57};
    static inline const QColor errorSoft{0xFF, 0xEC, 0xEE};     // ground of error boxes
    static inline const QColor success{0x16, 0xA3, 0x4A};
    static inline const QColor successSoft{0xE9, 0xF9, 0xEF};   // ground of notice boxes
    static inline const QColor teal{0x0D, 0x94, 0x88};
    static inline const QColor tealSoft{0xCC, 0xFB, 0xF1};
    static inline const QColor danger{0xDC, 0x26, 0x26};
    static inline const QColor dangerSoft{0xFE, 0xE2, 0xE2};

    static constexpr int inputRadius = 16;
    static constexpr int cardRadius = 20;
    static constexpr qreal cardBorderWidth = 1.2;
    static constexpr int bodyPixelSize = 14;

    static QString fontFamily() { return QStringLiteral("Outfit"); }

    struct Theme {
        QPalette palette;
        QString styleSheet;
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
};
