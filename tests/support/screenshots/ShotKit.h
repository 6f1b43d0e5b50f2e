#pragma once
// What the pictures of the screenshot program share: how an entry is registered, how it
// waits for what it draws, and how it records what it could not reach.
#include "frame/Page.h"
#include "widgets/list/ListPage.h"

#include <QLabel>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

class CatalogueProvider;
class DoctorsProvider;
class FakeLabServer;

namespace shots {

struct Renderer {
    // A width or height of 0 is the run's (--size); a sample of a widget gives both.
    QSize size;
    std::function<QWidget *(QSize)> build;
};

using Registry = std::map<QString, Renderer>;

// A screen drawn at the run's size.
inline const QSize desk(0, 0);

// What an entry could not reach (a button, a page, a row, a dialog): the entry then fails
// instead of drawing something other than its name says.
extern QStringList unreached;
extern FakeLabServer *fakeServer;

void unreachable(const QString &what);

// The first child of the kind and name, or nullptr with the miss recorded.
template <class T>
T *need(const QObject *in, const QString &name = QString())
{
    T *found = in ? in->findChild<T *>(name) : nullptr;
    if (!found)
        unreachable(QStringLiteral("no %1%2").arg(QLatin1String(T::staticMetaObject.className()),
                                                 name.isEmpty() ? QString() : QStringLiteral(" named ") + name));
    return found;
}

// Whether it holds, with what it would have shown recorded when not.
bool expect(bool holds, const QString &what);
// Runs the row action named `key` on the listed record with this key (ListRoles::RowKey),
// as the row's context menu does.
void actOn(ListPage *list, const QString &key, const QString &rowKey);
void settle(int ms = 450);
bool waitUntil(const std::function<bool()> &done, int ms = 3000);

// A catalogue of its own, loaded from a server that refuses it, so that the shared catalogue
// stays as the other pictures need it. The server is kept to the end of the run: its routes
// only answer, and the window holds nothing of it. The client is left pointing at it; the
// caller points it back at `base` once its page has loaded.
struct RefusedCatalogue {
    DoctorsProvider *doctors;
    CatalogueProvider *catalogue;
    QString base;
};
RefusedCatalogue refusedCatalogue(QWidget *w);

// Whether a dialog or sheet stands open over the window, recorded as missing when not.
bool opened(QWidget *w, const QString &what);
QWidget *page(QSize size);
QLabel *caption(const QString &text, QWidget *parent = nullptr);
// A page with a few blocks behind a dialog or sheet, so the dimming shows.
QWidget *backdropPage(QSize size);
QWidget *pager(QSize size, int total, int page);
// The whole window as the user sees it, signed in to the sample laboratory or not.
QWidget *application(QSize size, bool signedIn);
// The whole window signed in, switched to one page of the main frame.
QWidget *applicationOnPage(QSize size, Page page);

// The entries, by what they draw.
void addPageTable(Registry &r);
void addFrameAndWidgets(Registry &r);
void addSessionsAndRecords(Registry &r);
void addLists(Registry &r);
void addCatalogueAndLedgers(Registry &r);

} // namespace shots
