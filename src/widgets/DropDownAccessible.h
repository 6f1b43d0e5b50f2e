#pragma once

// Drop-downs as assistive technology meets them. Qt's own interface on Linux gives a closed
// drop-down's current entry as its name, so "Gender" is heard as "Male"; this one gives the
// name its label set (the current entry where none was set) and the entry as the value, and
// lets an entry be chosen through the interface: the next or previous entry (increase,
// decrease) or one by its text (setting the value), each as if the user had picked it.
namespace DropDownAccessible {

// Installs the interface for every QComboBox of the application, once.
void install();

} // namespace DropDownAccessible
