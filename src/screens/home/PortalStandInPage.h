#pragma once
#include <QWidget>

// A full page the portal pushes where the area behind a control has not landed in this
// version: it names the area, says so plainly, and leads back.
class PortalStandInPage : public QWidget {
    Q_OBJECT
public:
    PortalStandInPage(const QString &title, const QString &area, QWidget *parent = nullptr);

    void goBack();
};
