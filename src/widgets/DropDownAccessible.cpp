/*
 * Describes combo boxes to assistive technology: their name and value, whether the list is open,
 * their children and the actions they take. Qt asks the installed factory with an object's class
 * name and then those of its base classes, so subclasses such as DropDown are served as well.
 * Changes asked for from outside, by value or by action, meet in one method that picks an entry as
 * a user would.
 */
#include "widgets/DropDownAccessible.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace {

class DropDownInterface : public QAccessibleWidget {
public:
    explicit DropDownInterface(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return current();
        // A box without a name of its own is called by its current text.
        QString str = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && str.isEmpty())
            str = current();
        return str;
    }

    void setText(QAccessible::Text t, const QString &text) override
    {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // MatchFixedString compares whole texts without regard to case: "a4" finds "A4". A text
        // that matches no entry changes nothing.
        const int index = box()->findText(text, Qt::MatchFixedString);
        if (index >= 0)
            choose(index);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = box()->view() && box()->view()->isVisible();
        // Set as the opposite of expanded, so one of the two holds at a time.
        s.collapsed = !s.expanded;
        return s;
    }

    // The list of entries (the pop-up's view), then the typing field of an editable box.
    int childCount() const override { return box()->isEditable() ? 2 : 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }
    // The reverse of child(): both must keep the list at 0 and the typing field at 1.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction(), increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
    }
    QString localizedActionDescription(const QString &name) const override
    {
        if (name == increaseAction())
            return QComboBox::tr("Choose the next entry");
        if (name == decreaseAction())
            return QComboBox::tr("Choose the previous entry");
        if (name == showMenuAction() || name == pressAction())
            return QComboBox::tr("Open the list of entries");
        return QAccessibleWidget::localizedActionDescription(name);
    }
    void doAction(const QString &name) override
    {
        // Both actions toggle: an open list is closed, a closed one opened.
        if (name == showMenuAction() || name == pressAction()) {
            if (box()->view() && box()->view()->isVisible())
                box()->hidePopup();
            else
                box()->showPopup();
        } else if (name == increaseAction()) {
            // Stops at the last entry: at index 2 of 3, min(3, 2) stays 2. An empty box gives
            // min(0, -1) = -1, which choose() turns down.
            choose(qMin(box()->currentIndex() + 1, box()->count() - 1));
        } else if (name == decreaseAction()) {
            // Stops at the first entry. In an empty box the 0 is not below the count, so choose()
            // turns it down.
            choose(qMax(box()->currentIndex() - 1, 0));
        } else {
            QAccessibleWidget::doAction(name);
        }
    }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
    // An editable box reports what is typed, which need not be an entry.
    QString current() const { return box()->isEditable() && box()->lineEdit() ? box()->lineEdit()->text() : box()->currentText(); }

    // Picked as the user picks from the list: the page hears `activated` as from a click.
    void choose(int index)
    {
        // A disabled box is left unchanged, as it would be under the mouse.
        if (index < 0 || index >= box()->count() || !box()->isEnabled())
            return;
        // The index is set first, so a handler of the signals below already reads the new entry.
        // Setting it does not emit `activated` by itself, hence the two emits.
        box()->setCurrentIndex(index);
        Q_EMIT box()->activated(index);
        Q_EMIT box()->textActivated(box()->itemText(index));
    }
};

QAccessibleInterface *dropDownInterface(const QString &className, QObject *object)
{
    // The class name is compared before the cast, which relies on it. Null leaves the object to
    // the next factory.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType())
        return new DropDownInterface(static_cast<QComboBox *>(object));
    return nullptr;
}

} // namespace

namespace DropDownAccessible {

void install()
{
    // Installed after the application's own factory, so it is asked first.
    static const bool installed = [] {
        QAccessible::installFactory(dropDownInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace DropDownAccessible
