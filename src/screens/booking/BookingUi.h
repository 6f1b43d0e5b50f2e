#pragma once
#include "config/AppTheme.h"
#include "models/Money.h"

#include <QString>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// Small building blocks the booking pages share.
namespace BookingUi {

// A white framed card with a title line (none for an empty title); content goes into `layout`.
QFrame *card(const QString &title, QVBoxLayout **layout, QWidget *parent = nullptr);
QLabel *text(const QString &text, AppTheme::TextRole role, QWidget *parent = nullptr);
// The label over a field: the field's buddy, and the field's accessible name.
QLabel *fieldLabel(const QString &text, QWidget *field, QWidget *parent = nullptr);
// Enter in the field runs `action`, whether or not the field's text is complete (a line
// edit's own returnPressed waits for text its validator accepts).
void onEnter(QLineEdit *field, std::function<void()> action);
// "₹" and the amount with two decimals; "---" when it is not known.
QString rupees(const Money &amount);

} // namespace BookingUi
