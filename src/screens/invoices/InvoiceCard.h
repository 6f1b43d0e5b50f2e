#pragma once
#include "models/InvoiceModel.h"
#include "widgets/CustomCard.h"

#include <functional>

// One invoice as a card: number, date and status; the patient and doctor; the amount
// strip; and the buttons "Download PDF", "WhatsApp" and, while something is due, "Record
// Payment". A tap elsewhere on the card opens the receipt preview ("receipt").
class InvoiceCard : public CustomCard {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString &key, qint64 invoiceId)>;

    explicit InvoiceCard(Handler handler, QWidget *parent = nullptr);

    void setInvoice(const InvoiceModel &invoice);
    qint64 invoiceId() const { return m_id; }

private:
    QWidget *buildContent(const InvoiceModel &invoice);

    Handler m_handler;
    qint64 m_id = 0;
    InvoiceModel m_shown;
    bool m_hasShown = false;
};
