/*
 * Checks that cards, category tiles and specialist cards respond alike to clicks, keys and
 * accessibility actions, and that photos are loaded once and shared. make() builds any of the
 * three kinds inside the window that prepare() opens, and wires each to the same counter, so one
 * test body can serve them all. The photo tests use a fake server instead: they queue its answers
 * first, then count the requests it received to tell a shared or kept picture from a new download.
 */
#include "screens/home/SpecialistCard.h"
#include "services/ImageLoader.h"
#include "widgets/CustomCard.h"
#include "widgets/RemotePhoto.h"
#include "widgets/TestCategoryCard.h"

#include "SignedInCase.h"

#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

namespace {

// Encodes a solid square to PNG in memory. The 60 by 60 size is what the profile photo test later
// looks for to know that this picture arrived.
QByteArray png(const QColor &colour)
{
    QImage image(QSize(60, 60), QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Passing std::nullopt as the image makes a doctor without a photo address, so the tap tests start
// no download.
DoctorModel doctor(const QString &name, std::optional<QString> image)
{
    DoctorModel d;
    d.name = name;
    d.specialization = QStringLiteral("Pathologist");
    d.image = std::move(image);
    return d;
}

} // namespace

// The three kinds of card share one tappable surface: what a click, a key or an
// accessibility action does to each.
class TestUiCards : public LabCase {
    Q_OBJECT

    void prepare() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 400);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // The tests assert absolute counts such as 1 and 5, so the counter has to start from zero
        // for every table row.
        actions = 0;
    }
    // Deletes the surface made for the test along with the window that is its parent.
    void finish() override { window.reset(); }
    std::unique_ptr<QWidget> window;
    int actions = 0;

    // Each kind gets its action by its own route: the card through setOnTap(), the tile through
    // its tapped signal, and the specialist card through its constructor. The window owns the
    // result. Any kind other than "card" or "tile" gives a specialist card.
    TappableSurface *make(const QString &kind)
    {
        TappableSurface *surface = nullptr;
        if (kind == QLatin1String("card")) {
            auto *card = new CustomCard(new QLabel(QStringLiteral("Bookings")), QMargins(12, 12, 12, 12), window.get());
            card->setOnTap([this] { ++actions; });
            // The card is named by hand here, since the tap test requires a non-empty accessible
            // name of all three kinds.
            card->setAccessibleName(QStringLiteral("Bookings"));
            surface = card;
        } else if (kind == QLatin1String("tile")) {
            surface = new TestCategoryCard(QStringLiteral("Haematology"), QStringLiteral("bloodtype"), QColor(0xFF, 0xE4, 0xE6), window.get());
            connect(surface, &TappableSurface::tapped, this, [this] { ++actions; });
        } else {
            surface = new SpecialistCard(doctor(QStringLiteral("Dr. Rao"), std::nullopt), 4.5, [this] { ++actions; }, window.get());
        }
        // At 140 by 160 the point (60, 60) used below lies inside and (300, 300) outside.
        surface->setGeometry(10, 10, 140, 160);
        surface->show();
        return surface;
    }

private Q_SLOTS:
    void surfaceTaps_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("card with an action") << "card";
        QTest::newRow("test category tile") << "tile";
        QTest::newRow("specialist card") << "specialist";
    }
    void surfaceTaps()
    {
        QFETCH(QString, kind);
        TappableSurface *surface = make(kind);
        QSignalSpy taps(surface, &TappableSurface::tapped);
        QCOMPARE(surface->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(surface->cursor().shape(), Qt::PointingHandCursor);

        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(actions, 1);
        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(60, 60));
        // Pressed inside, released outside: no tap.
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(60, 60));
        QVERIFY(surface->isPressed());
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(300, 300));
        // Still 1, which covers two cases at once: the right click and the press that was dragged
        // off.
        QCOMPARE(actions, 1);

        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(surface, key);
        QCOMPARE(actions, 4);
        // The last argument marks the event as an auto-repeat, as when Space is held down; it must
        // not fire the action again.
        QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(surface, &repeated);
        QTest::keyClick(surface, Qt::Key_A);
        QCOMPARE(actions, 4);

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(surface);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QAccessibleActionInterface *press = accessible->actionInterface();
        QVERIFY(press && press->actionNames().contains(QAccessibleActionInterface::pressAction()));
        press->doAction(QAccessibleActionInterface::pressAction());
        // One click, three keys and one accessibility press make 5; the repeated key and the
        // letter A added nothing.
        QCOMPARE(actions, 5);
        // The signal has to match the action one for one, whichever way the press came in.
        QCOMPARE(taps.size(), 5);
    }

    // A card without an action is no button: presses go through to what holds it.
    void cardWithoutActionIsNoButton()
    {
        auto *card = new CustomCard(new QLabel(QStringLiteral("Bookings")), QMargins(12, 12, 12, 12), window.get());
        card->setGeometry(10, 10, 200, 100);
        card->show();
        QSignalSpy taps(card, &TappableSurface::tapped);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::keyClick(card, Qt::Key_Space);
        // A direct call to tap() must respect the missing action too, not just the event handlers.
        card->tap();
        QCOMPARE(taps.size(), 0);
        QCOMPARE(QAccessible::queryAccessibleInterface(card)->role(), QAccessible::Client);

        // With an outer margin only the box answers.
        card->setCardMargin(QMargins(20, 20, 20, 20));
        card->setOnTap([this] { ++actions; });
        // With 20 px of margin the box of this 200 by 100 card spans (20, 20) to (180, 80), so (5,
        // 5) is in the margin and (50, 50) is in the box.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(actions, 0);
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(actions, 1);
    }

    // Cards showing one doctor's photo share one download; a failed one leaves the person
    // icon and the next card asks again.
    void doctorPhotosShareTheLoader()
    {
        // The answers are handed out in order: the first download fails and the second brings the
        // picture.
        server().onSequence("GET", "/media/doctors/3.png",
                            {FakeResponse::raw(503, "busy", "text/plain", 100), FakeResponse::raw(200, png(Qt::darkCyan), "image/png", 100)});
        const QString address = server().rootUrl() + QStringLiteral("/media/doctors/3.png");
        SpecialistCard first(doctor(QStringLiteral("Dr. Rao"), address), 4.5, [] {});
        SpecialistCard second(doctor(QStringLiteral("Dr. Rao"), address), 4.5, [] {});
        QVERIFY(server().waitForRequests(1));
        // Waits for the loader itself to be done, because a card without a photo looks the same
        // before and after a failure.
        QTRY_VERIFY(!ImageLoader::instance().isLoading(QUrl(address)));
        QVERIFY(!first.showsPhoto());
        QVERIFY(!second.showsPhoto());
        QCOMPARE(first.findChild<QLabel *>(QStringLiteral("specialistAvatar"))->accessibleName(), QStringLiteral("No photo"));

        SpecialistCard third(doctor(QStringLiteral("Dr. Rao"), address), 4.5, [] {});
        SpecialistCard fourth(doctor(QStringLiteral("Dr. Rao"), address), 4.5, [] {});
        QTRY_VERIFY(third.showsPhoto());
        // Not polled: both cards wait on one download, so when the third has its photo the fourth
        // must have it as well.
        QVERIFY(fourth.showsPhoto());
        QCOMPARE(third.findChild<QLabel *>(QStringLiteral("specialistAvatar"))->accessibleName(), QStringLiteral("Photo"));
        // Four cards have made two requests, one for each pair.
        QCOMPARE(server().requests("GET", "/media/doctors/3.png").size(), 2);

        // Kept now: a new card shows it at once.
        SpecialistCard fifth(doctor(QStringLiteral("Dr. Rao"), address), 4.5, [] {});
        // No event loop runs between making the card and this check, so the picture can only come
        // from what the loader kept.
        QVERIFY(fifth.showsPhoto());
        QCOMPARE(server().requestCount(), 2);
    }

    // The profile photo goes through the same loader; a newer fetch outdates the older.
    void profilePhotoAnswersTheNewestFetch()
    {
        server().on("GET", "/media/users/{id}", FakeResponse::raw(200, png(Qt::magenta), "image/png", 100));
        RemotePhoto photo;
        QSignalSpy answers(&photo, &RemotePhoto::finished);
        photo.fetch(QUrl(server().rootUrl() + QStringLiteral("/media/users/1.png")));
        // Starts before control returns to the event loop, so the first fetch cannot have been
        // answered yet.
        photo.fetch(QUrl(server().rootUrl() + QStringLiteral("/media/users/2.png")));
        QCOMPARE(answers.size(), 1); // the first one gave up
        // The overtaken fetch is answered at once with a null picture. Taking it out of the spy
        // empties it, so the next count starts from zero.
        QVERIFY(answers.takeFirst().first().value<QPixmap>().isNull());
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first().first().value<QPixmap>().size(), QSize(60, 60));
        // Leaves time for a late answer from the first download, which would push the count to 2.
        QTest::qWait(150);
        QCOMPARE(answers.size(), 1);

        photo.fetch(QUrl(QStringLiteral("file:///etc/hosts")));
        QTRY_COMPARE(answers.size(), 2);
        QVERIFY(answers.last().first().value<QPixmap>().isNull());
        // The file address is answered with a null picture and never reaches the server; the two
        // requests are those of the user photos.
        QCOMPARE(server().requestCount(), 2);
    }
};

QTEST_MAIN(TestUiCards)
#include "tst_ui_cards.moc"
