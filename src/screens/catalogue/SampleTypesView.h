#pragma once
#include <QWidget>

class CatalogDeskProvider;
class CatalogueListFrame;
class FigureStrip;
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

    CatalogDeskProvider &m_desk;
    FigureStrip *m_figures;
    QLineEdit *m_search;
    CatalogueListFrame *m_list;
};
