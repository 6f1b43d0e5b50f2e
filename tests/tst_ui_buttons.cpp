/*
 * Drives the button, card and tile widgets with synthetic clicks and keys and checks what they
 * emit, what they report and what they paint. Where paint matters, the widget is grabbed into an
 * image and its pixels are counted or boxed by colour. Each test builds its own widgets, so
 * nothing carries over from one to the next. A function ending in _data fills the table of rows
 * that the test of the same name then fetches one at a time. Widgets made with new get a parent
 * that lives on the stack, which deletes them when the test ends.
 */
#include "config/AppTheme.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/TestCategoryCard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestUiButtons : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Tries the three ways a press can arrive (mouse, Space and click() from code), since blocking
    // one would not block the others.
    void loadingButtonIgnoresTaps()
    {
        QWidget window;
        auto *button = new CustomButton("Send 6-Digit OTP", &window);
        button->resize(300, 54);
        window.show();
        // The synthetic click is aimed at the middle of the widget, so the button must be on
        // screen at its real size first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy taps(button, &CustomButton::clicked);

        button->setLoading(true);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        button->click();
        QCOMPARE(taps.size(), 0);

        button->setLoading(false);
        QTest::mouseClick(button, Qt::LeftButton);
        // The count is 1 and not 4: the three presses made while loading are dropped, not held
        // back and delivered afterwards.
        QCOMPARE(taps.size(), 1);
        QCOMPARE(button->text(), QStringLiteral("Send 6-Digit OTP"));
    }

    // A busy button says what it is doing: its busy text, or without one its label, drawn
    // beside the spinner, which stands where the icon would.
    void busyButtonShowsItsTextBesideTheSpinner_data()
    {
        QTest::addColumn<QString>("busyText");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("description");
        QTest::newRow("busy text") << "Evaluating Formulas & Saving..." << "Evaluating Formulas & Saving..."
                                   << "Evaluating Formulas & Saving...";
        // Without a busy text the words on the button do not change, so the accessible description
        // has to carry the news that work is under way.
        QTest::newRow("own label") << QString() << "Save & Calculate Results" << "Working";
    }
    void busyButtonShowsItsTextBesideTheSpinner()
    {
        QFETCH(QString, busyText);
        QFETCH(QString, shown);
        QFETCH(QString, description);
        QWidget window;
        window.resize(480, 80);
        auto *button = new CustomButton("Save & Calculate Results", &window);
        button->setColor(AppTheme::accent);
        button->setButtonWidth(440);
        button->setButtonHeight(46);
        button->setBusyText(busyText);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        button->setLoading(true);
        QCOMPARE(button->shownText(), shown);
        QCOMPARE(button->text(), QStringLiteral("Save & Calculate Results"));
        QCOMPARE(button->accessibleDescription(), description);
        // Looked up only after loading has begun, so the test does not depend on the spinner
        // existing before that.
        auto *spinner = button->findChild<BusySpinner *>();
        QVERIFY(spinner && spinner->isVisible());
        // At a width of 440 the spinner must end before x = 220, which leaves the right half to
        // the words.
        QVERIFY(spinner->geometry().right() < button->width() / 2);

        // The words are drawn (white on the teal ground) to the right of the spinner.
        const QImage image = button->grab().toImage();
        int lit = 0;
        // The scan starts 4 px past the spinner so that its strokes are not counted as text, and
        // keeps to the middle half of the height: at 46 px that is rows 11 to 33, clear of the
        // rounded edge.
        for (int x = spinner->geometry().right() + 4; x < image.width() - 12; ++x)
            for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
                if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() > 200 && c.blue() > 200)
                    ++lit;
        // An empty ground gives no light pixels at all, so a low threshold is enough to tell drawn
        // words from none. The count is printed on failure.
        QVERIFY2(lit > 30, qPrintable(QString::number(lit)));

        button->setLoading(false);
        QCOMPARE(button->shownText(), QStringLiteral("Save & Calculate Results"));
        QVERIFY(!spinner->isVisible());
        // The description must be cleared again, or a screen reader would go on announcing work
        // that has ended.
        QVERIFY(button->accessibleDescription().isEmpty());
    }

    void variantsAndColours()
    {
        CustomButton filled("Save");
        QCOMPARE(filled.labelColor(), QColor(Qt::white));
        // rgb() leaves the alpha out, so the shadow's hue and its opacity are checked separately.
        QCOMPARE(filled.shadowColor().rgb(), AppTheme::primary.rgb());
        // The tolerance allows for alpha kept in 8 bits: 0.30 * 255 is 76.5, and 76 / 255 is
        // 0.298, which is 0.002 off.
        QVERIFY(qAbs(filled.shadowColor().alphaF() - 0.30) < 0.005);
        filled.setColor(AppTheme::accent);
        QCOMPARE(filled.shadowColor().rgb(), AppTheme::accent.rgb());

        CustomButton outlined("Cancel");
        outlined.setOutlined(true);
        // With no colour set, an outlined button falls back to the primary colour; the next lines
        // show that a set colour replaces it.
        QCOMPARE(outlined.labelColor(), AppTheme::primary);
        outlined.setColor(AppTheme::accent);
        QCOMPARE(outlined.labelColor(), AppTheme::accent);
    }

    // An outlined button writes in its outline's colour, whatever that colour is; a filled
    // one writes in white, or in the ink where white would not read on its colour.
    void labelTakesTheButtonsColour_data()
    {
        QTest::addColumn<bool>("outlined");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("label");
        QTest::newRow("outlined violet") << true << AppTheme::primary << AppTheme::primary;
        QTest::newRow("outlined red") << true << AppTheme::danger << AppTheme::danger;
        QTest::newRow("outlined amber") << true << AppTheme::warningIcon << AppTheme::warningIcon;
        QTest::newRow("outlined blue") << true << AppTheme::info << AppTheme::info;
        QTest::newRow("outlined teal") << true << AppTheme::accent << AppTheme::accent;
        // The filled rows cover both outcomes: three fills keep white, and three have another
        // label colour that is named in the theme.
        QTest::newRow("filled messaging green") << false << AppTheme::whatsApp << AppTheme::onWhatsApp;
        QTest::newRow("filled green") << false << AppTheme::success << QColor(Qt::white);
        QTest::newRow("filled error red") << false << AppTheme::error << AppTheme::onError;
        QTest::newRow("filled amber") << false << AppTheme::warningIcon << AppTheme::ink;
        QTest::newRow("filled danger red") << false << AppTheme::danger << QColor(Qt::white);
        QTest::newRow("filled teal") << false << AppTheme::accent << QColor(Qt::white);
    }
    void labelTakesTheButtonsColour()
    {
        QFETCH(bool, outlined);
        QFETCH(QColor, colour);
        QFETCH(QColor, label);
        QWidget window;
        auto *button = new CustomButton("Record Payment", &window);
        button->setOutlined(outlined);
        button->setColor(colour);
        button->setGeometry(0, 0, 260, 46);
        // A focus ring would add violet pixels and upset the count of zero below.
        button->setFocusPolicy(Qt::NoFocus);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(button->labelColor(), label);

        // Inside the outline and the shadow only the ground and the words are drawn: the
        // words' solid strokes are the label colour, and no stroke is violet unless it is.
        const QImage image = button->grab().toImage();
        // Compares by the sum of the three channel differences: 4 + 4 + 4 passes, a single channel
        // off by 13 does not. Solid strokes pass, while edge pixels blended far into the ground
        // drop out.
        const auto near = [](const QColor &a, const QColor &b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 12;
        };
        int inLabel = 0, violet = 0;
        // For a button of 260 by 46 this scans rows 6 to 39 and columns 20 to 239, leaving out the
        // outline.
        for (int y = 6; y < button->height() - 6; ++y) {
            for (int x = 20; x < button->width() - 20; ++x) {
                const QColor c = image.pixelColor(x, y);
                inLabel += near(c, label);
                violet += near(c, AppTheme::primary);
            }
        }
        QVERIFY2(inLabel > 40, qPrintable(QString::number(inLabel)));
        // When the button itself is violet its label is too, so a count of zero can be asked of
        // the other colours only.
        if (colour != AppTheme::primary)
            QCOMPARE(violet, 0);
    }

    // An icon stands before the label, the two centred together.
    void iconIsDrawnBeforeTheLabel()
    {
        QWidget window;
        auto *button = new CustomButton("Print A4", &window);
        button->setOutlined(true);
        // The border, and with it the label, teal.
        button->setColor(AppTheme::accent);
        // A plain red square is a colour nothing else on this button uses, so its pixels give the
        // icon's exact place.
        QPixmap red(20, 20);
        red.fill(Qt::red);
        button->setIcon(QIcon(red));
        button->setIconSize(QSize(20, 20));
        button->setGeometry(0, 0, 300, 46);
        button->setFocusPolicy(Qt::NoFocus); // no violet focus ring in the picture
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QImage image = button->grab().toImage();
        // Both start as null rectangles. Uniting a null rectangle with a pixel gives that pixel,
        // and each further match stretches the box, so they end as bounding boxes.
        QRect icon, label;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Red is tested first, so a pixel goes into one box at most. The label's branch
                // also keeps to rows 11 to 35 of the 46, so the teal outline above and below is
                // not taken for text.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    icon |= QRect(x, y, 1, 1);
                else if (x > 3 && y > 10 && x < image.width() - 4 && y < image.height() - 10 && c.red() < 160
                         && c.green() - c.red() > 40) // the teal of the label, inside the outline
                    label |= QRect(x, y, 1, 1);
            }
        }
        // An exact size shows that the icon is neither scaled nor clipped.
        QCOMPARE(icon.size(), QSize(20, 20));
        QVERIFY(label.isValid());
        // right() is the last column inside the box, so exact spacing would put the label at
        // icon.right() + 1 + iconGap. The check allows 3 px less than that.
        QVERIFY2(icon.right() + CustomButton::iconGap - 2 <= label.left(), qPrintable(QStringLiteral("icon %1..%2, label %3..%4").arg(icon.left()).arg(icon.right()).arg(label.left()).arg(label.right())));
        QVERIFY(qAbs(icon.center().y() - button->height() / 2) <= 1);
        // Centred as a group: as much room before the icon as after the label.
        QVERIFY2(qAbs(icon.left() - (button->width() - 1 - label.right())) <= 3,
                 qPrintable(QStringLiteral("%1 / %2").arg(icon.left()).arg(button->width() - 1 - label.right())));
        // The size hint has to grow by the icon's 20 px and the gap, or a layout would cut the
        // label short.
        QVERIFY(button->sizeHint().width() >= CustomButton("Print A4").sizeHint().width() + 20 + CustomButton::iconGap);
    }

    void widthIsFullOrFixed()
    {
        QWidget window;
        window.resize(500, 200);
        auto *layout = new QHBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *full = new CustomButton("Full");
        layout->addWidget(full);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(full->width(), 500);
        QCOMPARE(full->height(), 54);
        full->setButtonWidth(160);
        full->setButtonHeight(48);
        // The layout reacts to the new fixed size through a posted event, so the width is polled;
        // once it has changed, the height can be read directly.
        QTRY_COMPARE(full->width(), 160);
        QCOMPARE(full->height(), 48);
    }

    void cardTapsOnlyWithAction()
    {
        QWidget window;
        auto *card = new CustomCard(new QLabel("Bookings"), QMargins(12, 12, 12, 12), &window);
        card->resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy taps(card, &CustomCard::tapped);
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(taps.size(), 0);
        // Without an action the card must not be a stop for the Tab key either.
        QCOMPARE(card->focusPolicy(), Qt::NoFocus);

        int runs = 0;
        card->setOnTap([&runs] { ++runs; });
        QTest::mouseClick(card, Qt::LeftButton);
        QTest::keyClick(card, Qt::Key_Return);
        QCOMPARE(runs, 2);
        // The spy has listened from the start, so 2 also shows that the click made before
        // setOnTap() was never signalled.
        QCOMPARE(taps.size(), 2);

        QCOMPARE(card->effectiveBorder().color(), AppTheme::cardBorder);
        QCOMPARE(card->effectiveBorder().widthF(), 1.2);
        card->setBorder(QPen(AppTheme::accent, 2));
        QCOMPARE(card->effectiveBorder().color(), AppTheme::accent);
    }

    void cardMarginLiesOutside()
    {
        auto *child = new QLabel("x");
        CustomCard card(child, QMargins(10, 10, 10, 10));
        card.setCardMargin(QMargins(4, 4, 4, 4));
        card.resize(200, 100);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The 4 px margin comes off each side: 200 - 8 = 192 and 100 - 8 = 92.
        QCOMPARE(card.boxRect(), QRectF(4, 4, 192, 92));
        // The child starts after the outer margin and the inner padding: 4 + 10 = 14 in both
        // directions.
        QCOMPARE(child->geometry().topLeft(), QPoint(14, 14));
    }

    // The expected lightness is the tint's own less 0.35, stopping at zero: 0.9 gives 0.55, 0.2
    // would fall below zero and gives 0, and 0.35 lands exactly on 0.
    void darkerTone_data()
    {
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<float>("lightness");
        QTest::newRow("pale blue") << QColor::fromHslF(0.6f, 0.5f, 0.9f) << 0.55f;
        QTest::newRow("already dark gives black") << QColor::fromHslF(0.3f, 0.5f, 0.2f) << 0.0f;
        QTest::newRow("exactly 0.35") << QColor::fromHslF(0.1f, 0.5f, 0.35f) << 0.0f;
    }
    void darkerTone()
    {
        QFETCH(QColor, tint);
        QFETCH(float, lightness);
        const QColor tone = TestCategoryCard::_getDarkerTone(tint).toHsl();
        QVERIFY(qAbs(tone.lightnessF() - lightness) < 0.01f);
        // At lightness 0 the colour is black, whose hue and saturation say nothing, so they are
        // compared only above it. Saturation is 0.7 whatever the tint had; the hue is the tint's.
        if (lightness > 0) {
            QVERIFY(qAbs(tone.hslSaturationF() - 0.7f) < 0.01f);
            QVERIFY(qAbs(tone.hslHueF() - tint.toHsl().hslHueF()) < 0.01f);
        }
    }

    void tileIsOneNamedButton()
    {
        TestCategoryCard tile("Haematology", "bloodtype", QColor(0xFF, 0xE4, 0xE6));
        tile.resize(160, 140);
        tile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        QCOMPARE(tile.accessibleName(), QStringLiteral("Haematology"));
        QSignalSpy taps(&tile, &TestCategoryCard::tapped);
        // Clicks near the corner rather than in the middle, because the whole tile has to answer.
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::keyClick(&tile, Qt::Key_Space);
        QCOMPARE(taps.size(), 2);
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestUiButtons)
#include "tst_ui_buttons.moc"
