#pragma once
#include <QWidget>
#include <functional>

class TestManagementState;

// The catalogue views of the test management page by sub-tab (0 test masters, 1 test
// profiles, 3 sample types, 4 calculations), each over the page's shared state, with
// what the page's add button does on it.
namespace CatalogueViews {

struct Made {
    QWidget *view = nullptr;
    std::function<void()> add;
};
// Nothing for a sub-tab without a catalogue view. `pull` is what the empty panels'
// "Fetch from Super Admin" runs: the page's pull of the master catalogue.
Made make(int subTab, TestManagementState &state, QWidget *parent, std::function<void()> pull = {});

} // namespace CatalogueViews
