#pragma once
#include <QString>
#include <QWidget>

class BookingProvider;
class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// What the catalogue and checkout pages share: the title bar with its way back, a
// scrolling column of a given width, headings, and the bottom bar with the amount and the
// page's main button.
namespace CheckoutKit {

// A full page pushed over the frame: title bar, a scrolling column at most `maxWidth`
// wide (returned through `column`), and room for a bottom bar (`bottom`, empty until
// filled). Escape and the back button go back.
struct Page {
    QWidget *page = nullptr;
    QScrollArea *scroll = nullptr;
    QVBoxLayout *column = nullptr;
    QWidget *bottom = nullptr;
    int columnWidth = 0;
};
// `fillHeight`: the column takes the page's height (a list that scrolls by itself).
Page makePage(QWidget *page, const QString &title, int maxWidth, QWidget *trailing = nullptr, bool fillHeight = false);

QLabel *heading(const QString &text, QWidget *parent);
QLabel *text(const QString &text, QWidget *parent, int role, qreal size = 0, int weight = -1);

// The bottom bar's room for what it holds: centred under the page's column and no wider,
// so that the bar's buttons keep to the column as the cards above them do.
QWidget *bottomColumn(const Page &page);

// "Total Amount Payable" (or `caption`) over the amount and the line of the home visit fee
// it includes, and the main button at the right, within the page's column.
struct Bar {
    QLabel *caption = nullptr;
    QLabel *amount = nullptr;
    QLabel *fee = nullptr;
    QPushButton *button = nullptr;
};
Bar fillBottomBar(const Page &page, const QString &caption, const QString &buttonText, const QString &buttonName);

// The booking's total in a bar's amount ("---" while a price it is made of is not known), and
// the line that names the home visit fee whenever the total includes one.
void showTotal(QLabel *amount, QLabel *fee, const BookingProvider &booking);

} // namespace CheckoutKit
