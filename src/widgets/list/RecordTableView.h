#pragma once
#include "config/AppTheme.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QTableView>
#include <functional>

// The list kit's table: whole-row selection, keyboard navigation, no grid; a dark header,
// rows in alternating grounds with a light line between them and the focused row outlined;
// rounded corners.
//
// It can stand as tall as its rows (the page around it scrolls), and its columns follow a
// width rule: when the rule asks for more than the view has, it scrolls sideways.
class RecordTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int headerHeight = 40;
    static constexpr int cornerRadius = 10;
    // The room on each side of a heading's words.
    static constexpr int headingPadding = 6;

    explicit RecordTableView(QWidget *parent = nullptr);

    // The widths of the columns for the width available inside the frame.
    using WidthRule = std::function<QList<qreal>(qreal available)>;
    void setColumnWidthRule(WidthRule rule);
    // Whether the view takes the height of all its rows (no vertical scrolling).
    void setFitsRows(bool fits);
    // Rows all `height` tall (0: each as tall as its content). A long list is then laid out
    // without asking every cell for its size.
    void setFixedRowHeight(int height);
    // The heading row's font and colours: the theme's table heading, or another of the
    // theme's named headings (AppTheme::tableHeadingStrong …) where a page's kind of list
    // has its own.
    void setHeaderLook(const QFont &font, const QColor &ground = AppTheme::tableHeading,
                       const QColor &text = AppTheme::onTableHeading);

    // The row under the pointer, -1 without one.
    int hoveredRow() const { return m_hoveredRow; }
    // The row with the current index, -1 without one.
    int currentRow() const;

    void setModel(QAbstractItemModel *model) override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void scheduleFit();
    QList<qreal> headingsKeptWhole(QList<qreal> widths) const;
    void fit();
    void settlePage();
    // Sets the heights of rows first..last from their cells; a table of fixed rows has
    // nothing to measure. A hidden table measures nothing: its columns are not yet those
    // it will show, so all its rows are measured once it shows (m_rowsUnmeasured).
    void measureRows(int first, int last);
    void rowsChanged(int first, int last);

    WidthRule m_widthRule;
    bool m_fitsRows = true;
    int m_fixedRowHeight = 0;
    bool m_fitScheduled = false;
    int m_hoveredRow = -1;
    int m_height = headerHeight;
    int m_minimumContentWidth = 0;
    int m_scrolledColumn = -1;
    // What the columns were last fitted to: the widths are only worked out again, and the
    // rows measured again, when one of them changes.
    int m_fittedInner = -1;
    int m_fittedColumns = -1;
    bool m_widthsChanged = true;
    bool m_rowsUnmeasured = false;
    // Within resizeEvent: a layout above is placing the table.
    bool m_resizing = false;
};
