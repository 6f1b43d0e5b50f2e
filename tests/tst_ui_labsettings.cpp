#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/settings/LabSettingsScreen.h"
#include "widgets/AppStyle.h"

#include "LabFixture.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {
QJsonObject settingsAnswer()
{
    return QJsonObject{{"success", true},
                       {"data", QJsonObject{{"name", "City Lab"}, {"email", "desk@city.test"}, {"phone", "98765"}, {"default_tax", 18},
                                            {"logo", "https://cdn.test/logo.png"}}}};
}
} // namespace

class TestUiLabSettings : public QObject {
    Q_OBJECT

    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }

    std::unique_ptr<LabSettingsScreen> showScreen()
    {
        StateRegistry &registry = StateRegistry::instance();
        auto screen = std::make_unique<LabSettingsScreen>(registry.settings(), registry.whatsAppSession());
        screen->resize(1200, 900);
        screen->show();
        return screen;
    }
    static QLineEdit *field(QWidget *screen, const char *key)
    {
        return screen->findChild<QLineEdit *>(QStringLiteral("setting_") + QString::fromLatin1(key));
    }

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }
    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        QVERIFY(lab->signIn("tok", QJsonObject{{"id", 1}, {"name", "Desk"}}));
    }
    void cleanup() { lab.reset(); }

    // Nothing can be saved before the settings have loaded: the empty form would blank them.
    void saveWaitsForTheLoad()
    {
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer(), 400);
        auto screen = showScreen();
        auto *save = screen->findChild<QPushButton *>("saveSettingsButton");
        QVERIFY(!save->isEnabled());
        QCoro::waitFor(screen->save());
        QVERIFY(server().requests("POST", "/api/pathology/settings").isEmpty());
        QTRY_VERIFY(save->isEnabled());
        QCOMPARE(field(screen.get(), "name")->text(), "City Lab");
        QCOMPARE(field(screen.get(), "default_tax")->text(), "18.00");
    }

    // A save from another tab still checks the first tab's fields, and shows where.
    void everyTabIsCheckedBeforeSaving()
    {
        server().onJson("GET", "/api/pathology/settings", 200, settingsAnswer());
        server().onJson("POST", "/api/pathology/settings", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        QTRY_VERIFY(screen->findChild<QPushButton *>("saveSettingsButton")->isEnabled());
        field(screen.get(), "name")->clear();
        screen->setCurrentTab(2);
        QCoro::waitFor(screen->save());
        QVERIFY(server().requests("POST", "/api/pathology/settings").isEmpty());
        QCOMPARE(screen->currentTab(), 0);
        bool said = false;
        for (auto *error : screen->findChildren<QLabel *>("settingError"))
            said = said || error->text() == "This field is required";
        QVERIFY(said);

        field(screen.get(), "name")->setText("City Lab 2");
        QCoro::waitFor(screen->save());
        const auto sent = server().requests("POST", "/api/pathology/settings");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("name").toString(), "City Lab 2");
        QCOMPARE(body.value("email").toString(), "desk@city.test");
        QCOMPARE(body.value("default_tax").toDouble(), 18.0);
        QVERIFY(!body.contains("logo")); // untouched pictures are not sent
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
        QVERIFY(image.save(jpeg, "JPG"));
        QVERIFY(screen->pickPicture(LabSettingsForm::headerBanner, jpeg));
        const QString big = dir.filePath("big.png");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(3 * 1024 * 1024, 'x'));
        file.close();
        QVERIFY(!screen->pickPicture(LabSettingsForm::logo, big));
        QCoro::waitFor(screen->save());
        const QJsonObject body = server().requests("POST", "/api/pathology/settings").first().json();
        QVERIFY(body.value("report_header_image").toString().startsWith("data:image/jpeg;base64,"));
        QVERIFY(!body.contains("logo"));
    }
};

QTEST_MAIN(TestUiLabSettings)
#include "tst_ui_labsettings.moc"
