/*
 * Reads and sets the shown page through the list's pager and reloads the list on F5; m_list must
 * be set before any of this runs.
 */
#include "screens/directory/DirectoryScreen.h"

#include "models/ListPageProxy.h"
#include "widgets/list/ListPage.h"

#include <QKeyEvent>

int DirectoryScreen::currentPage() const { return m_list->pages()->shownPage(); }

void DirectoryScreen::setPage(int page) { m_list->pages()->setRequestedPage(page); }

void DirectoryScreen::keyPressEvent(QKeyEvent *event)
{
    // F5 ends here; other keys go on to QWidget.
    if (event->key() == Qt::Key_F5) {
        m_list->reload();
        return;
    }
    QWidget::keyPressEvent(event);
}
