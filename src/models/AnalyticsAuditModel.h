#pragma once
#include "models/AnalyticsDataModel.h"
#include "models/KeyedTableModel.h"

#include <QStringList>
#include <variant>

// One row of an audit list: the item, and its place in the server's order (a test's rank
// falls back to it).
struct AnalyticsAuditRow {
    int place = 0;
    std::variant<AnalyticsTestItem, AnalyticsDoctorItem, AnalyticsStaffItem, AnalyticsStockItem> item;

    bool operator==(const AnalyticsAuditRow &) const = default;
};

// One of the analytics page's four audit lists as table rows, in the server's order:
// display text per column, the status pill's word and colours (ListRoles), and the row's
// card lines (CardTitle, CardDetail, CardFigures) for the cards view. The items carry no
// id, so a row is known by what names it (a test's or stock item's name, a doctor's name
// and clinic, a staff member's e-mail), and a load of new figures keeps the place on the
// same row.
class AnalyticsAuditModel : public KeyedTableModel<AnalyticsAuditRow> {
    Q_OBJECT
public:
    enum class Kind { tests, doctors, staff, stock };
    // Accent: the row's ::Tone on its card (its first figure), where it has one.
    enum Role { CardTitle = Qt::UserRole + 100, CardDetail, CardFigures, Accent };

    explicit AnalyticsAuditModel(Kind kind, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    QString keyOf(const AnalyticsAuditRow &row) const override;
    void setData(const AnalyticsDataModel *data);
    QString emptyText() const;
    // The column holding the status pill, -1 when the list has none.
    int pillColumn() const;

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QStringList columnTitles() const override;
    // The pill column's heading stands in the middle, over its pills.
    Qt::Alignment titleAlignment(int column) const override;

private:
    QString text(int row, int column) const;
    const AnalyticsTestItem &test(int row) const { return std::get<AnalyticsTestItem>(record(row).item); }
    const AnalyticsDoctorItem &doctor(int row) const { return std::get<AnalyticsDoctorItem>(record(row).item); }
    const AnalyticsStaffItem &staff(int row) const { return std::get<AnalyticsStaffItem>(record(row).item); }
    const AnalyticsStockItem &stock(int row) const { return std::get<AnalyticsStockItem>(record(row).item); }
    Kind m_kind;
};
