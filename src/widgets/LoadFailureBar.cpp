/*
 * Lays out an error icon, a wrapping message and a button in one row. The bar neither reloads nor
 * hides itself: a click is only passed on as the retry() signal, and its owner decides what
 * follows.
 */
#include "widgets/LoadFailureBar.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

LoadFailureBar::LoadFailureBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("loadFailureBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 10, 8);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("error"), AppTheme::danger, 20, this), 0, Qt::AlignTop);
    m_text = new WrapLabel(this);
    m_text->setObjectName(QStringLiteral("loadFailureText"));
    m_text->setWordWrap(true);
    // Plain text shows any markup in a message literally instead of rendering it.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    AppStyle::setTextRole(m_text, AppTheme::TextRole::danger);
    row->addWidget(m_text, 1);
    m_retry = new QPushButton(tr("Retry"), this);
    m_retry->setObjectName(QStringLiteral("loadFailureRetry"));
    m_retry->setAccessibleName(m_retry->text());
    AppStyle::setStyleProperty(m_retry, "variant", QStringLiteral("outline"));
    row->addWidget(m_retry, 0, Qt::AlignVCenter);
    connect(m_retry, &QPushButton::clicked, this, &LoadFailureBar::retry);
}

void LoadFailureBar::setText(const QString &text)
{
    m_text->setText(text);
    // The frame's accessible name follows the message, so set the text through here and not on the
    // label.
    setAccessibleName(text);
}

QString LoadFailureBar::text() const { return m_text->text(); }
