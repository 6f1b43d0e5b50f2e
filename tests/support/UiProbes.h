#pragma once
#include "widgets/LoadFailureBar.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/list/ActionsDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

// What a screen test reads of a window: the message its bar shows, and the dialogs and
// sheets open over it.

// The message the bar of that window shows now; empty when it shows none.
inline QString barText(QWidget *window)
{
    MessageBar *bar = MessageBar::forWindow(window, false);
    return bar ? bar->currentText() : QString();
}

// Whether the bar of that window shows `text` within `timeoutMs`; the messages queued ahead
// of it are dismissed on the way.
inline bool sawMessage(QWidget *window, const QString &text, int timeoutMs = 8000)
{
    MessageBar *bar = MessageBar::forWindow(window);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (bar->currentText() == text)
            return true;
        if (bar->isShowing())
            bar->dismissCurrent();
        QTest::qWait(20);
    }
    return false;
}

inline MessageBar::Kind barKind(QWidget *window)
{
    MessageBar *bar = MessageBar::forWindow(window, false);
    return bar ? bar->currentKind() : MessageBar::Kind::plain;
}

// What the bar over a list kept through a failed reload says (the first shown under
// `root`); empty when none shows.
inline QString failureBarText(QWidget *root)
{
    for (LoadFailureBar *bar : root->findChildren<LoadFailureBar *>())
        if (bar->isVisible())
            return bar->text();
    return QString();
}

// The first visible widget of that type under `root` that `matches`.
template <typename T, typename Match>
T *visibleChild(QWidget *root, Match matches)
{
    for (T *child : root->findChildren<T *>())
        if (child->isVisible() && matches(child))
            return child;
    return nullptr;
}

// The first widget of that type (and name, when given) inside a layer open over the window.
template <typename T>
T *inOverlay(QWidget *window, const QString &name = QString())
{
    for (ModalOverlay *overlay : ModalOverlay::openOver(window))
        if (T *found = overlay->findChild<T *>(name))
            return found;
    return nullptr;
}

// The texts of the labels under `root`, in the order the widgets were made.
inline QStringList labelTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        texts << label->text();
    return texts;
}

// The titles of the dialogs open over the window of `widget`, oldest first.
inline QStringList openDialogTitles(const QWidget *widget)
{
    QStringList titles;
    for (ModalOverlay *overlay : ModalOverlay::openOver(widget))
        if (auto *dialog = qobject_cast<StandardDialog *>(overlay->content()))
            titles << dialog->title();
    return titles;
}

// Clicks the main button of the dialog that holds `form`.
inline void pressDialogPrimary(QWidget *form)
{
    StandardDialog *dialog = nullptr;
    for (QWidget *w = form; w && !dialog; w = w->parentWidget())
        dialog = qobject_cast<StandardDialog *>(w);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
}

// Clicks the icon of the row action `key` in the action cell `cell` of the table.
inline void clickActionIcon(RecordTableView *table, const QModelIndex &cell, const QString &key)
{
    auto *delegate = qobject_cast<ActionsDelegate *>(table->itemDelegateForColumn(cell.column()));
    QVERIFY(delegate);
    const qsizetype at = delegate->keys().indexOf(key);
    QVERIFY2(at >= 0, qPrintable(delegate->keys().join(',')));
    const QRect icon = delegate->buttonRects(table->visualRect(cell)).at(at);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, icon.center());
}
