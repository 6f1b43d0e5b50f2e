/*
 * Runs Qt Test cases that drive the profile page, and at the end the notifications page, as a user
 * would, with scripted HTTP answers in place of a live server. A typical case registers its
 * answers, builds the page, types into or clicks widgets found by object name, then lets the event
 * loop run before it checks the recorded requests and what the widgets show. The answers come
 * first because the page asks for the profile on its own. The signed-in user lives in the shared
 * StateRegistry, so what one part changes there is seen by the pages built after it.
 */
#include "models/ProfileDrafts.h"
#include "providers/AuthProvider.h"
#include "providers/ProfileState.h"
#include "providers/StateRegistry.h"
#include "screens/notifications/NotificationsScreen.h"
#include "screens/profile/ProfileScreen.h"
#include "services/ImageUpload.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/StateView.h"
#include "widgets/list/PlainToneDelegate.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include "FakeFileDialogs.h"
#include "KeptPages.h"
#include "SignedInCase.h"
#include "UiProbes.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

// Lets the enum travel in a QVariant, which is how addColumn and QFETCH carry it in photoSources.
// The macro has to stand at global scope, so it cannot move into the namespace below.
Q_DECLARE_METATYPE(ProfileScreen::PhotoSource)

namespace {
// The history row has a numeric action and no address on purpose: historyRowsAndFill checks that 7
// is shown as text and that the missing address gets its default. Changing a value here changes
// what several cases expect.
QJsonObject profileAnswer()
{
    return QJsonObject{{"success", true},
                       {"user", QJsonObject{{"id", 1}, {"name", "Desk"}, {"email", "desk@lab.test"}, {"phone", "98765"}}},
                       {"login_history", QJsonArray{QJsonObject{{"action", 7}, {"created_at", "2026-12-15 09:00"}}}}};
}
} // namespace

// Qt Test runs each private slot as a case, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. The helpers stand above the slots section so that they
// are not run as cases.
class TestUiProfile : public SignedInCase {
    Q_OBJECT

    std::unique_ptr<ProfileScreen> showScreen()
    {
        // The page gets the registry's own AuthProvider, not a fresh one, so a user set there
        // before this call is the one the page shows; roleChipReadsWords depends on that order.
        AuthProvider &auth = StateRegistry::instance().auth();
        auto screen = std::make_unique<ProfileScreen>(auth, new ProfileState(auth));
        // Sized before it is shown, so the first layout is already a roomy one. Cases about other
        // widths resize the page afterwards.
        screen->resize(1200, 900);
        screen->show();
        return screen;
    }
    // The search goes through all descendants and gives null when the name or the type does not
    // match. Callers use the result unchecked, so renaming a field in the page means renaming it
    // here too.
    QLineEdit *field(QWidget *screen, const char *name) { return screen->findChild<QLineEdit *>(QString::fromLatin1(name)); }

private Q_SLOTS:
    // Runs once before the first case, so every page is built under the application's style; the
    // cases on widths and colours measure the styled result. The cast needs a QApplication, which
    // QTEST_MAIN provides in a widgets build.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // The checks run in the form's order and stop the send; what passes is sent as typed.
    void passwordChecks_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("problem");
        QTest::newRow("new missing") << "old-pass" << "" << "" << "Current password and new password are required.";
        // Here the new password is valid and confirmed, so the message can only come from the
        // missing current one. With the row above, both halves of the check are covered.
        QTest::newRow("current missing") << "" << "abcdef" << "abcdef" << "Current password and new password are required.";
        // One short of the limit: 5 characters are refused, and the last row shows that 6 pass.
        QTest::newRow("five characters") << "old-pass" << "abcde" << "abcde" << "New password must be at least 6 characters.";
        QTest::newRow("confirmation differs") << "old-pass" << "abcdef" << "abcdeg" << "New password confirmation does not match.";
        // An empty confirmation counts as a mismatch, not as a missing field, so it gets the other
        // message.
        QTest::newRow("empty confirmation") << "old-pass" << "abcdef" << "" << "New password confirmation does not match.";
        // Blanks count as characters: the length is 6 and both entries match, so the row passes.
        // Trimming would leave an empty password and bring up the "required" message instead. The
        // empty last column means that no problem is expected.
        QTest::newRow("six blanks sent as typed") << " old " << "      " << "      " << "";
    }
    void passwordChecks()
    {
        QFETCH(QString, current);
        QFETCH(QString, next);
        QFETCH(QString, confirmation);
        QFETCH(QString, problem);
        // The rule is tried on the draft alone first, then the same input goes through the page,
        // which tells a wrong rule from a page that does not apply it. A draft without a problem
        // gives no value, turned into the empty text the table uses.
        const PasswordChangeDraft draft{current, next, confirmation};
        QCOMPARE(draft.problem().value_or(QString()), problem);

        server().onJson("GET", "/api/profile", 200, profileAnswer());
        // The server would accept the change in every row, so where nothing is sent it is the page
        // that held it back.
        server().onJson("POST", "/api/profile/password", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        field(screen.get(), "currentPassword")->setText(current);
        field(screen.get(), "newPassword")->setText(next);
        field(screen.get(), "confirmPassword")->setText(confirmation);
        // Turns the event loop until the coroutine has ended, so the list of requests is complete
        // on the next line and needs no polling.
        QCoro::waitFor(screen->changePassword());
        const auto sent = server().requests("POST", "/api/profile/password");
        if (!problem.isEmpty()) {
            QVERIFY(sent.isEmpty());
            return;
        }
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("current_password").toString(), current);
        QCOMPARE(body.value("new_password").toString(), next);
        // The new password goes out under two names, and so does its confirmation; a body that
        // carries only one of each pair fails here.
        QCOMPARE(body.value("password").toString(), next);
        QCOMPARE(body.value("new_password_confirmation").toString(), confirmation);
        QCOMPARE(body.value("password_confirmation").toString(), confirmation);
        // Done: the fields are cleared.
        QVERIFY(field(screen.get(), "currentPassword")->text().isEmpty());
        QVERIFY(field(screen.get(), "newPassword")->text().isEmpty());
    }

    // A refused change keeps what was typed, so it can be corrected.
    void refusedPasswordKeepsFields()
    {
        server().onJson("GET", "/api/profile", 200, profileAnswer());
        server().onJson("POST", "/api/profile/password", 422, QJsonObject{{"success", false}, {"message", "The current password is not correct."}});
        auto screen = showScreen();
        field(screen.get(), "currentPassword")->setText("wrong-one");
        field(screen.get(), "newPassword")->setText("abcdef");
        field(screen.get(), "confirmPassword")->setText("abcdef");
        QCoro::waitFor(screen->changePassword());
        QCOMPARE(field(screen.get(), "currentPassword")->text(), "wrong-one");
        // The busy flag has to drop on the failing path as well, or the state would go on
        // reporting a change under way.
        QVERIFY(!screen->state().isChangingPassword());
    }

    // A write that ends while another page is shown is reported when the page is shown
    // again. A done password change empties the fields all the same: the old password no
    // longer works, and a second try with it would be refused.
    void outcomeWaitsForThePage_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("passwordsCleared");
        const QString password = "/api/profile/password";
        const QString details = "/api/profile/update";
        // The column `said` holds the whole text of the message bar, so the prefix for a failure
        // and the server's own message are both compared to the letter.
        QTest::newRow("password changed") << password << 200 << QJsonObject{{"success", true}} << "Password changed successfully!"
                                          << true;
        QTest::newRow("password refused") << password << 422
                                          << QJsonObject{{"success", false}, {"message", "The current password is not correct."}}
                                          << "Failed to change password: The current password is not correct." << false;
        // The password fields are filled in this row too and must stay filled: saving the details
        // has nothing to do with them, so only a done password change clears them.
        QTest::newRow("details updated") << details << 200
                                         << QJsonObject{{"success", true}, {"user", QJsonObject{{"id", 1}, {"name", "Asha R"}}}}
                                         << "Profile updated successfully!" << false;
        QTest::newRow("details refused") << details << 422 << QJsonObject{{"success", false}, {"message", "The phone is taken."}}
                                         << "Failed to update profile: The phone is taken." << false;
    }
    void outcomeWaitsForThePage()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, said);
        QFETCH(bool, passwordsCleared);
        server().onJson("GET", "/api/profile", 200, profileAnswer());
        // The answer is held back until the gate is released, which makes sure that the write is
        // still open when the page is left.
        const auto gate = server().onJsonHeld("POST", path, status, answer);
        AuthProvider &auth = StateRegistry::instance().auth();
        // Not built through showScreen, which would show it as a window of its own; here it has to
        // be one of two pages that KeptPages switches between.
        auto *screen = new ProfileScreen(auth, new ProfileState(auth));
        KeptPages frame(screen);
        field(screen, "currentPassword")->setText("old-pass");
        field(screen, "newPassword")->setText("new-pass");
        field(screen, "confirmPassword")->setText("new-pass");
        field(screen, "profileName")->setText("Asha R");
        const bool password = path.endsWith("/password");
        screen->findChild<QPushButton *>(password ? "changePasswordButton" : "profileUpdateButton")->click();
        // Waits until the request has reached the server before the page is left. Without this the
        // page could be hidden before the write had begun, and the case would prove nothing.
        QTRY_COMPARE(server().requests("POST", path).size(), 1);

        frame.showOther();
        QVERIFY(!screen->isVisible());
        gate->release();
        // Only one of the two flags was raised, depending on the row, but asking for both to be
        // down lets one line serve all rows.
        QTRY_VERIFY(!screen->state().isChangingPassword() && !screen->state().isUpdatingProfile());
        // Checked while the page is still hidden: the fields are cleared when the answer arrives,
        // and only the message waits for the page.
        QCOMPARE(field(screen, "currentPassword")->text().isEmpty(), passwordsCleared);
        QCOMPARE(field(screen, "newPassword")->text().isEmpty(), passwordsCleared);
        QCOMPARE(field(screen, "confirmPassword")->text().isEmpty(), passwordsCleared);

        frame.showPage();
        QTRY_COMPARE(barText(frame.window()), said);
        // The profile answer names the user "Desk", so a load that wrote over the field would show
        // here. The typed name has to outlast all four outcomes.
        QCOMPARE(field(screen, "profileName")->text(), "Asha R");
    }

    // The photo dialog offers only what the photo check takes, and each of those is taken.
    void photoDialogOffersWhatIsTaken()
    {
        server().onJson("GET", "/api/profile", 200, profileAnswer());
        QTemporaryDir dir;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::green);
        FakeFileDialogs dialogs;
        dialogs.chosen = dir.filePath("chosen.png");
        QVERIFY(image.save(dialogs.chosen));
        FileDialogs::setInstance(&dialogs);
        // The fake lives on this function's stack, and a failing QVERIFY returns early. The guard
        // takes the pointer back on every way out, and being declared after the fake it runs
        // before the fake is destroyed.
        const auto restore = qScopeGuard([] { FileDialogs::setInstance(nullptr); });
        auto screen = showScreen();
        screen->findChild<QToolButton *>("profilePhotoButton")->click();
        // The avatar reports a shown photo through a property, so the case need not compare
        // pixels. It is polled because the pick may finish after the click returns.
        QTRY_VERIFY(screen->findChild<QLabel *>("profileAvatar")->property("hasPhoto").toBool());
        const QStringList offered = dialogs.offered;
        QVERIFY(offered.contains("jpg") && offered.contains("png") && offered.contains("webp"));
        QVERIFY(!offered.contains("gif") && !offered.contains("bmp") && !offered.contains("ico"));
        for (const QString &ending : offered) {
            const QString file = dir.filePath("photo." + ending);
            // QImage picks the format from the ending, so each file truly holds what its name
            // says. This needs a Qt image plugin that can write the format; the message names the
            // ending that failed.
            QVERIFY2(image.save(file), qPrintable(ending));
            QVERIFY2(screen->usePickedPhoto(file), qPrintable(ending));
        }
        // A sound picture that Qt can write, so the refusal below is about its type and not about
        // a damaged file.
        const QString bmp = dir.filePath("photo.bmp");
        QVERIFY(image.save(bmp));
        QVERIFY(!screen->usePickedPhoto(bmp));
        QCOMPARE(barText(screen.get()), "The picture must be a JPG, PNG or WEBP file.");
    }

    // Three blanks count as no name, so the update ends without a request. No answer is registered
    // for the update because none should be asked for.
    void blankNameSendsNothing()
    {
        server().onJson("GET", "/api/profile", 200, profileAnswer());
        auto screen = showScreen();
        field(screen.get(), "profileName")->setText("   ");
        QCoro::waitFor(screen->updateProfile());
        QVERIFY(server().requests("POST", "/api/profile/update").isEmpty());
    }

    // The picked photo travels with its real type; one above 2 MB is refused before sending.
    void updateSendsTrimmedDetailsAndRealPhotoType()
    {
        server().onJson("GET", "/api/profile", 200, profileAnswer());
        server().onJson("POST", "/api/profile/update", 200,
                        QJsonObject{{"success", true}, {"user", QJsonObject{{"id", 1}, {"name", "Asha R"}, {"email", "desk@lab.test"}}}});
        auto screen = showScreen();
        QTemporaryDir dir;
        const QString png = dir.filePath("photo.jpg"); // the name says JPEG, the bytes say PNG
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        // The explicit format overrides the ending, which gives a PNG under a JPEG name. A type
        // taken from the name would send image/jpeg and fail the prefix check below.
        QVERIFY(image.save(png, "PNG"));
        QVERIFY(screen->usePickedPhoto(png));

        field(screen.get(), "profileName")->setText("  Asha R  ");
        field(screen.get(), "profilePhone")->setText(" 98765 ");
        QCoro::waitFor(screen->updateProfile());
        const auto sent = server().requests("POST", "/api/profile/update");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value("name").toString(), "Asha R");
        QCOMPARE(body.value("phone").toString(), "98765");
        QVERIFY(body.value("photo_base64").toString().startsWith("data:image/png;base64,"));
        // The answer's user is taken over into the shared AuthProvider, so other pages that read
        // the user from there get the new name without a new sign-in.
        QCOMPARE(StateRegistry::instance().auth().user()->name, "Asha R");

        // Too large: refused at the pick, nothing of it is sent.
        const QString big = dir.filePath("big.png");
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The eight signature bytes come on top of maxBytes of filler, so the file is eight bytes
        // over the limit. The PNG signature keeps the type from being the reason for the refusal.
        file.write(QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(ImageUpload::maxBytes, 'x'));
        // Closing writes out what QFile still holds in its buffer; the checks below open the file
        // by name and need its full size.
        file.close();
        QVERIFY(!screen->usePickedPhoto(big));
        QVERIFY(!ImageUpload::fromFile(big).ok());
        QVERIFY(!ImageUpload::fromBytes("GIF89a....").ok());
    }

    // A history that cannot be loaded, or that a good answer does not carry, is said to be
    // unavailable; no row is made up.
    void failedHistoryIsUnavailable_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("failed load") << 500 << QJsonObject{{"message", "down"}};
        // Starts from the good answer and takes out one key, so the missing history is the only
        // difference.
        QJsonObject noHistory = profileAnswer();
        noHistory.remove("login_history");
        QTest::newRow("no history in the answer") << 200 << noHistory;
    }
    void failedHistoryIsUnavailable()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        server().onJson("GET", "/api/profile", status, answer);
        auto screen = showScreen();
        StateView *face = screen->findChild<ListPage *>("loginHistory")->stateView();
        QTRY_COMPARE(face->face(), StateView::Face::failed);
        // isVisibleTo asks whether the face would be seen within the page, whatever the state of
        // the window itself.
        QVERIFY(face->isVisibleTo(screen.get()));
        QVERIFY(face->errorText().contains("unavailable"));
        QCOMPARE(screen->findChild<RecordTableView *>("loginHistoryTable")->model()->rowCount(), 0);
        // Nor are records counted that were never given.
        bool counted = false;
        // The chips share one object name, so the right one is found by the start of its text.
        // `counted` keeps the case from passing when no chip matches and the comparison is never
        // reached.
        for (const QLabel *label : screen->findChildren<QLabel *>(QStringLiteral("profileChip")))
            if (label->text().startsWith(QStringLiteral("Total Records: "))) {
                QCOMPARE(label->text(), QStringLiteral("Total Records: ---"));
                counted = true;
            }
        QVERIFY(counted);
    }

    // Beside the drawer of a 760-px window the page stands within its window: the cards'
    // titles wrap rather than hold it wider, its fields and chips cut at the edge.
    void narrowPageStandsWithinItsWindow()
    {
        auto screen = showScreen();
        // 490 is the 760-px window less 270 px, the same amount that historyNumbersStandAtTheEdge
        // takes off its window widths.
        screen->resize(490, 700);
        QTest::qWait(50);
        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("profileScroll"));
        auto *page = screen->findChild<QWidget *>(QStringLiteral("profilePage"));
        QVERIFY(scroll && page);
        // Measured against the viewport, not the scroll area, because a frame or a vertical scroll
        // bar takes its width from the viewport.
        QVERIFY2(page->width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("%1 wide in a window %2 wide").arg(page->width()).arg(scroll->viewport()->width())));
    }

    // The chip reads the role as words, whatever case or separators the server keeps it in.
    void roleChipReadsWords_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("chip");
        QTest::newRow("shouted") << "ADMIN" << "Role: Admin";
        QTest::newRow("underscored") << "pathology_staff" << "Role: Pathology Staff";
        QTest::newRow("shouted and underscored") << "LAB_TECHNICIAN" << "Role: Lab Technician";
    }
    void roleChipReadsWords()
    {
        QFETCH(QString, role);
        QFETCH(QString, chip);
        // Starts from the signed-in user so that only the role differs. It must be set before the
        // page is built, since the chip is read right after that without waiting.
        UserModel user = StateRegistry::instance().auth().user().value_or(UserModel());
        user.role = role;
        StateRegistry::instance().auth().setUser(user);
        auto screen = showScreen();
        QCOMPARE(screen->findChild<QLabel *>("profileRoleChip")->text(), chip);
    }

    // History rows read through their text forms, with the defaults for what is missing;
    // a load fills only empty fields.
    void historyRowsAndFill()
    {
        server().onJson("GET", "/api/profile", 200, profileAnswer());
        auto screen = showScreen();
        auto *table = screen->findChild<RecordTableView *>("loginHistoryTable");
        QTRY_COMPARE(table->model()->rowCount(), 1);
        QCOMPARE(table->model()->index(0, 1).data().toString(), "7");
        // The answer's "2026-12-15 09:00" is shown with the month in letters and a 12-hour clock.
        QCOMPARE(table->model()->index(0, 2).data().toString(), "15 Dec 2026, 9:00 AM");
        QCOMPARE(table->model()->index(0, 3).data().toString(), "127.0.0.1");
        // The number is muted and the action in the brand's colour, as the theme has them.
        const auto inkAt = [table](int column) {
            const QModelIndex cell = table->model()->index(0, column);
            // A failing check inside a lambda leaves only the lambda. The case is still marked as
            // failed, but the lines after the call go on running.
            QVERIFY2(qobject_cast<PlainToneDelegate *>(table->itemDelegateForIndex(cell)), "the cell is not drawn in its ink");
            // The colour has to come from the Tone role, which the delegate turns into ink; a
            // ForegroundRole value from the model would be a second source for it.
            QVERIFY(cell.data(Qt::ForegroundRole).isNull());
        };
        inkAt(0);
        inkAt(1);
        QCOMPARE(PlainToneDelegate::colour(table->model()->index(0, 0).data(ListRoles::Tone).value<Tone>()), AppTheme::muted);
        QCOMPARE(PlainToneDelegate::colour(table->model()->index(0, 1).data(ListRoles::Tone).value<Tone>()), AppTheme::primary);
        QVERIFY(!table->model()->index(0, 2).data(ListRoles::Tone).isValid());
        QCOMPARE(field(screen.get(), "profileName")->text(), "Desk"); // from the signed-in user, kept
        QCOMPARE(field(screen.get(), "profileEmail")->text(), "desk@lab.test");
    }

    // The page's column grows with the window up to its widest, then stands centred.
    void columnKeepsToItsWidest_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("laptop window") << 1366;
        QTest::newRow("wide window") << 1920;
    }
    void columnKeepsToItsWidest()
    {
        QFETCH(int, width);
        auto screen = showScreen();
        screen->resize(width, 900);
        // Delivers the queued layout requests of all widgets at once, so the geometry read below
        // belongs to the new width and no timed wait is needed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QWidget *page = screen->findChild<QWidget *>("profilePage");
        const QWidget *column = screen->findChild<QWidget *>("profileColumn");
        QVERIFY(page && column);
        const int margins = page->layout()->contentsMargins().left() + page->layout()->contentsMargins().right();
        // Below the cap the column fills the page less its margins; above it the width stays at
        // maxContentWidth and the rest becomes the space on both sides.
        QCOMPARE(column->width(), std::min(page->width() - margins, ProfileScreen::maxContentWidth));
        const int left = column->x();
        // QRect::right() is the last pixel inside the rectangle, hence the extra 1. A column at x
        // 100 and 800 wide in a page of 1000 has right() 899, and 1000 - 899 - 1 gives 100, equal
        // to the left side.
        const int right = page->width() - column->geometry().right() - 1;
        // An odd number of spare pixels cannot be halved evenly, so a difference of one is
        // allowed.
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 left, %2 right").arg(left).arg(right)));
    }

    // The history's numbers stand near the table's edge and clear of the action beside
    // them, however wide the page is.
    void historyNumbersStandAtTheEdge_data()
    {
        QTest::addColumn<int>("width");
        // The page's own width once 270 px of the window are taken off: 1096 here and 1650 in the
        // next row.
        QTest::newRow("laptop window") << 1366 - 270;
        QTest::newRow("wide window") << 1920 - 270;
    }
    void historyNumbersStandAtTheEdge()
    {
        QFETCH(int, width);
        server().onJson("GET", "/api/profile", 200, profileAnswer());
        auto screen = showScreen();
        screen->resize(width, 900);
        auto *table = screen->findChild<RecordTableView *>("loginHistoryTable");
        QTRY_COMPARE(table->model()->rowCount(), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        // Only the viewport is grabbed, because visualRect answers in viewport coordinates. Pixels
        // and coordinates match one to one at a device pixel ratio of 1.
        const QImage picture = table->viewport()->grab().toImage();
        // The first and last columns of pixels in `area` that stand out from its ground.
        const auto inkSpan = [&picture](const QRect &area) {
            // The ground is sampled one pixel in from the corner, to keep clear of a line drawn
            // along the cell's edge.
            const QColor ground = picture.pixelColor(area.left() + 1, area.top() + 1);
            int first = -1;
            int last = -1;
            for (int x = area.left(); x <= area.right(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y) {
                    const QColor c = picture.pixelColor(x, y);
                    // The three channel differences are added up. On a white ground a grey of 200
                    // gives 3 x 55 = 165 and counts as ink, while a grey of 210 gives 135 and does
                    // not, so faint smoothing at the edges of letters is passed over.
                    if (qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) + qAbs(c.blue() - ground.blue()) > 150) {
                        // `first` is set once and `last` moves on with each inked column. One such
                        // pixel is enough for a column, so the search down it stops there; with no
                        // ink at all both stay -1.
                        first = first < 0 ? x : first;
                        last = x;
                        break;
                    }
                }
            return std::pair{first, last};
        };
        const auto [numberStart, numberEnd] = inkSpan(table->visualRect(table->model()->index(0, 0)));
        const auto [actionStart, actionEnd] = inkSpan(table->visualRect(table->model()->index(0, 1)));
        // Has to come before the limits: a blank number cell would give -1, which would pass the
        // check for 32.
        QVERIFY(numberStart >= 0 && actionStart >= 0);
        const QString where = QStringLiteral("number %1-%2, action from %3").arg(numberStart).arg(numberEnd).arg(actionStart);
        QVERIFY2(numberStart <= 32, qPrintable(where));
        // If the number ends at pixel 20, the action may start at 36 at the earliest.
        QVERIFY2(actionStart - numberEnd >= 16, qPrintable(where));
    }

    void photoSources_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ProfileScreen::PhotoSource>("source");
        using S = ProfileScreen::PhotoSource;
        // Both addresses are given here, to show that a fresh pick wins over the stored photo.
        QTest::newRow("picked first") << "/tmp/a.png" << "https://x/y.png" << S::picked;
        QTest::newRow("data address") << "" << "data:image/png;base64,AAAA" << S::data;
        QTest::newRow("web address") << "" << "https://lab.test/p.png" << S::web;
        // Neither a bare path nor a file address counts as a source, so a stored value cannot make
        // the page open a file on this machine.
        QTest::newRow("a server path is never read here") << "" << "/etc/passwd" << S::none;
        QTest::newRow("file address") << "" << "file:///home/user/p.png" << S::none;
        QTest::newRow("nothing") << "" << "" << S::none;
    }
    void photoSources()
    {
        QFETCH(QString, picked);
        QFETCH(QString, stored);
        QFETCH(ProfileScreen::PhotoSource, source);
        // The table marks an absent value with an empty string, while the function takes
        // optionals, so empty becomes nullopt for both arguments.
        const auto p = picked.isEmpty() ? std::nullopt : std::optional<QString>(picked);
        const auto s = stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
        QCOMPARE(ProfileScreen::photoSourceFor(p, s), source);
    }

    // The notifications' title stands over the middle of their column of cards, whatever
    // the buttons beside it, at a desk's window sizes.
    void notificationsTitleOverItsColumn_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void notificationsTitleOverItsColumn()
    {
        QFETCH(QSize, size);
        NotificationsScreen screen;
        screen.resize(size);
        screen.show();
        // Positions are settled only once the window is really on screen, so nothing is measured
        // before that.
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        auto *title = screen.findChild<QLabel *>("notificationsTitle");
        QVERIFY(title);
        const QWidget *card = screen.findChild<QWidget *>("notificationCard");
        QVERIFY(card);
        // Maps the middle of the top edge into the screen's coordinates, because x() is relative
        // to the parent and the title and the card need not share one.
        const auto middle = [&screen](const QWidget *w) { return w->mapTo(&screen, QPoint(w->width() / 2, 0)).x(); };
        // Polled, as the layout may still settle after the window is exposed. The 2 px allow for
        // the rounding when widths are halved.
        QTRY_VERIFY2(qAbs(middle(title) - middle(card)) <= 2,
                     qPrintable(QStringLiteral("title's middle at %1, the column's at %2").arg(middle(title)).arg(middle(card))));
    }

    // "Mark all read" does what it says on this page.
    void notificationsMarkAllRead()
    {
        NotificationsScreen screen;
        screen.show();
        QCOMPARE(NotificationsScreen::entries().size(), 4);
        QCOMPARE(screen.unreadCount(), 2);
        // The list is gathered once and read again after the click, so marking as read has to hide
        // the dots and not delete them. It may include hidden dots, which is why visibility is
        // counted and not the size of the list.
        auto dots = screen.findChildren<QLabel *>("unreadDot");
        // isVisible is true only if all parents are shown as well, so the screen must have been
        // shown first.
        QCOMPARE(std::count_if(dots.cbegin(), dots.cend(), [](QLabel *d) { return d->isVisible(); }), 2);
        screen.findChild<QPushButton *>("markAllReadButton")->click();
        QCOMPARE(screen.unreadCount(), 0);
        QCOMPARE(std::count_if(dots.cbegin(), dots.cend(), [](QLabel *d) { return d->isVisible(); }), 0);
    }
};

// Generates main with the application object and runs the class. The moc file is included after it
// because a class with Q_OBJECT that is declared in a source file needs its generated code in the
// same file.
QTEST_MAIN(TestUiProfile)
#include "tst_ui_profile.moc"
