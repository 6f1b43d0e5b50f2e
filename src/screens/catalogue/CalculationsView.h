#pragma once
#include <QWidget>

struct CalculationModel;
class CardListView;
class CatalogDeskProvider;
class CatalogTableModel;
class StateView;

// The calculated tests' formulas as cards: the on/off switch the server keeps, the formula
// as people read it, and per card the simulator, the formula builder and the delete.
class CalculationsView : public QWidget {
    Q_OBJECT
public:
    explicit CalculationsView(CatalogDeskProvider &desk, QWidget *parent = nullptr);

    CardListView *cards() const { return m_cards; }
    StateView *stateView() const { return m_state; }
    void openAdd();

Q_SIGNALS:
    // "Fetch from Super Admin" on the empty face.
    void pullRequested();

private:
    void refresh();
    QWidget *makeCard(QWidget *parent);
    void fillCard(QWidget *card, qint64 id);
    const CalculationModel *calculation(qint64 id) const;

    CatalogDeskProvider &m_desk;
    CatalogTableModel *m_model;
    StateView *m_state;
    CardListView *m_cards;
};
