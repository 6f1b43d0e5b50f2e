#pragma once
#include <QList>
#include <QStringList>
#include <QWidget>

class BookingProvider;
class CatalogueListModel;
class CatalogueProvider;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class StateView;
class QGridLayout;
class TestCategoryCard;
struct TestModel;

// The patient-facing catalogue: category tiles while nothing narrows the list, else the
// matching tests with "+ Add" / "Added ✓", and a bottom bar with the order's count and
// total that leads to the review. The page holds what narrows the list (the search text
// and the category chosen); the catalogue state gives the tests.
class TestsGridScreen : public QWidget {
    Q_OBJECT
public:
    TestsGridScreen(CatalogueProvider &catalogue, BookingProvider &booking, QWidget *parent = nullptr);

    // "tiles", "list" or "empty"; "loading" or "failed" while there are no laboratory
    // tests to offer.
    QString bodyFace() const;
    CatalogueListModel *listModel() const { return m_model; }
    QListView *listView() const { return m_list; }

    void toggleRow(int row);
    void openRow(int row);
    void openReview();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void showCategory(const QString &category);
    void rebuildChips(const QStringList &categories);
    void placeTiles();

    CatalogueProvider &m_catalogue;
    BookingProvider &m_booking;
    QLineEdit *m_search = nullptr;
    QString m_category = QStringLiteral("All");
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    QList<QPushButton *> m_chipButtons;
    QStringList m_chipNames;
    StateView *m_state = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_tilesPage = nullptr;
    QGridLayout *m_tileGrid = nullptr;
    QList<TestCategoryCard *> m_tiles;
    int m_tileColumns = 0;
    QListView *m_list = nullptr;
    CatalogueListModel *m_model = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_bottom = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_fee = nullptr;
};
