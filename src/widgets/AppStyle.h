#pragma once

class QApplication;

// Puts the theme in force for the whole application: resources, typeface, style, palette
// and style sheet. Called once, before the first window is built.
class AppStyle {
public:
    AppStyle() = delete;
    static void apply(QApplication &app);
};
