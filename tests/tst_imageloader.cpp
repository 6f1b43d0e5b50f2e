/*
 * Checks how images are fetched over HTTP, shared between callers and kept in a bounded cache,
 * using a fake server that returns small PNGs made on the spot. The loader is asked in two ways:
 * fetch takes a context object and a callback, while load is awaited and gives a null image on
 * failure. Delayed answers hold a request open long enough to test what happens in the meantime.
 * The server's request count tells a cached or shared answer from a new download.
 */
#include "services/ImageLoader.h"

#include "SignedInCase.h"

#include <QBuffer>
#include <QTest>

// Lets a whole fake answer be a column of the test data and be read back with QFETCH.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

// Encodes a real PNG in memory, so the loader has to decode it. The differing sizes let a test
// tell which answer it got.
QByteArray png(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The time limit is static and so outlives each loader. One test lowers it to 300, and finish()
// sets it back so that the short limit does not reach other tests.
class TestImageLoader : public LabCase {
    Q_OBJECT

    void finish() override { ImageLoader::timeLimitMs = 12000; }

    QUrl url(const QString &path) const { return QUrl(server().rootUrl() + path); }

private Q_SLOTS:
    // Two users of one address wait on one request; a third is answered from the cache.
    void usersOfOneAddressShareOneRequest()
    {
        // The delay of 150 keeps the first request open while the second caller joins it. An
        // instant answer could turn the second call into a plain cache hit.
        server().on("GET", "/media/doctors/7.png", FakeResponse::raw(200, png(QSize(40, 30), Qt::red), "image/png", 150));
        ImageLoader loader;
        QImage first;
        QImage second;
        QVERIFY(loader.fetch(url("/media/doctors/7.png"), this, [&first](const QImage &image) { first = image; }));
        auto waiting = loader.load(url("/media/doctors/7.png"));
        QVERIFY(loader.isLoading(url("/media/doctors/7.png")));
        second = QCoro::waitFor(waiting);
        // The order in which the two waiters are answered is left open: the awaited one may finish
        // first, so the callback gets its own wait.
        QTRY_VERIFY(!first.isNull());
        QCOMPARE(first.size(), QSize(40, 30));
        QCOMPARE(second.size(), QSize(40, 30));
        QCOMPARE(second.pixelColor(5, 5), QColor(Qt::red));

        bool answeredAtOnce = false;
        loader.fetch(url("/media/doctors/7.png"), this, [&answeredAtOnce](const QImage &image) { answeredAtOnce = !image.isNull(); });
        // No event loop runs between the call and this check, so a cached image has to reach the
        // callback before fetch returns.
        QVERIFY(answeredAtOnce);
        // The cache counts decoded bytes, not the PNG's size, and holds the image once although
        // three callers used it.
        QCOMPARE(loader.cachedBytes(), first.sizeInBytes());

        const auto sent = server().requests("GET", "/media/doctors/7.png");
        QCOMPARE(sent.size(), 1);
        QVERIFY(!sent.first().hasHeader("Authorization"));
    }

    // A load that fails gives a null image (the caller's placeholder stays), is not kept,
    // and the next ask sends the request again.
    void failedLoadIsRetriedNextTime_data()
    {
        QTest::addColumn<FakeResponse>("failure");
        QTest::newRow("server error") << FakeResponse::raw(500, "oops", "text/plain");
        // The status decides before the body does: a 404 is a failure even when it carries a
        // readable image.
        QTest::newRow("not found with an image body") << FakeResponse::raw(404, png(QSize(4, 4), Qt::blue), "image/png");
        QTest::newRow("not an image") << FakeResponse::raw(200, "<html>login</html>", "text/html");
        QTest::newRow("over the time limit") << FakeResponse::raw(200, png(QSize(4, 4), Qt::blue), "image/png", 800);
    }
    void failedLoadIsRetriedNextTime()
    {
        QFETCH(FakeResponse, failure);
        // Must lie below the 800 delay of the slow row, and leaves the undelayed answers time to
        // arrive.
        ImageLoader::timeLimitMs = 300;
        server().onSequence("GET", "/media/p.png", {failure, FakeResponse::raw(200, png(QSize(8, 8), Qt::green), "image/png")});
        ImageLoader loader;
        QVERIFY(QCoro::waitFor(loader.load(url("/media/p.png"))).isNull());
        QVERIFY(!loader.cached(url("/media/p.png")));
        QVERIFY(!loader.isLoading(url("/media/p.png")));

        const QImage again = QCoro::waitFor(loader.load(url("/media/p.png")));
        QCOMPARE(again.size(), QSize(8, 8));
        QVERIFY(loader.cached(url("/media/p.png")));
        QCOMPARE(server().requests("GET", "/media/p.png").size(), 2);
    }

    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/hosts";
        QTest::newRow("ftp") << "ftp://127.0.0.1/p.png";
        QTest::newRow("inline") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("relative") << "storage/p.png";
        QTest::newRow("no host") << "http:///p.png";
        QTest::newRow("empty") << "";
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, address);
        // Answers any path with a good image, so an address that wrongly got through would show up
        // as a counted request.
        server().on("GET", "/*", FakeResponse::raw(200, png(QSize(4, 4), Qt::blue), "image/png"));
        ImageLoader loader;
        bool answered = false;
        QVERIFY(!loader.fetch(QUrl(address), this, [&answered](const QImage &) { answered = true; }));
        QVERIFY(QCoro::waitFor(loader.load(QUrl(address))).isNull());
        // Gives a late callback the chance to arrive before the test claims there was none. A
        // refused fetch reports through its return value of false alone.
        QTest::qWait(50);
        QVERIFY(!answered);
        QCOMPARE(server().requestCount(), 0);
    }

    // Kept images stay within the bound: the least recently used one goes first.
    void cacheKeepsWithinItsBound()
    {
        const QByteArray side100 = png(QSize(100, 100), Qt::gray); // 40 000 bytes decoded
        server().on("GET", "/media/{name}", FakeResponse::raw(200, side100, "image/png"));
        // Two images take 80,000 bytes and fit; a third would make 120,000, so one has to go. Each
        // load is awaited before the next, which makes a.png the least recently used.
        ImageLoader loader(100'000);
        for (const char *name : {"/media/a.png", "/media/b.png", "/media/c.png"})
            QVERIFY(!QCoro::waitFor(loader.load(url(QString::fromLatin1(name)))).isNull());
        QVERIFY(loader.cachedBytes() <= 100'000);
        QVERIFY(!loader.cached(url("/media/a.png")));
        QVERIFY(loader.cached(url("/media/c.png")));
    }

    // A waiter whose owner is gone is not called; the others still are.
    void goneContextIsNotCalled()
    {
        server().on("GET", "/media/q.png", FakeResponse::raw(200, png(QSize(4, 4), Qt::blue), "image/png", 100));
        ImageLoader loader;
        auto *owner = new QObject();
        bool goneCalled = false;
        bool stayingCalled = false;
        loader.fetch(url("/media/q.png"), owner, [&goneCalled](const QImage &) { goneCalled = true; });
        loader.fetch(url("/media/q.png"), this, [&stayingCalled](const QImage &) { stayingCalled = true; });
        // The owner goes while the delayed answer is still on its way. Once the other callback has
        // run, the answer has been handed out, and the dead owner's callback must not have been
        // called.
        delete owner;
        QTRY_VERIFY(stayingCalled);
        QVERIFY(!goneCalled);
    }
};

// QImage, unlike QPixmap, works without a GUI application, so a QCoreApplication is enough here.
QTEST_GUILESS_MAIN(TestImageLoader)
#include "tst_imageloader.moc"
