#include "app/QuillonApp.h"
#include "services/WhatsAppBridgeService.h"
#include "widgets/AppStyle.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillon"));
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    AppStyle::apply(app);

    // The bridge is only needed for messaging: start-up neither waits for it nor depends
    // on how its start ends.
    auto bridge = WhatsAppBridgeService::startBridgeSilently();

    QuillonApp root;
    root.show();
    return QApplication::exec();
}
