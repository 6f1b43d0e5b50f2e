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

    NamedEntryForm(CatalogDeskProvider &desk, Kind kind, std::optional<qint64> id, const QString &name, const QString &guide,
                   QWidget *page, QWidget *parent = nullptr);

    static ModalOverlay *openMaster(QWidget *page, CatalogDeskProvider &desk, const DepartmentModel *master);
    static ModalOverlay *openSampleType(QWidget *page, CatalogDeskProvider &desk, const SampleTypeModel *type);

protected:
    void primaryAction() override;

private:
    CatalogDeskProvider &m_desk;
    Kind m_kind;
    std::optional<qint64> m_id;
    QLineEdit *m_name;
    QPlainTextEdit *m_guide = nullptr;
};
