#pragma once
#include "models/StockMovementDraft.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

class InventoryProvider;
class ModalOverlay;
class QLineEdit;

// Stock in (goods received) or stock out (used up or written off) for one item. A stock out
// above the stock the form was opened with sends nothing. A refused movement keeps the form
// open with what was typed.
class StockMovementSheet : public FormSheet {
    Q_OBJECT
public:
    StockMovementSheet(InventoryProvider &inventory, StockMovementDraft draft, QWidget *parent = nullptr);
    static ModalOverlay *open(QWidget *context, InventoryProvider &inventory, const StockItemModel &item,
                              StockMovementDraft::Direction direction);

    StockMovementDraft draft() const;
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *priceField() const { return m_price; }
    QLineEdit *noteField() const { return m_note; }

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save();

    InventoryProvider &m_inventory;
    StockMovementDraft m_start;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_note = nullptr;
};
