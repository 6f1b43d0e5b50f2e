#include "widgets/ScrollAreaAccessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>

namespace {

class ScrollAreaInterface : public QAccessibleWidget {
public:
    explicit ScrollAreaInterface(QAbstractScrollArea *area) : QAccessibleWidget(area, QAccessible::Client) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && area()->viewport(); }

    int childCount() const override { return int(shown().size()); }
    QAccessibleInterface *child(int index) const override
    {
        // Asked by the index the reader counted a call ago: a scroll bar may have gone since.
        const QWidgetList children = shown();
        if (index < 0 || index >= children.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(children.at(index));
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(shown().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    QAbstractScrollArea *area() const { return static_cast<QAbstractScrollArea *>(widget()); }

    // The parts a person sees, in Qt's order: the viewport, the horizontal and the vertical
    // scroll bar (each in its container) while shown, the corner widget while shown.
    QWidgetList shown() const
    {
        QWidgetList parts;
        if (QWidget *viewport = area()->viewport())
            parts << viewport;
        for (const QScrollBar *bar : {area()->horizontalScrollBar(), area()->verticalScrollBar()})
            if (bar && bar->isVisible() && bar->parentWidget())
                parts << bar->parentWidget();
        if (QWidget *corner = area()->cornerWidget(); corner && corner->isVisible())
            parts << corner;
        return parts;
    }
};

QAccessibleInterface *scrollAreaInterface(const QString &className, QObject *object)
{
    // Asked for each class of the object's line, most derived first: a class Qt has an
    // interface of its own for (an item view, a text editor) is answered by Qt before its
    // line reaches these.
    if ((className == QLatin1String("QScrollArea") || className == QLatin1String("QAbstractScrollArea")) && object
        && object->isWidgetType())
        return new ScrollAreaInterface(static_cast<QAbstractScrollArea *>(object));
    return nullptr;
}

} // namespace

namespace ScrollAreaAccessible {

void install()
{
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(scrollAreaInterface);
}

} // namespace ScrollAreaAccessible
