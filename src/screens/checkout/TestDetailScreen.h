#pragma once
#include "models/TestModel.h"

#include <QWidget>

class BookingProvider;
class CatalogueProvider;
class QPushButton;

// One test of the catalogue: its price, the charges shown beside it, what the patient
// should know, its age- and gender-wise ranges, and "Continue", which adds it to the order
// (never removes it) and opens the review.
class TestDetailScreen : public QWidget {
    Q_OBJECT
public:
    TestDetailScreen(CatalogueProvider &catalogue, BookingProvider &booking, TestModel test, QWidget *parent = nullptr);

    const TestModel &test() const { return m_test; }
    void continueToReview();

private:
    QWidget *buildHeaderCard();
    QWidget *buildBilling();
    QWidget *buildInformation();

    CatalogueProvider &m_catalogue;
    BookingProvider &m_booking;
    TestModel m_test;
};
