#pragma once
#include "models/TestPackageModel.h"
#include "widgets/ModalOverlay.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class BookingWizardState;
class CatalogueProvider;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class StateView;
class QTabBar;
class QTableView;
class QToolButton;
class QVBoxLayout;
class SelectedTestsTableModel;
class TestPickModel;

// The wizard's second step: the catalogue (by test master, by profile, test by test) with a
// search, the per-booking profile price, and the final list of tests to be performed.
class TestSelectionStep : public QWidget {
    Q_OBJECT
public:
    static constexpr int wideFrom = 840;

    TestSelectionStep(BookingWizardState &state, CatalogueProvider &catalogue, QWidget *parent = nullptr);

    // Shows the state's values (after a change elsewhere), and the catalogue as it is now
    // when it changed while another step was shown.
    void refresh();
    // Rebuilds the lists when the catalogue changed.
    void refreshCatalogue();
    void setTab(const QString &key);
    QLineEdit *searchField() const { return m_search; }
    TestPickModel *testModel() const { return m_testModel; }
    QListView *testList() const { return m_testList; }
    QTableView *finalList() const { return m_finalTable; }
    void openPriceDialog(const TestPackageModel &profile);
    ModalOverlay *priceDialog() const { return m_priceDialog; }

    // "Offer: ₹x ₹y" (struck) or "Price: ₹y", as rich text.
    static QString profilePriceText(const TestPackageModel &profile);
    // Why a profile the server sent without an id has no add or price button, shown with its
    // "No Entry ID" badge: "The server sent this test profile without an id, so it cannot be
    // booked here."
    static QString profileWithoutIdReason();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row {
        QWidget *row = nullptr;
        QPushButton *button = nullptr;
        QLabel *price = nullptr;
        qint64 id = 0;
        QString name;
        QList<TestModel> tests;   // the master's or profile's tests
        QString haystack;         // lower-cased names this row is found by
    };
    QWidget *buildCatalogueCard();
    QWidget *buildFinalCard();
    void rebuildMasters();
    void rebuildProfiles();
    void applySearch();
    void refreshRows();
    void changed();
    void showList();
    // Another step of the wizard is in front of this one.
    bool isBehindAnotherStep() const;

    BookingWizardState &m_state;
    CatalogueProvider &m_catalogue;
    TestPickModel *m_testModel = nullptr;
    SelectedTestsTableModel *m_finalModel = nullptr;

    QPushButton *m_clearAll = nullptr;
    QLabel *m_selectedChip = nullptr;
    QLabel *m_batchChip = nullptr;
    QLabel *m_payable = nullptr;
    QBoxLayout *m_cards = nullptr;
    QBoxLayout *m_banner = nullptr;
    QLineEdit *m_search = nullptr;
    QTabBar *m_tabs = nullptr;
    QToolButton *m_refresh = nullptr;
    StateView *m_catalogueState = nullptr;
    QStackedWidget *m_lists = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_mastersPage = nullptr;
    QVBoxLayout *m_mastersLayout = nullptr;
    QWidget *m_mastersEmpty = nullptr;
    QLabel *m_mastersEmptyText = nullptr;
    QPushButton *m_mastersBrowse = nullptr;
    QWidget *m_profilesPage = nullptr;
    QVBoxLayout *m_profilesLayout = nullptr;
    QWidget *m_profilesEmpty = nullptr;
    QLabel *m_profilesEmptyText = nullptr;
    QPushButton *m_profilesBrowse = nullptr;
    QWidget *m_testsPage = nullptr;
    QListView *m_testList = nullptr;
    QWidget *m_testsEmpty = nullptr;
    QLabel *m_testsEmptyText = nullptr;
    QLabel *m_finalBadge = nullptr;
    QLabel *m_finalEmpty = nullptr;
    QTableView *m_finalTable = nullptr;
    QPushButton *m_removeSelected = nullptr;
    QList<Row> m_masterRows;
    QList<Row> m_profileRows;
    QList<qint64> m_builtMasters;
    QList<TestPackageModel> m_builtProfiles;
    int m_builtTestsCount = -1;
    const void *m_builtTestsData = nullptr;
    QPointer<ModalOverlay> m_priceDialog;
    // The catalogue changed while another step was in front.
    bool m_catalogueStale = false;
};
