#pragma once
#include "models/KeyedTableModel.h"
#include "models/ReportModel.h"

#include <QList>
#include <QStringList>

// One page of the reports list as a table: position, booking and date, patient, report
// status, payment, approver and the row's actions. Display text and an accessible text
// per cell, the pills through ListRoles, the actions as keys and their labels. Rows are
// kept by report across a reload, so the selection stays on the same report.
class ReportsTableModel : public KeyedTableModel<ReportModel> {
    Q_OBJECT
public:
    enum Column { Position, Booking, Patient, Status, Payment, ApprovedBy, Actions, ColumnCount };
    enum Role {
        // The keys of the row's actions in the order shown (QStringList), and their labels.
        ActionKeysRole = Qt::UserRole + 100,
        ActionTextsRole,
    };

    explicit ReportsTableModel(QObject *parent = nullptr);

    // The reports of the page; `firstPosition` is the 0-based place of the first one in the
    // filtered list, for the "#" column.
    void setRows(QList<ReportModel> rows, int firstPosition);
    const ReportModel *reportAt(int row) const { return recordAt(row); }
    QString keyOf(const ReportModel &report) const override
    {
        return RecordId::rowKey(report.id, report.booking ? report.booking->bookingNo : QString());
    }
    void setOffersPayment(bool offers) { m_offersPayment = offers; }

    // The actions a table row offers for a report, in order, and the label of each. The
    // payment edit only where the list can open the payment editor.
    static QStringList actionKeys(const ReportModel &report, bool offersPayment = true);
    static QString actionText(const ReportModel &report, const QString &key);

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    Qt::Alignment titleAlignment(int column) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    int m_first = 0;
    bool m_offersPayment = true;
};
