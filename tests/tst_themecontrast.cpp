#include "config/AppTheme.h"

#include <QHash>
#include <QPalette>
#include <QRegularExpression>
#include <QTest>

#include <optional>

// What is written on the theme's coloured grounds reads at the contrast the accessibility
// guidelines ask: 4.5:1 for text, 3:1 for icons.
class TestThemeContrast : public QObject {
    Q_OBJECT

    // The row's ink reads on its ground at the least ratio it asks.
    static void verifyPair()
    {
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QFETCH(double, least);
        const qreal ratio = AppTheme::contrastRatio(ink, ground);
        QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), ground.name()).arg(ratio)));
    }

private Q_SLOTS:
    void ratioOfKnownPairs_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << AppTheme::whatsApp << AppTheme::whatsApp << 1.0;
        QTest::newRow("white on the messaging green") << QColor(Qt::white) << AppTheme::whatsApp << 1.98;
        QTest::newRow("white on a light coral red") << QColor(Qt::white) << QColor(0xFF, 0x47, 0x57) << 3.34;
    }
    void ratioOfKnownPairs()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(AppTheme::contrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(AppTheme::contrastRatio(a, b))));
        QVERIFY(qAbs(AppTheme::contrastRatio(b, a) - ratio) < 0.01);
    }

    void labelsOnGreenAndRedReadWell_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("least");
        QTest::newRow("number prompt's send button") << AppTheme::onWhatsApp << AppTheme::whatsApp << 4.5;
        QTest::newRow("send button under the pointer") << AppTheme::onWhatsApp << AppTheme::whatsAppHover << 4.5;
        QTest::newRow("failure message bar") << AppTheme::onError << AppTheme::error << 4.5;
        // Filled buttons: "Pair Phone", "Change Number", the cards' green and amber actions.
        for (const auto &[name, ground] : {std::pair{"messaging green", AppTheme::whatsApp}, std::pair{"green", AppTheme::success},
                                           std::pair{"error red", AppTheme::error}, std::pair{"danger red", AppTheme::danger},
                                           std::pair{"amber", AppTheme::warningIcon}}) {
            QTest::addRow("filled button on %s: label", name) << AppTheme::labelOnFill(ground) << ground << 4.5;
        }
        for (const AppTheme::ChipColours &chip : AppTheme::supportChipColours()) {
            QTest::addRow("support chip %s: label", chip.name) << chip.text << chip.ground << 4.5;
            QTest::addRow("support chip %s: under the pointer", chip.name) << chip.text << chip.ground.lighter(115) << 4.5;
        }
        // Every colour a filled button may take: its label is chosen to read on it.
        for (const auto &[name, ground] :
             {std::pair{"violet", AppTheme::primary}, std::pair{"light violet", AppTheme::primaryLight},
              std::pair{"deep violet", AppTheme::primaryDeep}, std::pair{"accent", AppTheme::accent},
              std::pair{"accent ink", AppTheme::accentInk}, std::pair{"info", AppTheme::info}, std::pair{"info ink", AppTheme::infoInk},
              std::pair{"strong ink", AppTheme::inkStrong}, std::pair{"ink", AppTheme::ink}}) {
            QTest::addRow("filled button on %s: label", name) << AppTheme::labelOnFill(ground) << ground << 4.5;
        }
        for (const AppTheme::ChipColours &tone : AppTheme::toneColours())
            QTest::addRow("status pill %s", tone.name) << tone.text << tone.ground << 4.5;
        // The receipt's status box of a paid, part-paid and unpaid invoice (its grounds are
        // opaque; the not-known box is the cards' grey wash).
        const QList<AppTheme::ChipColours> receipt = AppTheme::receiptToneColours();
        for (const AppTheme::ChipColours &tone : receipt.mid(1, 3))
            QTest::addRow("receipt status %s", tone.name) << tone.text << tone.ground << 4.5;
        for (const AppTheme::ChipColours &count : AppTheme::resultCountColours())
            QTest::addRow("results heading count on a %s", count.name) << count.text << count.ground << 4.5;
    }
    void labelsOnGreenAndRedReadWell() { verifyPair(); }

    // Text of every role on the grounds pages put it on, the palette's pairs, and what is
    // written on the dark and coloured bands of the frame and the pages.
    void textOnItsGroundsReadsWell_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("least");
        using Role = AppTheme::TextRole;
        for (int i = 0; i <= int(Role::warningTitle); ++i) {
            const auto role = Role(i);
            if (role == Role::onAccent)
                continue;
            const QByteArray name = AppTheme::textRoleName(role).toLatin1();
            for (const auto &[groundName, ground] :
                 {std::pair{"card", AppTheme::surface}, std::pair{"page", AppTheme::background},
                  std::pair{"footer", AppTheme::subtleGround}, std::pair{"other row", AppTheme::alternateGround}}) {
                QTest::addRow("%s text on the %s ground", name.constData(), groundName)
                    << AppTheme::textRoleColour(role) << ground << 4.5;
            }
        }
        const auto colourOf = [](Role role) { return AppTheme::textRoleColour(role); };
        QTest::newRow("caption on a grey chip") << colourOf(Role::caption) << AppTheme::mutedGround << 4.5;
        QTest::newRow("accent text on the violet tint") << colourOf(Role::accent) << AppTheme::primarySoft << 4.5;
        QTest::newRow("error text in its box") << colourOf(Role::error) << AppTheme::errorSoft << 4.5;
        QTest::newRow("danger text in a red box") << colourOf(Role::danger) << AppTheme::dangerSoft << 4.5;
        QTest::newRow("success text in a notice box") << colourOf(Role::success) << AppTheme::successSoft << 4.5;
        QTest::newRow("amber notice text") << colourOf(Role::warning) << AppTheme::warningGround << 4.5;
        QTest::newRow("amber notice headline") << colourOf(Role::warningTitle) << AppTheme::warningGround << 4.5;
        for (const auto &[name, ground] : {std::pair{"violet", AppTheme::primary}, std::pair{"gradient start", AppTheme::primaryLight},
                                           std::pair{"gradient end", AppTheme::primaryDeep}, std::pair{"accent", AppTheme::accent},
                                           std::pair{"navigation band start", AppTheme::info},
                                           std::pair{"navigation band end", AppTheme::infoInk}}) {
            QTest::addRow("text on the %s", name) << colourOf(Role::onAccent) << ground << 4.5;
        }
        QTest::newRow("accent words on the accent wash") << AppTheme::accent << AppTheme::accentWash << 4.5;
        QTest::newRow("accent chip") << AppTheme::accentInk << AppTheme::accentSoft << 4.5;
        QTest::newRow("green words on a green pill") << AppTheme::success << AppTheme::successWash << 4.5;
        QTest::newRow("info words") << AppTheme::info << AppTheme::surface << 4.5;
        QTest::newRow("page title on the dark bar") << AppTheme::surface << AppTheme::ink << 4.5;
        QTest::newRow("support strip's words") << AppTheme::inputBorder << AppTheme::ink << 4.5;
        QTest::newRow("directory header on the strong ink") << AppTheme::surface << AppTheme::inkStrong << 4.5;
        QTest::newRow("empty formula on the strong ink") << AppTheme::scrollHandle << AppTheme::inkStrong << 4.5;
        QTest::newRow("results table heading") << AppTheme::surface << AppTheme::infoInk << 4.5;
        QTest::newRow("dark table heading") << AppTheme::surface << AppTheme::inkDarkest << 4.5;
        for (const auto &[name, text, ground] :
             {std::tuple{"record lists", AppTheme::onTableHeading, AppTheme::tableHeading},
              std::tuple{"administration lists", AppTheme::onTableHeading, AppTheme::tableHeadingStrong},
              std::tuple{"analytics audit", AppTheme::onTableHeading, AppTheme::tableHeadingDarkest},
              std::tuple{"plain tables", AppTheme::onTableHeadingLight, AppTheme::tableHeadingLight},
              std::tuple{"movement log", AppTheme::onTableHeadingSoft, AppTheme::tableHeadingSoft},
              std::tuple{"printed results", AppTheme::onTableHeading, AppTheme::tableHeadingReport}}) {
            QTest::addRow("table heading: %s", name) << text << ground << 4.5;
        }
        QTest::newRow("message bar of a failure") << AppTheme::onError << AppTheme::error << 4.5;
        // A chart's words in a series' colour, on the chart's card and on the page; the amber
        // mark's words on a figure card.
        for (int i = 0; i < AppTheme::chartSeriesCount(); ++i) {
            QTest::addRow("chart series %d words on the card", i) << AppTheme::chartSeriesText(i) << AppTheme::surface << 4.5;
            QTest::addRow("chart series %d words on the page", i) << AppTheme::chartSeriesText(i) << AppTheme::background << 4.5;
        }
        QTest::newRow("amber figure on a card") << AppTheme::warningText << AppTheme::surface << 4.5;

        const QPalette palette = AppTheme::lightTheme().palette;
        for (const auto &[name, text, ground] :
             {std::tuple{"field text", QPalette::Text, QPalette::Base}, std::tuple{"placeholder", QPalette::PlaceholderText, QPalette::Base},
              std::tuple{"window text", QPalette::WindowText, QPalette::Window}, std::tuple{"button text", QPalette::ButtonText, QPalette::Button},
              std::tuple{"selected text", QPalette::HighlightedText, QPalette::Highlight},
              std::tuple{"tooltip", QPalette::ToolTipText, QPalette::ToolTipBase}, std::tuple{"link", QPalette::Link, QPalette::Base}}) {
            QTest::addRow("palette: %s", name) << palette.color(QPalette::Active, text) << palette.color(QPalette::Active, ground) << 4.5;
        }
        // Icons and the pager's ring ask 3:1.
        QTest::newRow("icon: failure on its box") << AppTheme::error << AppTheme::errorSoft << 3.0;
        QTest::newRow("icon: accent on the accent soft ground") << AppTheme::accent << AppTheme::accentSoft << 3.0;
        QTest::newRow("icon: info on the info wash") << AppTheme::info << AppTheme::infoWash << 3.0;
        QTest::newRow("icon: amber on the amber notice") << AppTheme::warningIcon << AppTheme::warningGround << 3.0;
    }
    void textOnItsGroundsReadsWell() { verifyPair(); }

    // The words of a chart's series keep its mark's hue: a deeper shade, never another
    // colour, so that a count is read with its bar.
    void chartWordsKeepTheirSeriesHue_data()
    {
        QTest::addColumn<int>("series");
        for (int i = 0; i < AppTheme::chartSeriesCount(); ++i)
            QTest::addRow("series %d", i) << i;
    }
    void chartWordsKeepTheirSeriesHue()
    {
        QFETCH(int, series);
        const QColor mark = AppTheme::chartSeries(series);
        const QColor words = AppTheme::chartSeriesText(series);
        const int apart = std::abs(mark.hslHue() - words.hslHue());
        QVERIFY2(std::min(apart, 360 - apart) <= 15, qPrintable(QStringLiteral("%1 and %2").arg(mark.name(), words.name())));
        QVERIFY(AppTheme::contrastRatio(words, AppTheme::surface) > AppTheme::contrastRatio(mark, AppTheme::surface)
                || AppTheme::contrastRatio(mark, AppTheme::surface) >= 4.5);
    }

    // Each rule of the application's style sheet that sets both a text colour and an opaque
    // ground: a rule added with a pair that reads badly fails here. Disabled controls are
    // left out, as the guidelines leave them out.
    void styleSheetPairsReadWell_data()
    {
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("least");
        QString sheet = AppTheme::lightTheme().styleSheet;
        sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
        static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
        static const QRegularExpression text(QStringLiteral("(?:^|[;\\s])color:\\s*(#[0-9A-Fa-f]{6})\\b"));
        static const QRegularExpression ground(QStringLiteral("background(?:-color)?:\\s*(#[0-9A-Fa-f]{6})\\b"));
        int rows = 0;
        for (auto it = rule.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString selector = m.captured(1).simplified();
            const QRegularExpressionMatch t = text.match(m.captured(2));
            const QRegularExpressionMatch g = ground.match(m.captured(2));
            if (!t.hasMatch() || !g.hasMatch() || selector.contains(QLatin1String(":disabled")))
                continue;
            QTest::addRow("%s", qPrintable(selector.left(120))) << QColor(t.captured(1)) << QColor(g.captured(1)) << 4.5;
            ++rows;
        }
        // The sheet has dozens of such rules: none found means the reading above broke.
        if (rows < 40)
            QTest::newRow("too few rules read from the style sheet") << QColor(Qt::white) << QColor(Qt::white) << 4.5;
    }
    void styleSheetPairsReadWell() { verifyPair(); }

    // The sheet selects a widget by what its property says (variant="accent", tone="danger",
    // bookingPill="warning"), never by a colour: a page that set a hue would choose the
    // look itself. Each value a rule selects on is read word by word ("dangerOutline":
    // danger, outline) and none of its words names a colour.
    void selectorsNameMeaningsNotHues()
    {
        static const QStringList hues{
            QStringLiteral("teal"),  QStringLiteral("violet"), QStringLiteral("green"),  QStringLiteral("amber"),
            QStringLiteral("red"),   QStringLiteral("blue"),   QStringLiteral("sky"),    QStringLiteral("slate"),
            QStringLiteral("pink"),  QStringLiteral("orange"), QStringLiteral("purple"), QStringLiteral("emerald"),
            QStringLiteral("indigo"), QStringLiteral("cyan"),  QStringLiteral("yellow"), QStringLiteral("grey"),
            QStringLiteral("gray"),  QStringLiteral("navy"),   QStringLiteral("lilac"),  QStringLiteral("peach")};
        static const QRegularExpression selected(QStringLiteral("\\[\\w+=\"(\\w+)\"\\]"));
        static const QRegularExpression word(QStringLiteral("[A-Z]?[a-z]+"));
        int values = 0;
        for (auto it = selected.globalMatch(AppTheme::lightTheme().styleSheet); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            ++values;
            for (auto w = word.globalMatch(m.captured(1)); w.hasNext();)
                QVERIFY2(!hues.contains(w.next().captured(0).toLower()), qPrintable(m.captured(0)));
        }
        // The sheet selects on well over a hundred values: none found means the reading broke.
        QVERIFY2(values > 100, qPrintable(QString::number(values)));
    }

    // A control with words whose focus draws a wider border keeps its text box: the border
    // it has without focus is as wide (if only transparent), or the focus gives the
    // difference back from its padding. Else the focused control cuts its last letters
    // ("Browse Fil").
    void focusedControlsKeepTheirTextBox_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<double>("unfocused");
        QTest::addColumn<double>("focused");
        QString sheet = AppTheme::lightTheme().styleSheet;
        sheet.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
        static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
        QHash<QString, QString> rules;
        for (auto it = rule.globalMatch(sheet); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            for (const QString &part : m.captured(1).split(QLatin1Char(',')))
                rules[part.simplified()] += m.captured(2) + QLatin1Char(';');
        }
        static const QRegularExpression border(QStringLiteral("(?:^|[;\\s])border:\\s*(none|[0-9.]+px)"));
        static const QRegularExpression padding(QStringLiteral("(?:^|[;\\s])padding:\\s*([0-9.]+)px(?:\\s+([0-9.]+)px)?"));
        static const QRegularExpression textControl(QStringLiteral("(?:^|\\s)(QPushButton|QRadioButton|QCheckBox|QTabBar)[^\\s]*$"));
        const auto borderOf = [](const QString &declarations) -> std::optional<double> {
            QRegularExpressionMatchIterator it = border.globalMatch(declarations);
            std::optional<double> width;
            while (it.hasNext()) {
                const QString w = it.next().captured(1);
                width = w == QLatin1String("none") ? 0.0 : w.chopped(2).toDouble();
            }
            return width;
        };
        // The padding beside the words (left and right), the last one the rule sets.
        const auto paddingOf = [](const QString &declarations) -> std::optional<double> {
            QRegularExpressionMatchIterator it = padding.globalMatch(declarations);
            std::optional<double> side;
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                side = (m.hasCaptured(2) ? m.captured(2) : m.captured(1)).toDouble();
            }
            return side;
        };
        int rows = 0;
        for (auto it = rules.cbegin(); it != rules.cend(); ++it) {
            if (!it.key().endsWith(QLatin1String(":focus")))
                continue;
            const QString base = it.key().chopped(6);
            const std::optional<double> focusBorder = borderOf(it.value());
            if (!focusBorder || !textControl.match(base).hasMatch() || !rules.contains(base))
                continue;
            const std::optional<double> baseBorder = borderOf(rules.value(base));
            if (!baseBorder)
                continue;
            const double basePadding = paddingOf(rules.value(base)).value_or(0);
            const double focusPadding = paddingOf(it.value()).value_or(basePadding);
            QTest::addRow("%s", qPrintable(base)) << base << *baseBorder + basePadding << *focusBorder + focusPadding;
            ++rows;
        }
        if (rows < 10)
            QTest::newRow("too few focus rules read from the style sheet") << QString() << 0.0 << 1.0;
    }
    void focusedControlsKeepTheirTextBox()
    {
        QFETCH(QString, selector);
        QFETCH(double, unfocused);
        QFETCH(double, focused);
        QVERIFY2(focused <= unfocused + 0.01, qPrintable(QStringLiteral("%1: %2 px from the edge to the words unfocused, %3 focused")
                                                             .arg(selector).arg(unfocused).arg(focused)));
    }
};

QTEST_GUILESS_MAIN(TestThemeContrast)
#include "tst_themecontrast.moc"
