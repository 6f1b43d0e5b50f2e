#pragma once
#include "models/InvoiceModel.h"
#include "widgets/CustomCard.h"

#include <QPersistentModelIndex>
#include <functional>

class RowActions;

// One invoice as a card: number, date and status; the patient and doctor; the amount
// strip; and the buttons "Download PDF", "WhatsApp" and, while something is due, "Record
// Payment": the row actions whose ids are the card's Button values, acting on the card's
// row. A tap elsewhere on the card opens the receipt preview.
class InvoiceCard : public CustomCard {
    Q_OBJECT
public:
    enum Button { print, whatsapp, pay };
    using RowOpener = std::function<void(const QModelIndex &row)>;

    InvoiceCard(const RowActions &actions, RowOpener openReceipt, QWidget *parent = nullptr);

    // The invoice and its row of the list (the buttons act on that row).
    void setInvoice(const InvoiceModel &invoice, const QModelIndex &row);
    qint64 invoiceId() const { return m_id; }

private:
    QWidget *buildContent(const InvoiceModel &invoice);

    const RowActions &m_actions;
    RowOpener m_openReceipt;
    QPersistentModelIndex m_row;
    qint64 m_id = 0;
    InvoiceModel m_shown;
    bool m_hasShown = false;
};
