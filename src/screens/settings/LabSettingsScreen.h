#pragma once
#include "models/LabSettingsForm.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <array>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QTabBar;
class QVBoxLayout;
class SettingsImageBox;
class SettingsProvider;
class StateView;
class WhatsAppSessionProvider;
class WhatsAppSettingsTab;

// The laboratory's own settings: profile and branding, report letterhead and stamps, tax
// and discount, message templates, and the messaging session. The form is filled from the
// loaded settings (first load, and every refresh, which drops unsaved edits) and saved
// whole, after every tab's checks have passed.
class LabSettingsScreen : public QWidget {
    Q_OBJECT
public:
    LabSettingsScreen(SettingsProvider &settings, WhatsAppSessionProvider &session, QWidget *parent = nullptr);
    ~LabSettingsScreen() override;

    const LabSettingsForm &form() const { return m_form; }
    int currentTab() const;
    void setCurrentTab(int tab);
    // Loads the settings again and fills the form with them.
    QCoro::Task<void> reload();
    QCoro::Task<void> save();
    // A picture picked for one of the six boxes (from the picker, or a test); false with a
    // message when it cannot be sent.
    bool pickPicture(LabSettingsForm::Picture picture, const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct FieldSpec {
        LabSettingsForm::Field field;
        QString label;
        QString hint;
        int lines = 1;
    };
    QWidget *buildHeader();
    QWidget *buildTab(int tab);
    // The tab's section, built on first use.
    QWidget *section(int tab);
    void followInTabOrder(int tab);
    QWidget *fieldWidget(QWidget *parent, const FieldSpec &spec);
    SettingsImageBox *imageBox(QWidget *parent, LabSettingsForm::Picture picture, const QString &title, const QString &hint,
                               const QString &icon);
    QLabel *note(QWidget *parent, const QString &text, const char *kind = "note");
    void fillForm();
    void refresh();
    void refreshPictures();
    void showProblems();
    void showProblem(LabSettingsForm::Field field);
    void arrange();
    void showCurrentTab();

    SettingsProvider &m_settings;
    WhatsAppSessionProvider &m_session;
    LabSettingsForm m_form;
    bool m_populated = false;
    bool m_firstShown = false;
    bool m_checked = false; // problems show under the fields once a save was tried
    StateView *m_state = nullptr;
    QTabBar *m_tabs = nullptr;
    QWidget *m_pages = nullptr;
    QVBoxLayout *m_sectionColumn = nullptr;
    QList<QWidget *> m_sections; // one a tab, in the tabs' order; null until first opened
    WhatsAppSettingsTab *m_whatsApp = nullptr;
    QPushButton *m_saveButton = nullptr;
    QFrame *m_footer = nullptr;
    std::array<QWidget *, LabSettingsForm::fieldCount> m_editors{};
    std::array<QLabel *, LabSettingsForm::fieldCount> m_errors{};
    std::array<SettingsImageBox *, LabSettingsForm::pictureCount> m_boxes{};
    // Per tab, the widgets that pair up two to a row when the tab is wide enough.
    struct Flow {
        QGridLayout *grid;
        QList<QPair<QWidget *, bool>> items; // widget, spans the whole row
    };
    void placeFlow(Flow &flow, int columns);
    QList<Flow> m_flows;
    int m_columns = 0;
};
