#pragma once
#include "models/InvoiceModel.h"
#include "models/KeyedTableModel.h"

#include <QList>

// The invoices as a table: one row per invoice, nine columns. Display text per cell, the
// status pill and the tones of the paid and due amounts through ListRoles, the row's actions
// (ActionsRole: their keys) and an accessible text per cell; the search text and the tabs
// an invoice belongs to for the list's filter. Rows are kept by invoice across a reload,
// so the selected invoice stays selected.
class InvoicesTableModel : public KeyedTableModel<InvoiceModel> {
    Q_OBJECT
public:
    enum Column { Position, Patient, Doctor, NetPayable, Paid, Due, Status, Date, Actions, ColumnCount };
    enum Role {
        // The keys of the row's actions, in their order (QStringList).
        ActionsRole = Qt::UserRole + 60,
        // The invoice's id (qint64).
        InvoiceIdRole,
    };

    // The row actions: key and label.
    static QList<QPair<QString, QString>> actionsFor(const InvoiceModel &invoice);

    explicit InvoicesTableModel(QObject *parent = nullptr);

    QString keyOf(const InvoiceModel &invoice) const override { return RecordId::rowKey(invoice.id, invoice.invoiceNo); }
    // The tabs an invoice belongs to: "due", "paid".
    static QStringList chipKeys(const InvoiceModel &invoice);
    static QString rowName(const InvoiceModel &invoice);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
};
