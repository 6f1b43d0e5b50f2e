#pragma once
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class QLineEdit;

// Asks for the ten national digits of an Indian mobile number. Only digits can be typed,
// at most ten; a longer starting number stays whole until the user shortens it. The
// number is checked only when the send button is pressed.
class IndiaPhonePrompt : public FormSheet {
    Q_OBJECT
public:
    IndiaPhonePrompt(const QString &subtitle, const QString &initialPhone, QWidget *parent = nullptr);

    // Opens the prompt over the window of `context` and answers the ten digits, or none
    // when it was cancelled or dismissed.
    static QCoro::Task<std::optional<QString>> ask(QWidget *context, QString title, QString subtitle,
                                                   QString buttonLabel, QString initialPhone);

    QLineEdit *numberField() const { return m_number; }

protected:
    void primaryAction() override;
    bool event(QEvent *event) override;

private:
    void fitDialog();

    QLineEdit *m_number;
    QString m_lastText;
};
