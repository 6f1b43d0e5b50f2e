#pragma once

// Scroll areas as assistive technology meets them. A screen reader counts an object's
// children and asks for them one by one, each a separate call, and the scroll bars of a
// scroll area come and go as its content grows and shrinks in between (a page's rows
// arriving, a sheet's error box showing). Qt's own interface (Qt 6.4) then reads past its list
// of children and hands out an object that is not there, and the application crashes. This
// one answers none for a child that is no longer there, with the same children otherwise:
// the viewport, the containers of the scroll bars shown, the corner widget shown.
namespace ScrollAreaAccessible {

// Installs the interface for every scroll area of the application that has no interface of
// its own (item views and text editors keep Qt's), once.
void install();

} // namespace ScrollAreaAccessible
