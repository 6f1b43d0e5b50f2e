/*
 * Drives the lab settings screen against a test server that answers the GET and POST of
 * /api/pathology/settings, and checks what the form shows, what a save sends and what the user is
 * told. A test registers its answers before it makes the screen, then takes the save button
 * becoming enabled as the sign that the load is done. From there it opens tabs, types, picks
 * pictures and saves, and reads the recorded POST back as JSON. The screens are built on the
 * providers of the one StateRegistry, while the widgets under test are looked up by object name or
 * title.
 */
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/settings/LabSettingsScreen.h"
#include "screens/settings/SettingsImageBox.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"

#include "FakeFileDialogs.h"
#include "KeptPages.h"
#include "SignedInCase.h"
#include "UiProbes.h"

#include <QImage>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The lab that the tests start from. The tax is the JSON integer 18, which the form shows as
// "18.00" and a save sends back as the number 18. The logo is a web address, so a value in a saved
// body that starts with "data:" comes from a newly picked file and not from this answer.
QJsonObject settingsAnswer()
{
    return QJsonObject{{"success", true},
                       {"data", QJsonObject{{"name", "City Lab"}, {"email", "desk@city.test"}, {"phone", "98765"}, {"default_tax", 18},
                                            {"logo", "https://cdn.test/logo.png"}}}};
}
} // namespace

// Qt Test finds the slots through the meta-object and runs a slot that has a _data twin once for
// each of its rows, so a row starts with its own screen and its own registered answers.
class TestUiLabSettings : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn("tok", QJsonObject{{"id", 1}, {"name", "Desk"}}); }

    // The caller owns the screen, which goes away at the end of the test, while the registry's
    // providers that it refers to live on. Server answers have to be registered before this call,
    // so that what the screen asks for finds them.
    std::unique_ptr<LabSettingsScreen> showScreen(QSize size = QSize(1200, 900))
    {
        StateRegistry &registry = StateRegistry::instance();
        auto screen = std::make_unique<LabSettingsScreen>(registry.settings(), registry.whatsAppSession());
        screen->resize(size);
        screen->show();
        return screen;
    }
    // Looks the field up by object name: the key "name" finds "setting_name". The result is null
    // when no such field exists yet and the callers use it directly, so the tests open a later tab
    // before they ask for one of its fields.
    static QLineEdit *field(QWidget *screen, const char *key)
    {
        return screen->findChild<QLineEdit *>(QStringLiteral("setting_") + QString::fromLatin1(key));
    }

private Q_SLOTS:
    // QCoreApplication::instance() returns the base type, hence the cast. The style is applied
    // once, before the first test makes a screen.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // Nothing can be saved before the settings have loaded: the empty form would blank them.
    void saveWaitsForTheLoad()
    {
        // The answer must still be on its way while the first checks run; if it had already
        // arrived, the button would be enabled and the save would be allowed.
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer(), 400);
        auto screen = showScreen();
        auto *save = screen->findChild<QPushButton *>("saveSettingsButton");
        QVERIFY(!save->isEnabled());
        // Calls save() directly, because a disabled button ignores clicks and a click would prove
        // nothing about the screen's own check. waitFor runs the event loop until the coroutine
        // has ended, so a request would have had its chance to go out.
        QCoro::waitFor(screen->save());
        QVERIFY(server().requests("POST", "/api/pathology/settings").isEmpty());
        QTRY_VERIFY(save->isEnabled());
        QCOMPARE(field(screen.get(), "name")->text(), "City Lab");
        // The tax field is on another tab than the name, so that tab is opened before the field is
        // looked up.
        screen->setCurrentTab(LabSettingsForm::tabOf(LabSettingsForm::tax));
        QCOMPARE(field(screen.get(), "default_tax")->text(), "18.00");
    }

    // A tab opened after the load shows what the form holds (the loaded values, a picture
    // picked before the tab was first opened), and what is typed there is saved.
    void aTabOpenedLaterShowsTheForm()
    {
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        server().onJson("POST", "/api/pathology/settings", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        QTRY_VERIFY(screen->findChild<QPushButton *>("saveSettingsButton")->isEnabled());
        QTemporaryDir dir;
        const QString png = dir.filePath("banner.png");
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(png));
        // The banner's tab has not been opened at this point, so the box made for it later can
        // show the picture only if the form has kept the pick.
        QVERIFY(screen->pickPicture(LabSettingsForm::headerBanner, png));

        screen->setCurrentTab(1);
        SettingsImageBox *banner = nullptr;
        // The picture boxes are told apart by their titles. If none matches, the pointer stays
        // null and the check after the loop ends the test before it is used.
        for (auto *candidate : screen->findChildren<SettingsImageBox *>())
            if (candidate->title() == "Pre-Designed Report Header Banner")
                banner = candidate;
        QVERIFY(banner);
        // isVisible() is true only when the box and its parents are shown, so this also proves
        // that the tab is open. The badge check after it looks at the label's own hidden flag.
        QVERIFY(banner->isVisible());
        QVERIFY(!banner->findChild<QLabel *>("newFileBadge")->isHidden());
        QVERIFY(!banner->findChild<QLabel *>("settingsImagePreview")->pixmap().isNull());

        screen->setCurrentTab(LabSettingsForm::tabOf(LabSettingsForm::tax));
        QLineEdit *tax = field(screen.get(), "default_tax");
        QVERIFY(tax->isVisible());
        QCOMPARE(tax->text(), "18.00");
        tax->setText("12");
        // Leaves the tax tab before saving, so the typed 12 has to be taken from a section that is
        // no longer shown. The body must also carry the name from the first tab, which nobody
        // touched.
        screen->setCurrentTab(0);
        QCoro::waitFor(screen->save());
        const QJsonObject body = server().requests("POST", "/api/pathology/settings").first().json();
        QCOMPARE(body.value("default_tax").toDouble(), 12.0);
        QCOMPARE(body.value("name").toString(), "City Lab");
        QVERIFY(body.value("report_header_image").toString().startsWith("data:image/png;base64,"));
    }

    // Tab moves from the tab bar through the open section's fields and buttons, then to the
    // save, whichever tab is open and whenever its section was made.
    void keyboardOrderFollowsThePage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("branding") << 0;
        QTest::newRow("letterhead") << 1;
        QTest::newRow("tax") << 2;
        QTest::newRow("templates") << 3;
        QTest::newRow("messaging") << 4;
    }
    // Works out the expected widgets from the open section's widget tree and the real ones by
    // walking the focus chain from the tab bar to the save, then requires both sets to be the
    // same.
    void keyboardOrderFollowsThePage()
    {
        QFETCH(int, tab);
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        auto screen = showScreen();
        QTRY_VERIFY(screen->findChild<QPushButton *>("saveSettingsButton")->isEnabled());
        // The tabs after this one are opened first, so that this one is made last.
        for (int other = 4; other >= 0; --other) {
            if (other != tab)
                screen->setCurrentTab(other);
        }
        screen->setCurrentTab(tab);
        // Handles the pending layout requests now, so that the checks below see the tab as it is
        // finally laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *bar = screen->findChild<QTabBar *>("settingsTabBar");
        auto *save = screen->findChild<QPushButton *>("saveSettingsButton");
        auto *pages = screen->findChild<QWidget *>("settingsPages");
        const QList<QWidget *> sections = pages->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Relies on one direct child of the pages widget being visible, which is the section of
        // the current tab.
        QWidget *open = *std::find_if(sections.cbegin(), sections.cend(), [](QWidget *w) { return w->isVisible(); });
        // TabFocus is one bit of the focus policy: StrongFocus contains it, ClickFocus does not.
        // Hidden and disabled widgets stay in the chain but Tab skips them, so they are left out
        // on both sides of the comparison.
        const auto reachable = [](QWidget *w) { return (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled(); };
        QList<QWidget *> expected;
        for (QWidget *w : open->findChildren<QWidget *>())
            if (reachable(w))
                expected.append(w);
        QVERIFY(!expected.isEmpty());

        QList<QWidget *> between;
        QWidget *w = bar->nextInFocusChain();
        // The focus chain is a ring. Stopping at the bar as well ends the walk when the save is
        // never met, and the comparison after the loop then fails instead of the test hanging.
        for (; w != save && w != bar; w = w->nextInFocusChain())
            if (reachable(w))
                between.append(w);
        QCOMPARE(w, save);
        for (QWidget *field : std::as_const(expected))
            QVERIFY2(between.contains(field), qPrintable(field->objectName() + " " + field->accessibleName()));
        // With every expected widget found above, equal counts rule out extra stops, such as a
        // field of another section or a control outside the pages.
        QCOMPARE(between.size(), expected.size());
    }

    // On a laptop's screen (the page's share of 1366 × 768), on every tab and however far
    // the sections are scrolled, the save is in view; and the open section's card is as tall
    // as that section, not as the tallest one.
    void tabLayout_data()
    {
        QTest::addColumn<int>("tab");
        QTest::newRow("branding") << 0;
        QTest::newRow("letterhead") << 1;
        QTest::newRow("tax") << 2;
        QTest::newRow("templates") << 3;
    }
    void tabLayout()
    {
        QFETCH(int, tab);
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        auto screen = showScreen(QSize(1096, 678));
        auto *save = screen->findChild<QPushButton *>("saveSettingsButton");
        QTRY_VERIFY(save->isEnabled());
        screen->setCurrentTab(tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *scroll = screen->findChild<QScrollArea *>("settingsScroll");
        // Checks both ends of the scroll range. When the section fits, minimum and maximum are
        // equal and the same position is checked twice.
        for (int to : {scroll->verticalScrollBar()->minimum(), scroll->verticalScrollBar()->maximum()}) {
            scroll->verticalScrollBar()->setValue(to);
            QVERIFY(save->isVisible());
            // isVisible() stays true for a widget that is scrolled or clipped out of sight, so the
            // button's rectangle is mapped into the screen's coordinates and must lie wholly
            // inside it.
            const QRect shown(save->mapTo(screen.get(), QPoint(0, 0)), save->size());
            QVERIFY2(screen->rect().contains(shown), qPrintable(QStringLiteral("scrolled to %1").arg(to)));
        }

        auto *pages = screen->findChild<QWidget *>("settingsPages");
        const QList<QWidget *> sections = pages->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        // Exactly one section may be visible; this also makes the dereference on the next line
        // valid.
        QCOMPARE(int(std::count_if(sections.cbegin(), sections.cend(), [](QWidget *w) { return w->isVisible(); })), 1);
        QWidget *open = *std::find_if(sections.cbegin(), sections.cend(), [](QWidget *w) { return w->isVisible(); });
        // A section with wrapped text has a height that depends on its width, so it is asked for
        // the height at the width it really has; otherwise its size hint counts. The difference
        // may be up to 2 pixels.
        const int content = open->hasHeightForWidth() ? open->heightForWidth(pages->width()) : open->sizeHint().height();
        QVERIFY2(qAbs(pages->height() - content) <= 2, qPrintable(QStringLiteral("%1 for %2").arg(pages->height()).arg(content)));
    }

    // A save from another tab still checks the first tab's fields, and shows where.
    void everyTabIsCheckedBeforeSaving()
    {
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        server().onJson("POST", "/api/pathology/settings", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        QTRY_VERIFY(screen->findChild<QPushButton *>("saveSettingsButton")->isEnabled());
        // Empties a field of the first tab and then saves from the third. The save must send
        // nothing and bring tab 0 back, where the error is shown.
        field(screen.get(), "name")->clear();
        screen->setCurrentTab(2);
        QCoro::waitFor(screen->save());
        QVERIFY(server().requests("POST", "/api/pathology/settings").isEmpty());
        QCOMPARE(screen->currentTab(), 0);
        // Several labels share this object name, one error text among them is enough.
        bool said = false;
        for (auto *error : screen->findChildren<QLabel *>("settingError"))
            said = said || error->text() == "This field is required";
        QVERIFY(said);

        field(screen.get(), "name")->setText("City Lab 2");
        QCoro::waitFor(screen->save());
        // A count of one covers both saves: the refused one left no request behind and the
        // corrected one sent a single request.
        const auto sent = server().requests("POST", "/api/pathology/settings");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("name").toString(), "City Lab 2");
        QCOMPARE(body.value("email").toString(), "desk@city.test");
        QCOMPARE(body.value("default_tax").toDouble(), 18.0);
        QVERIFY(!body.contains("logo")); // untouched pictures are not sent
    }

    // A save that ends while another page is shown is reported when the page is shown again.
    void saveOutcomeWaitsForThePage_data()
    {
        // The 422 row expects the server's message after a fixed beginning, while the 500 row has
        // an empty body and expects a text of its own, not the failure text.
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("said");
        QTest::newRow("saved") << 200 << QJsonObject{{"success", true}} << "Lab settings and branding saved successfully!";
        QTest::newRow("refused") << 422 << QJsonObject{{"success", false}, {"message", "The email has already been taken."}}
                                 << "Failed to save settings: The email has already been taken.";
        QTest::newRow("not known") << 500 << QJsonObject{} << SettingsProvider::kSaveNotKnown;
    }
    // The answer to the POST is held back until the gate is released, which gives the test time to
    // hide the page while the save is still running.
    void saveOutcomeWaitsForThePage()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, said);
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        const auto gate = server().onJsonHeld("POST", "/api/pathology/settings", status, answer);
        StateRegistry &registry = StateRegistry::instance();
        auto *screen = new LabSettingsScreen(registry.settings(), registry.whatsAppSession());
        KeptPages frame(screen);
        auto *save = screen->findChild<QPushButton *>("saveSettingsButton");
        QTRY_VERIFY(save->isEnabled());
        field(screen, "name")->setText("City Lab 2");
        // A click returns while the save is under way. Waiting for save() here would not end, as
        // its answer is held until further down. The page is hidden only once the server has the
        // request.
        save->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/settings").size(), 1);

        frame.showOther();
        QVERIFY(!screen->isVisible());
        gate->release();
        // Both flags must be down before the page is shown again, so the save has certainly ended
        // while the page was hidden.
        QTRY_VERIFY(!registry.settings().isSaving());
        QTRY_VERIFY(!registry.settings().isLoading());

        frame.showPage();
        QTRY_COMPARE(barText(frame.window()), said);
        // The GET still answers "City Lab", so the typed name would be lost if a load after the
        // save overwrote the form. It must survive in all three rows.
        QCOMPARE(field(screen, "name")->text(), "City Lab 2");
    }

    // The picture dialog offers exactly what the box then takes: the favicon a PNG or ICO
    // file (ICO read by Qt for the preview), the other pictures a JPG, PNG or WEBP file.
    void pictureDialogOffersWhatIsTaken_data()
    {
        // The box is found by its title, and the key is the name under which its picture is sent
        // in the body. An empty type turns a row into a refusal: the ending is not offered, and
        // the picked file is turned down with the given message.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("mime"); // empty: refused
        QTest::addColumn<QString>("refusal");
        const QString logo = "Lab Brand Logo";
        const QString favicon = "Lab Favicon & App Icon";
        const QString pictureTypes = "The picture must be a JPG, PNG or WEBP file.";
        const QString iconTypes = "The picture must be a PNG or ICO file.";
        QTest::newRow("logo JPG") << 0 << logo << "logo" << "jpg" << "image/jpeg" << "";
        QTest::newRow("logo PNG") << 0 << logo << "logo" << "png" << "image/png" << "";
        QTest::newRow("logo WEBP") << 0 << logo << "logo" << "webp" << "image/webp" << "";
        QTest::newRow("logo ICO") << 0 << logo << "logo" << "ico" << "" << pictureTypes;
        QTest::newRow("logo BMP") << 0 << logo << "logo" << "bmp" << "" << pictureTypes;
        // Both texts are empty because the test returns for this ending right after it has looked
        // at what the dialog offers.
        QTest::newRow("banner GIF is not offered") << 1 << "Pre-Designed Report Header Banner" << "report_header_image" << "gif" << ""
                                                   << "";
        QTest::newRow("favicon PNG") << 0 << favicon << "favicon" << "png" << "image/png" << "";
        QTest::newRow("favicon ICO") << 0 << favicon << "favicon" << "ico" << "image/x-icon" << "";
        QTest::newRow("favicon JPG") << 0 << favicon << "favicon" << "jpg" << "" << iconTypes;
    }
    void pictureDialogOffersWhatIsTaken()
    {
        QFETCH(int, tab);
        QFETCH(QString, box);
        QFETCH(QString, key);
        QFETCH(QString, ending);
        QFETCH(QString, mime);
        QFETCH(QString, refusal);
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        server().onJson("POST", "/api/pathology/settings", 200, QJsonObject{{"success", true}});
        QTemporaryDir dir;
        FakeFileDialogs dialogs;
        // QImage::save takes the format from the file's ending, so each row needs Qt's image
        // support for writing its format; without it the save below fails the row.
        dialogs.chosen = dir.filePath("picked." + ending);
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::darkCyan);
        // Qt writes no GIF; for it only what is offered is looked at.
        QVERIFY(ending == "gif" || image.save(dialogs.chosen));
        FileDialogs::setInstance(&dialogs);
        // Takes the fake out again on every way out, also when a check returns early. The guard is
        // declared after the fake and so runs before the fake is destroyed, which keeps the
        // instance from pointing at a dead object.
        const auto restore = qScopeGuard([] { FileDialogs::setInstance(nullptr); });
        auto screen = showScreen();
        QTRY_VERIFY(screen->findChild<QPushButton *>("saveSettingsButton")->isEnabled());
        screen->setCurrentTab(tab);
        SettingsImageBox *pictureBox = nullptr;
        for (auto *candidate : screen->findChildren<SettingsImageBox *>())
            if (candidate->title() == box)
                pictureBox = candidate;
        QVERIFY(pictureBox);
        // Goes through the box's own button and not pickPicture(), so that the dialog is really
        // asked and its offered endings are recorded.
        pictureBox->findChild<QPushButton *>("settingsImageUpload")->click();
        QTRY_VERIFY(!dialogs.offered.isEmpty());
        QCOMPARE(dialogs.offered.contains(ending), !mime.isEmpty());
        if (ending == "gif")
            return;

        auto *badge = pictureBox->findChild<QLabel *>("newFileBadge");
        if (mime.isEmpty()) {
            QTRY_COMPARE(barText(screen.get()), refusal);
            QVERIFY(badge->isHidden());
        } else {
            QTRY_VERIFY(!badge->isHidden());
            QVERIFY(!pictureBox->findChild<QLabel *>("settingsImagePreview")->pixmap().isNull());
        }
        // A refused pick must not block the save. The key may then be missing or hold the old
        // address: a missing value reads as an empty string, so the check accepts both.
        QCoro::waitFor(screen->save());
        const QJsonObject body = server().requests("POST", "/api/pathology/settings").first().json();
        if (mime.isEmpty())
            QVERIFY(!body.value(key).toString().startsWith("data:"));
        else
            QVERIFY(body.value(key).toString().startsWith("data:" + mime + ";base64,"));
    }

    // A picked picture goes with its real type; one above 2 MB is refused at the pick.
    void picturesGoWithTheirRealType()
    {
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        server().onJson("POST", "/api/pathology/settings", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        QTRY_VERIFY(screen->findChild<QPushButton *>("saveSettingsButton")->isEnabled());
        QTemporaryDir dir;
        const QString jpeg = dir.filePath("banner.png"); // the name says PNG, the bytes JPEG
        QImage image(16, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        // The explicit format overrides the ending, so the file holds JPEG bytes under a PNG name,
        // and the body must say image/jpeg.
        QVERIFY(image.save(jpeg, "JPG"));
        QVERIFY(screen->pickPicture(LabSettingsForm::headerBanner, jpeg));
        const QString big = dir.filePath("big.png");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with the eight bytes of the PNG signature, so the name and the beginning both say
        // PNG. With 3 × 1024 × 1024 bytes after them the file has 3145736 bytes, well above the
        // limit.
        file.write(QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(3 * 1024 * 1024, 'x'));
        file.close();
        QVERIFY(!screen->pickPicture(LabSettingsForm::logo, big));
        QCoro::waitFor(screen->save());
        const QJsonObject body = server().requests("POST", "/api/pathology/settings").first().json();
        QVERIFY(body.value("report_header_image").toString().startsWith("data:image/jpeg;base64,"));
        // Untouched pictures are not sent, so a missing logo shows that the refused pick left no
        // trace in the form.
        QVERIFY(!body.contains("logo"));
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestUiLabSettings)
#include "tst_ui_labsettings.moc"
