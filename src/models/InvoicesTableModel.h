#pragma once
#include "models/InvoiceModel.h"

#include <QAbstractTableModel>
#include <QList>
#include <QSortFilterProxyModel>

// The invoices as a table: one row per invoice, nine columns. Display text per cell, the
// status pill through ListRoles, the money colours as the foreground, the row's actions
// (ActionsRole: their keys) and an accessible text per cell.
class InvoicesTableModel : public QAbstractTableModel {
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

    // New rows; when the same invoices stand in the same order only their values are
    // rewritten, so selection and scroll stay.
    void setRows(const QList<InvoiceModel> &rows);
    const QList<InvoiceModel> &rows() const { return m_rows; }
    static QString rowName(const InvoiceModel &invoice);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<InvoiceModel> m_rows;
};

// The invoices that pass the search text and the status tab, in the loaded order.
class InvoiceFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit InvoiceFilterProxy(QObject *parent = nullptr);
    void setFilter(const QString &search, const QString &status);
    QString search() const { return m_search; }
    QString status() const { return m_status; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_search;
    QString m_status = QStringLiteral("all");
};

// One page of the filtered invoices. Its "#" column counts in the filtered list, so the
// numbers run on across pages (page 2 begins at 51).
class InvoicePageProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    static constexpr int pageSize = 50;

    explicit InvoicePageProxy(QObject *parent = nullptr);
    // The page (from 1) to show; brought into the range of pages the rows fill.
    void setPage(int page);
    // The page shown: the one asked for, brought into 1 .. pageCount().
    int shownPage() const;
    int pageCount() const;
    int totalRows() const;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    int m_page = 1;
};
