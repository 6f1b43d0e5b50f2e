#pragma once
#include <QColor>
#include <QList>
#include <QVariantList>
#include <QWidget>
#include <functional>

class QScrollArea;

// The dashboard's recent bookings, shown as a table or as cards. Both take the display
// entries of DashboardProvider in their order and lay out every one (no paging); a tap on
// a row or card runs the given action.
namespace RecentBookingsViews {

constexpr int minTableWidth = 850;
constexpr int fixedColumnsWidth = 410;

// Widths of the eight columns for the width the table has: below 850 the table keeps 850
// and scrolls sideways; the three shared columns split what the fixed ones leave
// (22 %, 38 %, 40 %).
QList<qreal> columnWidths(qreal availableWidth);

struct Pill {
    QString word;       // as the table writes it; the cards use it in capitals
    QColor background;
    QColor text;
};
Pill paymentPill(const QString &paymentStatus);
Pill reportPill(const QString &reportStatus);

// The amount text of an entry: its "amount_formatted", else (table) "₹" and its amount.
QString tableAmountText(const QVariantMap &entry);

} // namespace RecentBookingsViews

class RecentBookingsTableBody;
class RecentBookingCard;

// The sideways-scrolling table (its frame included). New entries are written into the rows
// already there, so the sideways scroll and the focused row survive a reload.
class RecentBookingsTable : public QWidget {
    Q_OBJECT
public:
    explicit RecentBookingsTable(std::function<void()> onTap, QWidget *parent = nullptr);
    void setEntries(const QVariantList &entries);
    QScrollArea *scrollArea() const { return m_scroll; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fit();
    QScrollArea *m_scroll;
    RecentBookingsTableBody *m_body;
    int m_height = 100;
};

// The list of cards, written in place like the table.
class RecentBookingsCards : public QWidget {
    Q_OBJECT
public:
    explicit RecentBookingsCards(std::function<void()> onTap, QWidget *parent = nullptr);
    void setEntries(const QVariantList &entries);

private:
    std::function<void()> m_onTap;
    QList<RecentBookingCard *> m_cards;
    QVariantList m_entries;
};

// Chips laid side by side, wrapping onto further lines; its height follows its width.
class ChipFlow : public QWidget {
    Q_OBJECT
public:
    ChipFlow(int hSpacing, int vSpacing, QWidget *parent = nullptr);
    void addChip(QWidget *chip);
    int heightFor(int width) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;
    QList<QWidget *> m_chips;
    int m_hSpacing;
    int m_vSpacing;
};
