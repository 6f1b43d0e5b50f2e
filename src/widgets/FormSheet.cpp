#include "widgets/FormSheet.h"

#include "config/AppTheme.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

void colourLabel(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(color)));
}

} // namespace

FormSheet::FormSheet(QWidget *parent) : QWidget(parent) {}

BottomSheet *FormSheet::openInSheet(QWidget *context, FormSheet *form)
{
    BottomSheet *holder = BottomSheet::open(context, form);
    form->attach(holder);
    return holder;
}

ModalOverlay *FormSheet::openInDialog(QWidget *context, FormSheet *form, StandardDialog::Options options)
{
    options.body = form;
    QPointer<FormSheet> guard(form);
    if (!options.onPrimaryAction) {
        options.onPrimaryAction = [guard] {
            if (guard)
                guard->primaryAction();
        };
    }
    ModalOverlay *holder = StandardDialog::open(context, std::move(options));
    if (auto *dialog = qobject_cast<StandardDialog *>(holder->content()))
        connect(form, &FormSheet::busyChanged, dialog, &StandardDialog::setPrimaryLoading);
    form->attach(holder);
    return holder;
}

void FormSheet::attach(ModalOverlay *holder)
{
    connect(holder, &ModalOverlay::finished, this, [this](std::optional<QVariant> result) {
        m_closed = true;
        Q_EMIT finished(std::move(result));
    });
}

bool FormSheet::isClosed() const
{
    if (m_closed)
        return true;
    const ModalOverlay *holder = ModalOverlay::enclosing(this);
    return holder && holder->isFinished();
}

void FormSheet::closeSheet()
{
    if (m_closed)
        return;
    if (ModalOverlay *holder = ModalOverlay::enclosing(this); holder && !holder->isFinished()) {
        holder->dismiss(); // reports back through finished
        m_closed = true;
        return;
    }
    m_closed = true;
    Q_EMIT finished(std::nullopt);
    Q_EMIT closeRequested();
}

void FormSheet::accept(const QVariant &value)
{
    if (m_closed)
        return;
    if (ModalOverlay *holder = ModalOverlay::enclosing(this); holder && !holder->isFinished()) {
        holder->done(value);
        m_closed = true;
        return;
    }
    m_closed = true;
    Q_EMIT finished(value);
    Q_EMIT closeRequested();
}

QString FormSheet::inputStyle()
{
    return QStringLiteral("QLineEdit { background-color: #FFFFFF; color: %1; border: 1px solid %2; border-radius: 16px;"
                          " padding: 10px 12px; font-size: 14px; }"
                          "QLineEdit:focus { border: 2px solid %3; padding: 9px 11px; }")
        .arg(AppTheme::css(AppTheme::ink), AppTheme::css(AppTheme::inputBorder), AppTheme::css(AppTheme::primary));
}

QLabel *FormSheet::fieldLabel(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setProperty("textRole", QStringLiteral("fieldLabel"));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 13px; font-weight: 600;").arg(AppTheme::css(AppTheme::ink)));
    label->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return label;
}

QWidget *FormSheet::buildMessageBox(const QString &objectName, const QString &icon, const QColor &ground,
                                    const QColor &ink, QLabel **text)
{
    auto *box = new QFrame(this);
    box->setObjectName(objectName);
    box->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: %2; border-radius: 12px; }").arg(objectName, AppTheme::css(ground)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *iconLabel = new QLabel(box);
    iconLabel->setFixedSize(20, 20);
    iconLabel->setPixmap(Icons::pixmap(icon, ink, 20, devicePixelRatioF()));
    row->addWidget(iconLabel, 0, Qt::AlignTop);
    *text = new QLabel(box);
    (*text)->setWordWrap(true);
    (*text)->setTextFormat(Qt::PlainText);
    (*text)->setFont(AppTheme::font(13, QFont::Medium));
    colourLabel(*text, ink);
    row->addWidget(*text, 1);
    return box;
}

QWidget *FormSheet::errorBox()
{
    if (!m_errorBox) {
        m_errorBox = buildMessageBox(QStringLiteral("errorBox"), QStringLiteral("error"), AppTheme::errorSoft, AppTheme::error,
                                     &m_errorText);
        m_errorText->setObjectName(QStringLiteral("errorText"));
        setError(m_error);
    }
    return m_errorBox;
}

QWidget *FormSheet::noticeBox()
{
    if (!m_noticeBox) {
        m_noticeBox = buildMessageBox(QStringLiteral("noticeBox"), QStringLiteral("check_circle"), AppTheme::successSoft,
                                      AppTheme::success, &m_noticeText);
        m_noticeText->setObjectName(QStringLiteral("noticeText"));
        setNotice(m_notice);
    }
    return m_noticeBox;
}

void FormSheet::setError(std::optional<QString> text)
{
    m_error = std::move(text);
    if (m_errorBox) {
        m_errorText->setText(m_error.value_or(QString()));
        m_errorBox->setVisible(m_error.has_value());
    }
}

void FormSheet::setNotice(std::optional<QString> text)
{
    m_notice = std::move(text);
    if (m_noticeBox) {
        m_noticeText->setText(m_notice.value_or(QString()));
        m_noticeBox->setVisible(m_notice.has_value());
    }
}

void FormSheet::addBusyButton(CustomButton *button)
{
    m_busyButtons.append(button);
    button->setLoading(m_busy);
}

void FormSheet::addBusyControl(QWidget *control)
{
    m_busyControls.append(control);
    control->setEnabled(!m_busy);
}

void FormSheet::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    for (const QPointer<CustomButton> &button : std::as_const(m_busyButtons))
        if (button)
            button->setLoading(busy);
    for (const QPointer<QWidget> &control : std::as_const(m_busyControls))
        if (control)
            control->setEnabled(!busy);
    Q_EMIT busyChanged(busy);
}

void FormSheet::primaryAction()
{
    for (const QPointer<CustomButton> &button : std::as_const(m_busyButtons)) {
        if (button) {
            button->click();
            return;
        }
    }
}
