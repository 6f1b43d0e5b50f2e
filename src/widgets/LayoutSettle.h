#pragma once

class QWidget;

// Lays out now the widgets from `from`'s parent up to its window that asked to be laid out
// again (a child's size changed), each level in turn, with what their scroll areas put off
// until then. Left to the event loop, each level's request is posted by the one under it and
// handled a turn later: a frame drawn between two turns shows a page half laid out (rows at
// their new height, the pager and the blocks under them where the old rows ended), and every
// later turn draws the page again. Not for a widget being resized by a layout above it: that
// layout is still placing its children.
void settleLayoutsAbove(QWidget *from);
