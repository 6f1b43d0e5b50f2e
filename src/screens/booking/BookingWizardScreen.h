#pragma once
#include "models/Money.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class BillingStep;
class BookingProvider;
class BookingWizardState;
class CustomButton;
class DashboardProvider;
class CatalogueProvider;
class DoctorsProvider;
class PatientStep;
class PatientsProvider;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class TestSelectionStep;

// The three-step booking of tests for a patient: patient and doctor, tests, billing. The
// wizard keeps the booking to itself until the user confirms; then it hands it to the
// booking state, sends it, and on success puts the success page in its place.
class BookingWizardScreen : public QWidget {
    Q_OBJECT
public:
    struct Sources {
        CatalogueProvider &catalogue;
        DoctorsProvider &doctors;
        PatientsProvider &patients;
        BookingProvider &booking;
        DashboardProvider &dashboard;
    };
    // `ownPage`: opened over the frame, with its own app bar (back, title, drawer).
    explicit BookingWizardScreen(Sources sources, bool ownPage = false, QWidget *parent = nullptr);
    ~BookingWizardScreen() override;

    int currentStep() const { return m_step; }
    BookingWizardState &state() const { return *m_state; }
    PatientStep *patientStep() const { return m_patientStep; }
    // Made when it is first shown or asked for.
    TestSelectionStep *testStep();
    BillingStep *billingStep();

    // An indicator's tap: a later step (or this one) only after this one's check passes.
    void goToStep(int step);
    // The main button: check this step, then move on or confirm.
    void next();
    void previous();
    // Checks a step; shows its message and answers false when it fails.
    bool validateStep(int step);
    // Hands the booking over and sends it; true when the success page took the wizard's place.
    QCoro::Task<bool> confirm();
    void openDrawer();

    static QString collectionTime() { return QStringLiteral("09:30 AM"); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildAppBar();
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildBottomBar(QWidget *parent);
    // A step made late goes before the bottom bar in the Tab order.
    void keepBottomBarAfter(QWidget *step);
    void refresh();
    void setStep(int step);
    // The amount paid becomes the net payable amount while the desk has typed none and the
    // net is known.
    void followNet();
    // The catalogue reload the page waits for after it first shows has ended.
    void catalogueSettled();

    CatalogueProvider &m_catalogue;
    DoctorsProvider &m_doctors;
    PatientsProvider &m_patients;
    BookingProvider &m_booking;
    DashboardProvider &m_dashboard;
    bool m_ownPage = false;
    BookingWizardState *m_state = nullptr;
    int m_step = 0;
    bool m_submitting = false;
    bool m_started = false;
    bool m_askingToConfirm = false;
    Money m_lastNet = Money::ofPaise(0);
    // When the main button last turned into "Confirm".
    QElapsedTimer m_confirmShown;
    bool m_mainConfirms = false;
    QMetaObject::Connection m_catalogueWait;

    // The step the indicators show; they are drawn again only when it changes.
    int m_indicatedStep = -1;
    QList<QPushButton *> m_indicators;
    QList<QWidget *> m_dividers;
    QScrollArea *m_scroll = nullptr;
    QStackedWidget *m_steps = nullptr;
    PatientStep *m_patientStep = nullptr;
    TestSelectionStep *m_testStep = nullptr;
    BillingStep *m_billingStep = nullptr;
    CustomButton *m_prev = nullptr;
    CustomButton *m_main = nullptr;
};
