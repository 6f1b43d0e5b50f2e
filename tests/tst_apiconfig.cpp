/*
 * Checks how ApiConfig derives the server's root from the API base address, and how it turns a
 * media reference into a full address under that root. Both results depend on static
 * configuration, which init() sets anew; the rootUrl rows then replace the base with their own.
 */
#include "config/ApiConfig.h"

#include <QTest>

class TestApiConfig : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each data row as well as each test function, so a base address set
    // by one rootUrl row does not reach the next.
    void init()
    {
        ApiConfig::setBaseUrlForTesting(QStringLiteral("https://lab.example.org/api"));
        ApiConfig::setPreviewHostDomainForTesting(QStringLiteral("preview.hostsite.dev"));
    }

    void rootUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("root");
        QTest::newRow("api") << "https://lab.example.org/api" << "https://lab.example.org";
        QTest::newRow("api slash") << "https://lab.example.org/api/" << "https://lab.example.org";
        QTest::newRow("no api ending") << "https://lab.example.org/v2" << "https://lab.example.org/v2";
        // Only a whole last segment "/api" is cut off. "/apis" merely begins with it, and the
        // "api" in the host name does not count.
        QTest::newRow("api inside only") << "https://api.example.org/apis" << "https://api.example.org/apis";
    }
    void rootUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, root);
        ApiConfig::setBaseUrlForTesting(base);
        QCOMPARE(ApiConfig::rootUrl(), root);
    }

    void resolveMediaUrl_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("expected");
        const QString root = QStringLiteral("https://lab.example.org");
        // A missing reference gives an empty address and not the bare media folder.
        QTest::newRow("absent") << QString() << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("data address untouched, even with blanks") << "data:image/png;base64,AAA= " << "data:image/png;base64,AAA= ";
        QTest::newRow("slash storage") << "/storage/logo.png" << root + "/media/logo.png";
        QTest::newRow("storage") << "storage/labs/1/logo.png" << root + "/media/labs/1/logo.png";
        QTest::newRow("media") << "media/logo.png" << root + "/media/logo.png";
        QTest::newRow("slash media") << "/media/logo.png" << root + "/media/logo.png";
        QTest::newRow("bare file") << "logo.png" << root + "/media/logo.png";
        QTest::newRow("trimmed") << "  uploads/a.png\n" << root + "/media/uploads/a.png";
        // The path gets "/media/" in front, and the "/storage/" inside it is renamed as well.
        QTest::newRow("nested storage in relative") << "uploads/storage/a.png" << root + "/media/uploads/media/a.png";
        // Only the path survives the move to the root: the port, the query and the fragment are
        // dropped.
        QTest::newRow("local host moved to root")
            << "http://localhost:8000/storage/logo.png?v=2#x" << root + "/media/logo.png";
        QTest::newRow("loopback moved to root") << "http://127.0.0.1/media/x.png" << root + "/media/x.png";
        // The host counts as a preview host because it ends in the domain given in init().
        QTest::newRow("preview host moved to root")
            << "https://abc.preview.hostsite.dev/storage/a/b.png" << root + "/media/a/b.png";
        // Without a path there is nothing to place under the root, so the address is returned as
        // it came.
        QTest::newRow("loopback without path unchanged") << "https://127.0.0.1" << "https://127.0.0.1";
        QTest::newRow("other host keeps its host, storage renamed")
            << "https://cdn.example.net/storage/a.png" << "https://cdn.example.net/media/a.png";
        QTest::newRow("other host unchanged") << "https://cdn.example.net/img/a.png" << "https://cdn.example.net/img/a.png";
        // A second "storage" further down may be a real folder name on that host, and it stays.
        QTest::newRow("only first storage renamed")
            << "https://cdn.example.net/storage/x/storage/a.png" << "https://cdn.example.net/media/x/storage/a.png";
    }
    void resolveMediaUrl()
    {
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        QCOMPARE(ApiConfig::resolveMediaUrl(reference), expected);
    }
};

QTEST_GUILESS_MAIN(TestApiConfig)
#include "tst_apiconfig.moc"
