#pragma once

// Installs the main frame's pages (app/PageTable.cpp) and puts in their places the screens
// that open over the frame or inside a page.
void registerPages();
