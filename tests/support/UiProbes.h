#pragma once
#include "config/AppTheme.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/list/ActionsDelegate.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <functional>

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
// Whether the child of that name exists and shows as `root` shows (a part made late may
// not exist yet).
inline bool shown(QWidget *root, const char *name)
{
    auto *w = root->findChild<QWidget *>(QString::fromLatin1(name));
    return w && w->isVisibleTo(root);
}

// Fails the running test unless `label` shows its whole text: on one line where it has the
// room, else wrapped onto as many as it needs, never cut at its edge nor standing past its
// window's.
inline void verifyWholeText(const QLabel *label)
{
    QVERIFY(label);
    QVERIFY2(label->mapTo(label->window(), QPoint(label->width(), 0)).x() <= label->window()->width(),
             qPrintable(label->text() + QStringLiteral(" runs past the window")));
    const int oneLine = label->fontMetrics().horizontalAdvance(label->text());
    if (oneLine <= label->contentsRect().width())
        return;
    QVERIFY2(label->wordWrap(), qPrintable(label->text() + QStringLiteral(" is cut")));
    QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text() + QStringLiteral(" is cut below")));
}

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

// The columns of `from` to `to` (viewport x) where `image`'s rows `top` to `bottom` hold
// anything but the colour at their first pixel: where the words or the pill stand.
inline std::pair<int, int> inkSpan(const QImage &image, int from, int to, int top, int bottom)
{
    int first = -1, last = -1;
    for (int x = std::max(0, from); x < std::min(to, image.width()); ++x)
        for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
            if (image.pixel(x, y) != image.pixel(std::max(0, from), y)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// Fails the running test unless, in every column of `table` drawn as pills or as action
// buttons, the first row's pill or buttons stand under the heading's words, as drawn: the
// one's span holds the other's.
inline void verifyPillsUnderHeadings(RecordTableView *table)
{
    QVERIFY(table && table->model() && table->model()->rowCount() > 0);
    const QImage heading = table->horizontalHeader()->grab().toImage();
    const QImage rows = table->viewport()->grab().toImage();
    int pills = 0;
    for (int column = 0; column < table->model()->columnCount(); ++column) {
        QAbstractItemDelegate *delegate = table->itemDelegateForColumn(column);
        if ((!qobject_cast<PillDelegate *>(delegate) && !qobject_cast<ActionsDelegate *>(delegate)) || table->isColumnHidden(column))
            continue;
        const int left = table->columnViewportPosition(column);
        const int right = left + table->columnWidth(column);
        const auto [wordsFrom, wordsTo] = inkSpan(heading, left, right, 0, heading.height());
        const int top = table->rowViewportPosition(0);
        const auto [pillFrom, pillTo] = inkSpan(rows, left + 1, right, top + 2, top + table->rowHeight(0) - 2);
        const QString name = table->model()->headerData(column, Qt::Horizontal).toString();
        QVERIFY2(wordsFrom >= 0 && pillFrom >= 0, qPrintable(name));
        const auto holds = [](int from, int to, int innerFrom, int innerTo) { return innerFrom >= from - 2 && innerTo <= to + 2; };
        QVERIFY2(holds(wordsFrom, wordsTo, pillFrom, pillTo) || holds(pillFrom, pillTo, wordsFrom, wordsTo),
                 qPrintable(QStringLiteral("%1: the pill at %2-%3, its heading at %4-%5")
                                .arg(name).arg(pillFrom).arg(pillTo).arg(wordsFrom).arg(wordsTo)));
        ++pills;
    }
    QVERIFY2(pills > 0, "no column of pills");
}

// The contrast of what is drawn in `area` of `image` as it reaches the screen: the ground is
// the colour most of its pixels take; small words are drawn in blends of their colour and
// the ground, and the contrast they read at is the one their strokes' cores reach: the
// least of the tenth of the other pixels that stand farthest from the ground (a lone pixel
// at full colour does not make thin strokes read).
inline qreal seenContrast(const QImage &image, const QRect &area)
{
    const QRect within = area & image.rect();
    QHash<QRgb, int> counts;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb ground = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ground))
            ground = it.key();
    QList<qreal> ratios;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.key() != ground)
            ratios.append(QList<qreal>(it.value(), AppTheme::contrastRatio(QColor::fromRgb(it.key()), QColor::fromRgb(ground))));
    if (ratios.isEmpty())
        return 1;
    std::sort(ratios.begin(), ratios.end(), std::greater<qreal>());
    return ratios.at(ratios.size() / 10);
}
