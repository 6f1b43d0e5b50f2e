#pragma once
#include <QCoroTask>
#include <QWidget>

class AuthProvider;
class BookingProvider;
class CustomButton;
class QLabel;
class QLineEdit;

// Where a sample is picked up, where it goes, who carries it, and the steps every sample
// passes through from collection to the released report. The client holds no live
// readings for a sample, so the steps are shown as the standard process, not as the
// sample's own progress.
class SampleTrackingScreen : public QWidget {
    Q_OBJECT
public:
    SampleTrackingScreen(AuthProvider &auth, BookingProvider &booking, QWidget *parent = nullptr);

    static constexpr int lookupDelayMs = 400;
    static QString initialBarcode() { return QStringLiteral("BC-884920"); }

    QString activeBarcode() const { return m_activeBarcode; }
    // Shows the process for `barcode` at once, as a list that knows the sample opens it.
    void showBarcode(const QString &barcode);
    bool isSearching() const { return m_searching; }
    // Shows the process for the barcode typed (without surrounding blanks); nothing for a
    // blank field.
    QCoro::Task<void> searchBarcode();
    QString pickupLocation() const;
    QString courierName() const;

private:
    QWidget *buildTimeline();
    void refresh();

    AuthProvider &m_auth;
    BookingProvider &m_booking;
    QString m_activeBarcode = initialBarcode();
    bool m_searching = false;

    QLineEdit *m_barcode = nullptr;
    CustomButton *m_track = nullptr;
    QLabel *m_pickup = nullptr;
    QLabel *m_destination = nullptr;
    QLabel *m_courier = nullptr;
    QLabel *m_heading = nullptr;
};
