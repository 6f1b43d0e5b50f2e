#pragma once
#include <QMainWindow>

// The root window. It owns the application-wide state objects and decides the first
// screen.
class QuillonApp : public QMainWindow {
    Q_OBJECT
public:
    explicit QuillonApp(QWidget *parent = nullptr);
    ~QuillonApp() override;
};
