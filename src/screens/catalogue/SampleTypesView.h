#pragma once
#include <QWidget>

class CatalogDeskProvider;
class CatalogueListFrame;
class QLabel;
class QLineEdit;

// The sample types with their container guides: two counts, a search, a table or cards,
// ticks for a bulk delete, and the add and edit forms.
class SampleTypesView : public QWidget {
    Q_OBJECT
public:
    explicit SampleTypesView(CatalogDeskProvider &desk, QWidget *parent = nullptr);

    CatalogueListFrame *list() const { return m_list; }
    void openAdd();

private:
    void refresh();
    QWidget *figureCard(const QString &objectName, const QString &label, QLabel **value);

    CatalogDeskProvider &m_desk;
    QLabel *m_typesCount;
    QLabel *m_testsCount;
    QLineEdit *m_search;
    CatalogueListFrame *m_list;
};
