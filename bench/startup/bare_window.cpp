// Started by bench_startup as the baseline: the least Qt Widgets program that shows a sign-in
// line, a label and a line edit in a main window, so that it too pays for the font system
// and a text field before its first paint. It links Qt alone, and is timed as the client is,
// through the first-paint hook loaded into it.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *form = new QWidget(&window);
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("Sign in"), form));
    layout->addWidget(new QLineEdit(form));
    window.setCentralWidget(form);
    window.resize(1400, 900);
    window.show();
    return QApplication::exec();
}
