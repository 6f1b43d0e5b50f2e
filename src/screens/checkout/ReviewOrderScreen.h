#pragma once
#include <QCoroTask>
#include <QList>
#include <QWidget>

class BookingProvider;
class CatalogueProvider;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// The order before payment: the tests chosen, who the sample is for (typed here, stored
// trimmed on "Place Order"), the collection date (today to 30 days ahead) and time, and
// whether the laboratory visits the home (which adds its fee to the total).
class ReviewOrderScreen : public QWidget {
    Q_OBJECT
public:
    ReviewOrderScreen(CatalogueProvider &catalogue, BookingProvider &booking, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *addressField() const { return m_address; }
    QLineEdit *phoneField() const { return m_phone; }
    QRadioButton *visitButton(const QString &visitType) const;
    QString totalText() const;

    void placeOrder();
    void pickDate();
    void pickTime();

private:
    void refresh();
    QWidget *buildBeneficiary();
    QWidget *buildSchedule();
    QWidget *buildVisitType();
    QCoro::Task<void> pickDateTask();
    QCoro::Task<void> pickTimeTask();

    CatalogueProvider &m_catalogue;
    BookingProvider &m_booking;
    QVBoxLayout *m_testsColumn = nullptr;
    QList<QWidget *> m_testCards;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_phone = nullptr;
    QPushButton *m_date = nullptr;
    QPushButton *m_time = nullptr;
    QList<QRadioButton *> m_visits;
    QLabel *m_total = nullptr;
    QLabel *m_fee = nullptr;
};
