#pragma once
#include "models/DoctorModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class AuthProvider;
class ElidedLabel;
class CatalogueProvider;
class DoctorsProvider;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class StateView;

// The portal overview page (page 13 of the main frame): a greeting, the health figures, a
// banner, the diagnostic categories, the laboratory's first test profiles, a nearby
// laboratory and the laboratory's doctors. Every control that leads elsewhere pushes a
// new full page over the main frame; none switches the frame's page.
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    // The pages the portal opens, as their areas supply them. An area that has not landed
    // leaves its entry empty and the portal opens a plain stand-in page in its place.
    struct Destinations {
        std::function<QWidget *()> testsGrid;
        std::function<QWidget *(TestModel)> testDetail;
        std::function<QWidget *()> notifications;
        std::function<QWidget *()> doctors;
    };
    static Destinations &destinations();

    struct Category {
        QString name;
        QString icon;
        QColor tint;
    };
    static const QList<Category> &categories();

    // The profiles and doctors are the catalogue's and the doctors' state objects'; the page
    // only shows them.
    HomeScreen(AuthProvider &auth, CatalogueProvider &catalogue, DoctorsProvider &doctors, QWidget *parent = nullptr);
    ~HomeScreen() override;

    // Loads the catalogue again (also F5 and the retry buttons).
    void reload();

    // "₹" and the whole rupees, halves up ("₹1251" for 1250.50); "---" when not known.
    static QString priceText(const Money &price);
    static QString testsIncludedText(qsizetype count);
    // Where the laboratory is, as far as the server says: its address, then its city and
    // state ("12 MG Road • Pune, Maharashtra"); empty when it says nothing.
    static QString placeLine(const std::optional<QString> &address, const std::optional<QString> &city,
                             const std::optional<QString> &state);

    void openTestsGrid();
    void openTestDetail(const TestModel &test);
    void openNotifications();
    void openDoctors();

private:
    QWidget *_buildHeader();
    QToolButton *circularIconButton(const QString &icon, const QString &name, const QString &objectName,
                                     void (HomeScreen::*action)());
    QWidget *buildVitalsSummaryRow();
    QWidget *vitalCard(const QString &key, const QString &icon, const QColor &iconColor, const QString &label,
                        const QColor &tint, QLabel **reading);
    static void setVitalReading(QLabel *reading, const QString &value, const QString &unit);
    QWidget *buildAssuredLabsBanner();
    QWidget *buildCategoryGridSection();
    QWidget *buildTestsPanelSection();
    QWidget *panelCard(const TestPackageModel &package, int position);
    QWidget *buildNearbyLabsSection();
    QWidget *buildTopSpecialistsSection();
    QWidget *sectionHeading(const QString &title, const QString &objectName, void (HomeScreen::*viewAll)());
    // The compact state view of a section that shows `what` of the catalogue load.
    StateView *sectionState(QWidget *section, const QString &objectName, const QString &what);

    // The greeting, the person's figures and the laboratory, from the signed-in account.
    void refreshAccount();
    void refreshCatalog();
    void push(QWidget *page);

    AuthProvider &m_auth;
    CatalogueProvider &m_catalogue;
    DoctorsProvider &m_doctors;
    // What the cards were last built from; an announcement that changed neither list
    // leaves the cards (and the focus in them) alone.
    std::optional<QList<TestPackageModel>> m_shownPackages;
    QList<DoctorModel> m_shownDoctors;
    QScrollArea *m_scroll = nullptr;
    ElidedLabel *m_greetingName = nullptr;
    QWidget *m_vitalsRow = nullptr;
    QWidget *m_bloodGroupCard = nullptr;
    QLabel *m_bloodGroupValue = nullptr;
    QWidget *m_nearbySection = nullptr;
    ElidedLabel *m_nearbyTitle = nullptr;
    ElidedLabel *m_nearbyLine = nullptr;
    QWidget *m_nearbyCard = nullptr;
    QWidget *m_panelRow = nullptr;
    QHBoxLayout *m_panelLayout = nullptr;
    StateView *m_panelState = nullptr;
    QWidget *m_stripContent = nullptr;
    QHBoxLayout *m_stripLayout = nullptr;
    StateView *m_doctorState = nullptr;
};
