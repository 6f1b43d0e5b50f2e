#pragma once
#include "frame/PageTable.h"

// The main frame's pages, one row each, in the order the sidebar lists them: what the frame
// shows of each page and what makes it (frame/PageTable.h). registerPages() installs them.
std::span<const PageRow> mainFramePages();
