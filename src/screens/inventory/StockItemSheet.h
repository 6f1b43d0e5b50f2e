#pragma once
#include "models/StockItemDraft.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

class InventoryProvider;
class ModalOverlay;
class QLineEdit;

// The add and edit forms of a stock item. The opening stock is given once, when the item
// is added; after that stock changes only by stock in and stock out. A save that is refused
// (by the form's checks or by the server) keeps the form open with everything typed.
class StockItemSheet : public FormSheet {
    Q_OBJECT
public:
    enum class Field { name, category, unit, reorderLevel, openingStock, vendor };

    StockItemSheet(InventoryProvider &inventory, StockItemDraft draft, QWidget *parent = nullptr);
    static ModalOverlay *openAdd(QWidget *context, InventoryProvider &inventory);
    static ModalOverlay *openEdit(QWidget *context, InventoryProvider &inventory, const StockItemModel &item);

    StockItemDraft draft() const;
    QLineEdit *field(Field which) const;

protected:
    void primaryAction() override;

private:
    QCoro::Task<void> save();

    InventoryProvider &m_inventory;
    StockItemDraft m_start;
    QList<QLineEdit *> m_fields;
};
