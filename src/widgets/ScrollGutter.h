#pragma once

class QBoxLayout;
class QScrollArea;

// A page's scroll area keeps the room of its vertical scroll bar whether there is anything
// to scroll or not (the gutter): a page that grows past the window, or a tab shorter than
// the one before, moves nothing sideways. What stands fixed beside the scroll area (a bottom
// bar, a step header) leaves the same room on its right, so that it ends where the page's
// column ends rather than under the scroll bar.
namespace ScrollGutter {

// The scroll bar always takes its room; with nothing to scroll it is disabled and the style
// sheet draws nothing of it.
void keep(QScrollArea *scroll);

// `layout` (of a bar above or below `scroll`, as wide as it) keeps its own right margin plus
// the width the scroll bar takes from `scroll`'s viewport.
void follow(QScrollArea *scroll, QBoxLayout *layout);

} // namespace ScrollGutter
