#pragma once
#include "models/TestEditorDraft.h"
#include "widgets/FormSheet.h"

#include <QCoroTask>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TestManagementState;

// The test parameter editor: the add form (a new test, first master and profile chosen,
// sample types as chips with a picker) and the edit form (the test's values and no others,
// one sample type from a dropdown; a test without a master is saved only once one is
// chosen). A save the server confirms closes the form and reloads the tests;
// a refused save keeps the form open with every value and the server's words in its red
// box; a save whose answer was lost keeps the values and says it may have been made.
class TestEditorForm : public FormSheet {
    Q_OBJECT
public:
    TestEditorForm(TestManagementState &state, TestEditorDraft draft, QWidget *parent = nullptr);

    // Opens the add form, or the edit form of `test`, over the window of `context`. A test
    // without a usable id opens no form: the window's bar says why, and null is answered.
    static ModalOverlay *openAdd(QWidget *context, TestManagementState &state);
    static ModalOverlay *openEdit(QWidget *context, TestManagementState &state, const TestModel &test);

    const TestEditorDraft &draft() const { return m_draft; }
    // Sets the sample types as the picker's "Done" would.
    void pickSampleTypes(const QList<RecordId> &ids);
    QCoro::Task<void> save();

    // Why the edit of a test without a master cannot be saved while no master is listed.
    static inline const QString kNoMasterListed =
        QStringLiteral("This test has no test master, and no test master is listed to choose from. Reload the test "
                       "masters, then choose its Test Master before saving.");

protected:
    void primaryAction() override;

private:
    QLineEdit *textField(QBoxLayout *column, const QString &label, const QString &hint, QString TestEditorDraft::*value);
    QList<SampleTypeModel> offeredSampleTypes() const;
    // A test master the dropdown offers can be chosen: one the server gave an id.
    bool mastersOffered() const;
    // The draft's note on the stored sample types it cannot send, for the notice box.
    std::optional<QString> unreadNotice() const;
    void refreshSampleTypes();
    void refreshRulesBadge();
    QCoro::Task<void> openPicker();
    QCoro::Task<void> openRanges();

    TestManagementState &m_state;
    TestEditorDraft m_draft;
    QPointer<QWidget> m_context;
    QWidget *m_chips = nullptr;
    QHBoxLayout *m_chipRow = nullptr;
    QLineEdit *m_normalRange = nullptr;
    QLabel *m_rulesBadge = nullptr;
};
