#pragma once
#include "app/PageTable.h"
#include "providers/TestManagementState.h"
#include "screens/catalogue/CatalogueViews.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"

#include "ListAnswers.h"
#include "RowsInView.h"
#include "SignedInCase.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>
#include <memory>
#include <tuple>

// The test management page over a laboratory that lists three tests, one test master and
// nothing else, with the page's views made as the app makes them.
class TestManagementCase : public SignedInCase {
protected:
    static inline const QString testsPath = QStringLiteral("/api/pathology/tests");
    static inline const QJsonArray threeTests{QJsonObject{{"id", 11}, {"name", "ESR"}, {"short_name", "ESR"}},
                                              QJsonObject{{"id", 12}, {"name", "CRP"}, {"short_name", "CRP"}},
                                              QJsonObject{{"id", 13}, {"name", "Serum LDH"}, {"short_name", "LDH"}}};

    void signedIn() override
    {
        server().onJson("GET", testsPath, 200, listBody(threeTests));
        server().onJson("GET", "/api/pathology/departments", 200,
                        listBody(QJsonArray{QJsonObject{{"id", 4}, {"name", "Haematology"}}}));
        for (const char *path : {"/api/pathology/test-packages", "/api/pathology/sample-types", "/api/pathology/calculations"})
            server().onJson("GET", path, 200, listBody(QJsonArray{}));
    }
    void finish() override { FileDialogs::setInstance(nullptr); }

    // For initTestCase: the app's look, and each view made as the app makes it.
    static void prepareViews()
    {
        AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        // The views' titles are the page table's.
        PageTable::install(mainFramePages());
        for (int subTab : {0, 1, 3, 4})
            TestManagementScreen::setTabFactory(subTab, [subTab](TestManagementScreen &screen, QWidget *parent) {
                const CatalogueViews::Made made = CatalogueViews::make(subTab, screen.state(), parent);
                return TestManagementScreen::Tab{made.view, made.add};
            });
        TestManagementScreen::setTabFactory(2, [](TestManagementScreen &screen, QWidget *parent) {
            auto *view = new TestsView(screen, parent);
            return TestManagementScreen::Tab{view, [view] { view->openAdd(); }};
        });
    }

    std::unique_ptr<TestManagementScreen> showScreen(int subTab = 2)
    {
        auto screen = std::make_unique<TestManagementScreen>(new TestManagementState(), subTab);
        screen->resize(1300, 900);
        screen->show();
        [&] {
            QTRY_COMPARE(server().requests("GET", testsPath).size(), 1);
            QTRY_VERIFY(!screen->state().isLoading());
        }();
        return screen;
    }

    // Each list of the page (its view and its table) at every desk size.
    static void listsAtDeskSizes()
    {
        QTest::addColumn<int>("subTab");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QSize>("size");
        for (const auto &[tab, name, table] : {std::tuple{2, "tests", "testsTable"}, std::tuple{0, "masters", "mastersListTable"},
                                               std::tuple{1, "profiles", "profilesListTable"},
                                               std::tuple{3, "sample types", "sampleTypesListTable"}})
            for (const auto &[sizeName, size] : deskPageSizes())
                QTest::addRow("%s, %s", name, sizeName) << tab << QString::fromLatin1(table) << size;
    }

    // `count` entries ("Entry 1", ids from 101) in the masters, profiles and sample types lists.
    void serveEntries(int count)
    {
        QJsonArray named;
        for (int i = 1; i <= count; ++i)
            named.append(QJsonObject{{"id", 100 + i}, {"name", QStringLiteral("Entry %1").arg(i)}});
        for (const char *path : {"/api/pathology/departments", "/api/pathology/test-packages", "/api/pathology/sample-types"})
            server().onJson("GET", path, 200, listBody(named));
    }
};
