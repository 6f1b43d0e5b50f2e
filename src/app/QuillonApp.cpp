#include "app/QuillonApp.h"

#include <QLabel>

QuillonApp::QuillonApp(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Quillon - Laboratory & Diagnostic Suite"));
    setWindowIcon(QIcon(QStringLiteral(":/images/app-mark.svg")));
    auto *placeholder = new QLabel(tr("Quillon"), this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    resize(1280, 800);
}

QuillonApp::~QuillonApp() = default;
