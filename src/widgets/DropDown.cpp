#include "widgets/DropDown.h"

#include <QEvent>

void DropDown::changeEvent(QEvent *event)
{
    // The font of the first styling: no size was measured with the font before it, and a
    // list not yet made has nothing to follow.
    if (event->type() == QEvent::FontChange && !testAttribute(Qt::WA_WState_Polished)) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}
