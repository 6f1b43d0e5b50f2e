#pragma once
#include <QWidget>

class CatalogDeskProvider;
class CatalogueListFrame;
class QComboBox;
class QLineEdit;
class QPushButton;
struct TestPackageModel;

// The test profiles: a search by name or description and a test-master filter over a table
// or cards, ticks for a bulk delete, and per profile its tests, their order, the editor
// and the delete.
class ProfilesView : public QWidget {
    Q_OBJECT
public:
    explicit ProfilesView(CatalogDeskProvider &desk, QWidget *parent = nullptr);

    CatalogueListFrame *list() const { return m_list; }
    void openAdd();

private:
    void fillMasters();
    void refresh();
    const TestPackageModel *profile(qint64 id) const;
    void openTests(const TestPackageModel &profile);
    void openOrder(const TestPackageModel &profile);

    CatalogDeskProvider &m_desk;
    QLineEdit *m_search;
    QComboBox *m_master;
    QPushButton *m_add;
    QPushButton *m_reset;
    CatalogueListFrame *m_list;
};
