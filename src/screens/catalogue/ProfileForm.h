#pragma once
#include "models/ProfileDraft.h"
#include "screens/catalogue/CatalogueForm.h"

class CatalogDeskProvider;
class ModalOverlay;
class QComboBox;
class QLineEdit;

// Adds a test profile, or changes one's name, prices and test master (its tests go back
// unchanged; their order has a dialog of its own).
class ProfileForm : public CatalogueForm {
    Q_OBJECT
public:
    ProfileForm(CatalogDeskProvider &desk, ProfileDraft draft, QWidget *page, QWidget *parent = nullptr);

    static ModalOverlay *openAdd(QWidget *page, CatalogDeskProvider &desk);
    static ModalOverlay *openEdit(QWidget *page, CatalogDeskProvider &desk, const TestPackageModel &profile);

    ProfileDraft draft() const;

protected:
    void primaryAction() override;

private:
    CatalogDeskProvider &m_desk;
    ProfileDraft m_start;
    QLineEdit *m_name;
    QLineEdit *m_price;
    QLineEdit *m_offer;
    QComboBox *m_master;
};
