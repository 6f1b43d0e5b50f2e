#pragma once
#include "models/MasterDraft.h"
#include "models/SampleTypeDraft.h"
#include "screens/catalogue/CatalogueForm.h"

class CatalogDeskProvider;
class ModalOverlay;
class QLineEdit;
class QPlainTextEdit;

// The add and rename forms of a test master (a name) and of a sample type (a name and its
// container guide): one form, the second field only for sample types.
class NamedEntryForm : public CatalogueForm {
    Q_OBJECT
public:
    enum class Kind { Master, SampleType };

    // `id`: the entry renamed; none for a new one.
    NamedEntryForm(CatalogDeskProvider &desk, Kind kind, std::optional<RecordId> id, const QString &name, const QString &guide,
                   QWidget *page, QWidget *parent = nullptr);

    // An entry the server listed without an id opens no form: the page says why.
    static ModalOverlay *openMaster(QWidget *page, CatalogDeskProvider &desk, const DepartmentModel *master);
    static ModalOverlay *openSampleType(QWidget *page, CatalogDeskProvider &desk, const SampleTypeModel *type);

protected:
    void primaryAction() override;

private:
    CatalogDeskProvider &m_desk;
    Kind m_kind;
    std::optional<RecordId> m_id;
    QLineEdit *m_name;
    QPlainTextEdit *m_guide = nullptr;
};
