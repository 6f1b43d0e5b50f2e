#pragma once
#include <QWidget>

class CatalogDeskProvider;
class CatalogueListFrame;
class QLineEdit;
struct DepartmentModel;

// The test masters (departments): a search by name or description over a table or cards,
// the add and rename forms, the delete, and the order of each master's profiles.
class MastersView : public QWidget {
    Q_OBJECT
public:
    explicit MastersView(CatalogDeskProvider &desk, QWidget *parent = nullptr);

    CatalogueListFrame *list() const { return m_list; }
    void openAdd();

private:
    void refresh();
    void openProfileOrder(const DepartmentModel &master);

    CatalogDeskProvider &m_desk;
    QLineEdit *m_search;
    CatalogueListFrame *m_list;
};
