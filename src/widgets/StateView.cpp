/*
 * Shows one of four faces, loading, empty, failed or content, as pages of a stack. setState()
 * stores what it is given, works out the face, fills or hides the bar above the content, settles
 * the error words and ends in showFace(); some setters call it again with the stored values so
 * that their change shows at once. The loading face, the failed face and the bar are made when
 * first needed. Until then the size hints add the room the two faces would take, measured on
 * throwaway copies, so that the view doesn't grow when one of them appears.
 */
#include "widgets/StateView.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/TabStops.h"
#include "widgets/WrapLabel.h"

#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

// Plain text, so that an error message with "<" or "&" in it is shown as it stands and not read as
// markup.
QLabel *messageLabel(const QString &objectName, AppTheme::TextRole role, QWidget *parent)
{
    auto *label = new WrapLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(label, role, 14, QFont::Medium);
    return label;
}

// Adds just the opening stretch. The caller adds its widgets and then a closing stretch, which has
// to stay last: later inserts count back from it.
QVBoxLayout *centredColumn(QWidget *face)
{
    auto *column = new QVBoxLayout(face);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    return column;
}

// The failed face's widgets: the icon, the words and "Retry", centred.
struct FailedFace {
    // The face is the parent of the other three, so deleting it frees them too.
    QWidget *face;
    QLabel *icon;
    QLabel *text;
    CustomButton *retry;
};

// The icon has no picture and the text no words yet; shapeFailedFace() has to follow for the icon
// and sizes, and the caller sets the words. The tr() of StateView is used so that these texts are
// looked up in that class's context.
FailedFace makeFailedFace(QWidget *parent, const QString &retryWords)
{
    FailedFace made;
    made.face = new QWidget(parent);
    made.face->setObjectName(QStringLiteral("stateFailed"));
    made.face->setAccessibleName(StateView::tr("Could not load"));
    QVBoxLayout *failed = centredColumn(made.face);
    made.icon = new QLabel(made.face);
    made.icon->setAlignment(Qt::AlignCenter);
    failed->addWidget(made.icon);
    made.text = messageLabel(QStringLiteral("stateErrorText"), AppTheme::TextRole::error, made.face);
    failed->addWidget(made.text);
    made.retry = new CustomButton(retryWords, made.face);
    made.retry->setObjectName(QStringLiteral("stateRetry"));
    made.retry->setAccessibleName(retryWords);
    made.retry->setOutlined(true);
    failed->addWidget(made.retry, 0, Qt::AlignHCenter);
    failed->addStretch(1);
    return made;
}

// Margins, spacing, icon and text sizes of a face, in full or in small.
void shapeFace(QWidget *face, bool compact)
{
    // The full sizes repeat those of centredColumn(), so a face gets them back when compact is
    // turned off. The cast below holds for faces made with that function, whose layout is a
    // QVBoxLayout.
    const int margin = compact ? 6 : 24;
    face->layout()->setContentsMargins(margin, margin, margin, margin);
    static_cast<QVBoxLayout *>(face->layout())->setSpacing(compact ? 6 : 12);
}

void shapeFailedFace(const FailedFace &made, bool compact, qreal dpr)
{
    shapeFace(made.face, compact);
    made.icon->setPixmap(Icons::pixmap(QStringLiteral("error"), AppTheme::error, compact ? 24 : 40, dpr));
    AppStyle::setTextRole(made.text, AppTheme::TextRole::error, compact ? 13 : 14, QFont::Medium);
    made.retry->setButtonWidth(compact ? 112 : 160);
    made.retry->setButtonHeight(compact ? 34 : 44);
}

// The room (size hint, least size) a face of `view` takes while it says nothing, as it does
// until it shows: worked out from a face made aside (`makeShaped`, in the view's font, then
// shaped), once for each size and font in `kept`.
template <typename MakeShaped>
std::pair<QSize, QSize> faceRoom(QHash<QString, std::pair<QSize, QSize>> &kept, const StateView *view, bool compact,
                                 MakeShaped makeShaped)
{
    // Starts with "1" for compact or "0" for full, then the font, so two views with the same font
    // and size share one measurement. The key doesn't name the face, which is why each kind of
    // face needs a map of its own.
    const QString key = QString::number(compact) + view->font().key();
    const auto found = kept.constFind(key);
    if (found != kept.cend())
        return *found;
    QWidget *aside = makeShaped();
    // Styled as the view's own face would be.
    aside->ensurePolished();
    const std::pair<QSize, QSize> room{aside->sizeHint(), aside->minimumSizeHint()};
    // The face was made without a parent, so nobody else would free it; its children go with it.
    delete aside;
    kept.insert(key, room);
    return room;
}

// The room the failed face of `view` takes, by faceRoom.
std::pair<QSize, QSize> failedFaceRoom(const StateView *view, bool compact)
{
    static QHash<QString, std::pair<QSize, QSize>> kept;
    return faceRoom(kept, view, compact, [view, compact] {
        const FailedFace aside = makeFailedFace(nullptr, StateView::tr("Retry"));
        // Set before the sizes are asked for, because the children take their font from the face.
        aside.face->setFont(view->font());
        shapeFailedFace(aside, compact, view->devicePixelRatioF());
        return aside.face;
    });
}

// The loading face's widgets: the spinner, centred.
struct LoadingFace {
    QWidget *face;
    BusySpinner *spinner;
};

LoadingFace makeLoadingFace(QWidget *parent)
{
    LoadingFace made;
    made.face = new QWidget(parent);
    made.face->setObjectName(QStringLiteral("stateLoading"));
    made.face->setAccessibleName(StateView::tr("Loading"));
    QVBoxLayout *loading = centredColumn(made.face);
    // 32 is also the full diameter in shapeLoadingFace(), which sets the one that fits the view's
    // size.
    made.spinner = new BusySpinner(32, 3, AppTheme::primary, made.face);
    loading->addWidget(made.spinner, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    return made;
}

void shapeLoadingFace(const LoadingFace &made, bool compact)
{
    shapeFace(made.face, compact);
    made.spinner->setDiameter(compact ? 20 : 32);
}

// The room the loading face of `view` takes, by faceRoom, until the view makes its own.
std::pair<QSize, QSize> loadingFaceRoom(const StateView *view, bool compact)
{
    static QHash<QString, std::pair<QSize, QSize>> kept;
    return faceRoom(kept, view, compact, [view, compact] {
        const LoadingFace aside = makeLoadingFace(nullptr);
        aside.face->setFont(view->font());
        shapeLoadingFace(aside, compact);
        return aside.face;
    });
}

} // namespace

// The empty face is the parent of its text and icon, so it has to be declared before them: members
// are initialised in the order of declaration, whatever the order written here.
StateView::StateView(QWidget *content, QWidget *parent)
    : QStackedWidget(parent), m_contentSlot(new QWidget(this)), m_emptyFace(new QWidget(this)),
      m_emptyText(messageLabel(QStringLiteral("stateEmptyText"), AppTheme::TextRole::caption, m_emptyFace)),
      m_emptyIcon(new QLabel(m_emptyFace)), m_retryWords(tr("Retry"))
{
    setObjectName(QStringLiteral("stateView"));

    m_emptyFace->setObjectName(QStringLiteral("stateEmpty"));
    QVBoxLayout *empty = centredColumn(m_emptyFace);
    m_emptyIcon->setPixmap(Icons::pixmap(QStringLiteral("inbox"), AppTheme::hint, 40, devicePixelRatioF()));
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyIcon);
    empty->addWidget(m_emptyText);
    empty->addStretch(1);
    setEmptyText(tr("Nothing here yet."));

    m_contentSlot->setObjectName(QStringLiteral("stateContent"));
    auto *slot = new QVBoxLayout(m_contentSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    slot->setSpacing(10);
    m_keptFailureText = [](const QString &error) { return tr("Could not refresh the list: %1").arg(error); };

    // The first page added becomes the current one, so the empty face is in front until showFace()
    // runs. Later faces are inserted around these two, which gives loading, empty, failed, content
    // in whatever order they are made.
    addWidget(m_emptyFace);
    addWidget(m_contentSlot);
    setContent(content);
    // Nothing is known yet: the spinner's face, made when the view shows still without a
    // state (most views are given their value before they show, and never show it).
    m_face = faceFor(LoadStatus::idle, false, false);
    // showFace() clears this, so a setState() before the first show leaves showEvent() nothing to
    // make up for.
    m_faceOwed = true;
}

QWidget *StateView::ensureLoadingFace()
{
    if (m_loadingFace)
        return m_loadingFace;
    const LoadingFace made = makeLoadingFace(this);
    m_loadingFace = made.face;
    m_spinner = made.spinner;
    insertWidget(0, m_loadingFace);
    // setCompact() may have run before this face existed, so it is shaped on being made.
    shapeLoadingFace(made, m_compact);
    return m_loadingFace;
}

// The owed face is put in front before the base class handles the event, so the view doesn't first
// appear with the empty face.
void StateView::showEvent(QShowEvent *event)
{
    if (m_faceOwed)
        showFace(m_face);
    QStackedWidget::showEvent(event);
}

QWidget *StateView::ensureFailedFace()
{
    if (m_failedFace)
        return m_failedFace;
    const FailedFace made = makeFailedFace(this, m_retryWords);
    m_failedFace = made.face;
    m_failedIcon = made.icon;
    m_errorText = made.text;
    m_retry = made.retry;
    // The words are held in m_errorWords and not just in the label, because setState() works them
    // out before this face exists.
    m_failedFace->setAccessibleDescription(m_errorWords);
    m_errorText->setText(m_errorWords);
    connect(m_retry, &CustomButton::clicked, this, &StateView::retry);
    // Goes just before the content page. The page in front stays in front; showFace() does the
    // switching.
    insertWidget(indexOf(m_contentSlot), m_failedFace);
    // Comes after the four members are set, since applyCompact() reads them.
    applyCompact();
    // Made late, it would join the end of the window's Tab order: it goes back to where the
    // view stands, before the bar's own "Retry".
    if (QWidget *before = lastTabStopBefore(this))
        QWidget::setTabOrder(before, m_retry);
    // Completes the chain for the case where the bar was made first: the widget before the view,
    // this button, then the bar's.
    if (m_failureBar)
        QWidget::setTabOrder(m_retry, m_failureBar->retryButton());
    return m_failedFace;
}

// The stack counts just the pages it has, so the room of a face not yet made is added here. If the
// pages ask for 200 by 100 and the failed face would take 240 by 80, the answer is 240 by 100.
// Once a face exists, the stack counts it itself.
QSize StateView::sizeHint() const
{
    QSize hint = QStackedWidget::sizeHint();
    if (!m_loadingFace)
        hint = hint.expandedTo(loadingFaceRoom(this, m_compact).first);
    return m_failedFace ? hint : hint.expandedTo(failedFaceRoom(this, m_compact).first);
}

// Same reckoning with the least size, the second of the pair.
QSize StateView::minimumSizeHint() const
{
    QSize hint = QStackedWidget::minimumSizeHint();
    if (!m_loadingFace)
        hint = hint.expandedTo(loadingFaceRoom(this, m_compact).second);
    return m_failedFace ? hint : hint.expandedTo(failedFaceRoom(this, m_compact).second);
}

// Shapes the faces that exist; the others are shaped when they are made.
void StateView::applyCompact()
{
    shapeFace(m_emptyFace, m_compact);
    if (m_loadingFace)
        shapeLoadingFace({m_loadingFace, m_spinner}, m_compact);
    m_emptyIcon->setPixmap(Icons::pixmap(QStringLiteral("inbox"), AppTheme::hint, m_compact ? 24 : 40, devicePixelRatioF()));
    AppStyle::setTextRole(m_emptyText, AppTheme::TextRole::caption, m_compact ? 13 : 14, QFont::Medium);
    // The braces fill FailedFace by position: face, icon, text, retry. Reordering its members
    // would mix up the two labels without an error.
    if (m_failedFace)
        shapeFailedFace({m_failedFace, m_failedIcon, m_errorText, m_retry}, m_compact, devicePixelRatioF());
    // The size hints depend on m_compact, so the layout around the view has to ask for them again.
    updateGeometry();
}

// A value with something in it is shown whatever the status, so a list stays up while it reloads
// or after the reload failed. An empty value gives the failed face if the status is failed, else
// the empty face, also during a reload. Without a value, loaded counts as empty, and idle as still
// loading.
StateView::Face StateView::faceFor(LoadStatus status, bool hasValue, bool valueIsEmpty)
{
    if (hasValue)
        return !valueIsEmpty ? Face::content : status == LoadStatus::failed ? Face::failed : Face::empty;
    switch (status) {
    case LoadStatus::failed:
        return Face::failed;
    case LoadStatus::loaded:
        return Face::empty;
    case LoadStatus::idle:
    case LoadStatus::loading:
        break;
    }
    return Face::loading;
}

// The one case in which faceFor() hides a failure behind the content, so the bar has to tell of
// it.
bool StateView::keptOverFailure(LoadStatus status, bool hasValue, bool valueIsEmpty)
{
    return status == LoadStatus::failed && hasValue && !valueIsEmpty;
}

// The view takes the content over and deletes the one before it, though not until control is back
// in the event loop, so that a handler of the old content may call this. Null leaves the slot
// without content. New content goes to the end of the column, below the bar if there is one.
void StateView::setContent(QWidget *content)
{
    if (content == m_content)
        return;
    if (m_content) {
        m_contentSlot->layout()->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = content;
    if (content)
        m_contentSlot->layout()->addWidget(content);
}

void StateView::setEmptyText(const QString &text)
{
    m_emptyText->setText(text);
    m_emptyFace->setAccessibleName(text);
}

QString StateView::emptyText() const { return m_emptyText->text(); }

// Makes the loading face at once, even if it isn't due to show.
void StateView::setLoadingText(const QString &text)
{
    ensureLoadingFace();
    if (!m_loadingText) {
        m_loadingText = messageLabel(QStringLiteral("stateLoadingText"), AppTheme::TextRole::paragraph, m_loadingFace);
        // Under the spinner, above the closing stretch.
        auto *column = static_cast<QVBoxLayout *>(m_loadingFace->layout());
        // With stretch, spinner and stretch the count is 3, so the text goes in at 2, between the
        // spinner and the closing stretch.
        column->insertWidget(column->count() - 1, m_loadingText);
    }
    m_loadingText->setText(text);
    // Hidden when empty, so that it takes no row and no spacing; the spoken name then goes back to
    // "Loading".
    m_loadingText->setVisible(!text.isEmpty());
    m_loadingFace->setAccessibleName(text.isEmpty() ? tr("Loading") : text);
}

QString StateView::loadingText() const { return m_loadingText ? m_loadingText->text() : QString(); }

void StateView::setEmptyHint(const QString &hint)
{
    if (!m_emptyHint) {
        m_emptyHint = new WrapLabel(m_emptyFace);
        m_emptyHint->setObjectName(QStringLiteral("stateEmptyHint"));
        m_emptyHint->setWordWrap(true);
        m_emptyHint->setTextFormat(Qt::PlainText);
        m_emptyHint->setAlignment(Qt::AlignCenter);
        AppStyle::setTextRole(m_emptyHint, AppTheme::TextRole::caption, 12.5, QFont::Normal);
        auto *column = static_cast<QVBoxLayout *>(m_emptyFace->layout());
        // Placed by the position of the text and not from the end, so it stays above actions that
        // were added earlier.
        column->insertWidget(column->indexOf(m_emptyText) + 1, m_emptyHint);
    }
    m_emptyHint->setText(hint);
    m_emptyHint->setVisible(!hint.isEmpty());
    m_emptyFace->setAccessibleDescription(hint);
}

QString StateView::emptyHint() const { return m_emptyHint ? m_emptyHint->text() : QString(); }

// Each call inserts below the actions already there, so they stand in the order of the calls. The
// layout makes the widget a child of the empty face.
void StateView::addEmptyAction(QWidget *widget)
{
    auto *column = static_cast<QVBoxLayout *>(m_emptyFace->layout());
    // Above the closing stretch, so the face stays centred.
    column->insertWidget(column->count() - 1, widget, 0, Qt::AlignHCenter);
}

// Kept for a failed face that is made later; one that exists is changed at once. The bar's own
// button is not touched.
void StateView::setRetryText(const QString &text)
{
    m_retryWords = text;
    if (!m_retry)
        return;
    m_retry->setText(text);
    m_retry->setAccessibleName(text);
}

QString StateView::defaultErrorText() { return tr("Could not load. Check the connection and try again."); }

// Empty unless the failed face is the one chosen; the words of the bar are not given here.
QString StateView::errorText() const { return m_errorWords; }

// The state is played again so that a failure already on show gets the new words. An empty
// function brings back the plain message.
void StateView::setFailedText(std::function<QString(const QString &)> text)
{
    m_failedText = std::move(text);
    setState(m_status, m_hasValue, m_error, m_valueEmpty, m_listedEmpty);
}

// Takes effect at the next setState() that fills the bar. The function must not be empty, as it is
// called there without a check.
void StateView::setKeptFailureText(std::function<QString(const QString &)> text) { m_keptFailureText = std::move(text); }

void StateView::setStandInNote(const std::optional<QString> &note)
{
    m_standInNote = note;
    setState(m_status, m_hasValue, m_error, m_valueEmpty, m_listedEmpty);
}

// Asks whether the bar itself was hidden, not whether it can be seen, so the answer also holds
// while the view or its window isn't showing.
bool StateView::failureBarShown() const { return m_failureBar && !m_failureBar->isHidden(); }

// Makes the bar if there is none yet, so asking for it gives a bar, hidden until a state needs it.
LoadFailureBar *StateView::failureBar() const { return const_cast<StateView *>(this)->ensureFailureBar(); }

LoadFailureBar *StateView::ensureFailureBar()
{
    if (m_failureBar)
        return m_failureBar;
    // Made the first time a reload fails (most lists never show it), where it would stand
    // had it been made with the view: above the content, and before it for Tab and for a
    // screen reader's walk, its Retry next after the failed face's.
    m_failureBar = new LoadFailureBar(m_contentSlot);
    m_failureBar->hide();
    connect(m_failureBar, &LoadFailureBar::retry, this, &StateView::retry);
    static_cast<QVBoxLayout *>(m_contentSlot->layout())->insertWidget(0, m_failureBar);
    if (m_content)
        m_failureBar->stackUnder(m_content);
    // The failed face's button comes first if it exists; if it is made later, ensureFailedFace()
    // puts it in front of this one.
    if (m_retry)
        QWidget::setTabOrder(m_retry, m_failureBar->retryButton());
    else if (QWidget *before = lastTabStopBefore(this))
        QWidget::setTabOrder(before, m_failureBar->retryButton());
    return m_failureBar;
}

// For example, failed with a filled value and the error "timeout" gives the content face with
// "Could not refresh the list: timeout" in the bar, and errorText() stays empty. The same call
// without a value gives the failed face with "timeout" on it and hides the bar.
void StateView::setState(LoadStatus status, bool hasValue, const std::optional<QString> &error, bool valueIsEmpty,
                         std::optional<bool> listedEmpty)
{
    m_status = status;
    m_hasValue = hasValue;
    m_error = error;
    m_valueEmpty = valueIsEmpty;
    m_listedEmpty = listedEmpty;
    const QString message = error && !error->isEmpty() ? *error : defaultErrorText();
    Face face = faceFor(status, hasValue, valueIsEmpty);
    // What is listed of a value: a search that hides it all leaves the empty face.
    if (face == Face::content && listedEmpty.value_or(valueIsEmpty))
        face = Face::empty;
    // Comes after the search test, so it covers both reasons for the empty face, an empty value
    // and a search that hides everything.
    if (face == Face::empty && m_emptyShowsContent)
        face = Face::content;
    if (m_standInNote) {
        // The stand-ins show, and say what they are; while a retry runs too.
        face = listedEmpty.value_or(false) ? Face::empty : Face::content;
        ensureFailureBar()->setText(error ? *m_standInNote + QLatin1Char('\n') + *error : *m_standInNote);
        m_failureBar->show();
    } else if (keptOverFailure(status, hasValue, valueIsEmpty)) {
        ensureFailureBar()->setText(m_keptFailureText(message));
        m_failureBar->show();
    } else if (m_failureBar) {
        m_failureBar->hide();
    }
    // Settled before the failed face is made, because ensureFailedFace() copies these words into
    // its label.
    m_errorWords = face != Face::failed ? QString() : m_failedText ? m_failedText(message) : message;
    if (face == Face::failed)
        ensureFailedFace();
    // Runs for the other faces too: the words are empty then, so the hidden failed face doesn't
    // keep an old error.
    if (m_failedFace) {
        m_errorText->setText(m_errorWords);
        m_failedFace->setAccessibleDescription(m_errorWords);
    }
    showFace(face);
}

// The one place that changes the page in front. It makes the loading or failed face if it is
// missing and marks the debt to showEvent() as paid.
void StateView::showFace(Face face)
{
    m_face = face;
    m_faceOwed = false;
    switch (face) {
    case Face::loading:
        setCurrentWidget(ensureLoadingFace());
        break;
    case Face::empty:
        setCurrentWidget(m_emptyFace);
        break;
    case Face::failed:
        setCurrentWidget(ensureFailedFace());
        break;
    case Face::content:
        setCurrentWidget(m_contentSlot);
        break;
    }
}

// Applies just where the empty face would have shown; loading and failed keep their own faces. The
// stored state is played again so that the switch is seen at once.
void StateView::setEmptyShowsContent(bool bare)
{
    m_emptyShowsContent = bare;
    setState(m_status, m_hasValue, m_error, m_valueEmpty, m_listedEmpty);
}

// Changes sizes and not the choice of face, so the state needn't be played again.
void StateView::setCompact(bool compact)
{
    m_compact = compact;
    applyCompact();
}
