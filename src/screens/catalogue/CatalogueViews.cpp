/*
 * Builds the widget for one catalogue sub-tab and hands it back with a callable that opens that
 * view's add form, so the caller needs no concrete view type. Each call makes a holder, then a
 * desk over the page's state, then the view that works through that desk. The view's request for a
 * pull is wired to the caller's function on the way.
 */
#include "screens/catalogue/CatalogueViews.h"

#include "providers/CatalogDeskProvider.h"
#include "screens/catalogue/CalculationsView.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "screens/catalogue/MastersView.h"
#include "screens/catalogue/ProfilesView.h"
#include "screens/catalogue/SampleTypesView.h"

#include <QPointer>
#include <QVBoxLayout>

namespace CatalogueViews {

namespace {
template <typename View>
Made made(View *view)
{
    // The callable can be kept longer than the view. The guard turns null when the view is
    // destroyed, so a late call does nothing.
    QPointer<View> guard(view);
    return Made{view, [guard] {
                    if (guard)
                        guard->openAdd();
                }};
}
} // namespace

Made make(int subTab, TestManagementState &state, QWidget *parent, std::function<void()> pull)
{
    // Generic because three views send the signal from their list and the calculations view sends
    // it itself. An empty `pull` connects nothing.
    const auto pulls = [pull](auto *from, auto signal) {
        if (pull)
            QObject::connect(from, signal, from, pull);
    };
    // The desk lives with its view; the lists stay the page's.
    auto *holder = new QWidget(parent);
    holder->setObjectName(QStringLiteral("catalogueViewHolder"));
    auto *desk = new CatalogDeskProvider(&state, holder);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(20, 14, 20, 14);
    Made result;
    switch (subTab) {
    case 0: {
        auto *view = new MastersView(*desk, holder);
        pulls(view->list(), &CatalogueListFrame::pullRequested);
        layout->addWidget(view);
        result = made(view);
        break;
    }
    case 1: {
        auto *view = new ProfilesView(*desk, holder);
        pulls(view->list(), &CatalogueListFrame::pullRequested);
        layout->addWidget(view);
        result = made(view);
        break;
    }
    case 3: {
        auto *view = new SampleTypesView(*desk, holder);
        pulls(view->list(), &CatalogueListFrame::pullRequested);
        layout->addWidget(view);
        result = made(view);
        break;
    }
    case 4: {
        auto *view = new CalculationsView(*desk, holder);
        pulls(view, &CalculationsView::pullRequested);
        layout->addWidget(view);
        result = made(view);
        break;
    }
    default:
        // The holder and its desk already exist here, so both are freed before the empty result
        // goes back.
        delete holder;
        return {};
    }
    // Replaces the inner view set by made(): the page must place the holder, while `add` still
    // reaches the view.
    result.view = holder;
    return result;
}

} // namespace CatalogueViews
