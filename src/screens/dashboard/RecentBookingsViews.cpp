#include "screens/dashboard/RecentBookingsViews.h"

#include "config/AppTheme.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QColor navy(0x1E, 0x29, 0x3B);
const QColor rowBorder(0xF1, 0xF5, 0xF9);
const QColor oddRow(0xF8, 0xFA, 0xFC);
const QColor chipGround(0xF0, 0xFD, 0xFA);
const QColor chipBorder(0x99, 0xF6, 0xE4);
const QColor chipText(0x0F, 0x76, 0x6E);
const QColor numberPillGround(0xDB, 0xEA, 0xFE);
const QColor numberPillText(0x1D, 0x4E, 0xD8);
constexpr int cellPad = 6;
constexpr int headerHeight = 40;

QString text(const QVariantMap &entry, const char *key, const QString &fallback = QString())
{
    const QVariant v = entry.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : fallback;
}

QString patientDetail(const QVariantMap &entry)
{
    return QStringLiteral("(%1, %2 yrs)").arg(text(entry, "gender"), text(entry, "age"));
}

QString bookingAccessibleName(const QVariantMap &entry)
{
    return QStringLiteral("Booking %1, %2").arg(text(entry, "booking_no"), text(entry, "patient_name", QStringLiteral("Patient")));
}

// A frame (row or card) that is one tap target.
class TapFrame : public QWidget {
public:
    TapFrame(std::function<void()> onTap, QColor ground, int radius, bool border, QWidget *parent = nullptr)
        : QWidget(parent), m_onTap(std::move(onTap)), m_ground(ground), m_radius(radius), m_border(border)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (m_radius > 0) {
            p.setPen(QPen(hasFocus() ? AppTheme::primary : AppTheme::inputBorder, 1));
            p.setBrush(m_ground);
            p.drawRoundedRect(r, m_radius, m_radius);
        } else {
            p.fillRect(rect(), m_hover ? m_ground.darker(103) : m_ground);
            if (m_border) {
                p.setPen(QPen(rowBorder, 1));
                p.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
            }
            if (hasFocus()) {
                p.setPen(QPen(AppTheme::primary, 1));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
        }
    }
    void enterEvent(QEnterEvent *) override { m_hover = true; update(); }
    void leaveEvent(QEvent *) override { m_hover = false; update(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
            m_onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent *e) override { QWidget::focusInEvent(e); update(); }
    void focusOutEvent(QFocusEvent *e) override { QWidget::focusOutEvent(e); update(); }

private:
    std::function<void()> m_onTap;
    QColor m_ground;
    int m_radius;
    bool m_border;
    bool m_hover = false;
};

// Writes a status pill's word and colours; the style is only replaced when it changes, as
// each replacement polishes the label again.
void setPill(QLabel *label, const RecentBookingsViews::Pill &pill, bool capitals)
{
    label->setText(capitals ? pill.word.toUpper() : pill.word);
    const QString style = QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 4px; padding: 3px 8px; }")
                              .arg(AppTheme::css(pill.text), AppTheme::css(pill.background));
    if (label->styleSheet() != style)
        label->setStyleSheet(style);
}

QLabel *pillLabel(const QString &objectName, qreal size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(AppTheme::font(size, QFont::ExtraBold));
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

QLabel *plainLabel(const QString &objectName, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setFont(AppTheme::font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(color)));
    return label;
}

QVariantList samplesOf(const QVariantMap &entry)
{
    const QVariant samples = entry.value(QStringLiteral("samples"));
    return samples.typeId() == QMetaType::QVariantList ? samples.toList() : QVariantList();
}

QWidget *sampleChip(const QVariantMap &sample, QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("sampleChip"));
    chip->setStyleSheet(QStringLiteral("QFrame#sampleChip { background-color: %1; border: 1px solid %2; border-radius: 6px; }")
                            .arg(AppTheme::css(chipGround), AppTheme::css(chipBorder)));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    auto *icon = new QLabel(chip);
    icon->setPixmap(Icons::pixmap(QStringLiteral("barcode"), chipText, 13, chip->devicePixelRatioF()));
    icon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    row->addWidget(icon);
    const QString type = sample.value(QStringLiteral("type")).isNull() ? QStringLiteral("Sample") : sample.value(QStringLiteral("type")).toString();
    auto *label = new QLabel(type + QStringLiteral(": ") + sample.value(QStringLiteral("barcode")).toString(), chip);
    label->setObjectName(QStringLiteral("sampleChipText"));
    label->setFont(AppTheme::font(11, QFont::DemiBold));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(AppTheme::css(chipText)));
    row->addWidget(label);
    chip->setAccessibleName(label->text());
    return chip;
}

ChipFlow *chipsOf(const QVariantList &samples, QWidget *parent)
{
    auto *flow = new ChipFlow(4, 3, parent);
    flow->setObjectName(QStringLiteral("sampleChips"));
    for (const QVariant &s : samples)
        flow->addChip(sampleChip(s.toMap(), flow));
    return flow;
}

// The patient cell: the name in bold, then "(gender, age yrs)" smaller in grey, on one
// line cut with an ellipsis.
class PatientCell : public QWidget {
public:
    explicit PatientCell(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("patientCell"));
        setMinimumHeight(20);
    }
    void setTexts(const QString &name, const QString &detail)
    {
        m_name = name + QLatin1Char(' ');
        m_detail = detail;
        setAccessibleName(m_name + m_detail);
        update();
    }
    QSize sizeHint() const override { return QSize(120, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QFont bold = AppTheme::font(13, QFont::Bold);
        const QFont small = AppTheme::font(11.5, QFont::Normal);
        const QFontMetrics bm(bold), sm(small);
        int x = 0;
        const int baseline = (height() + bm.ascent() - bm.descent()) / 2;
        p.setFont(bold);
        p.setPen(AppTheme::ink);
        const QString name = bm.elidedText(m_name, Qt::ElideRight, width());
        p.drawText(x, baseline, name);
        x += bm.horizontalAdvance(name);
        if (x < width() && name == m_name) {
            p.setFont(small);
            p.setPen(AppTheme::muted);
            p.drawText(x, baseline, sm.elidedText(m_detail, Qt::ElideRight, width() - x));
        }
    }

private:
    QString m_name;
    QString m_detail;
};

} // namespace

// The table's content at a width of at least 850: the heading row and every row, placed
// by hand so that the columns keep their widths and shares.
class RecentBookingsTableBody : public QWidget {
public:
    RecentBookingsTableBody(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("recentBookingsTableBody"));
        m_header = new QWidget(this);
        m_header->setObjectName(QStringLiteral("recentBookingsHeader"));
        m_header->setAttribute(Qt::WA_StyledBackground, true);
        m_header->setStyleSheet(QStringLiteral("QWidget#recentBookingsHeader { background-color: %1; }").arg(AppTheme::css(navy)));
        const QStringList headings{QStringLiteral("#"), QStringLiteral("BOOKING #"), QStringLiteral("PATIENT"),
                                   QStringLiteral("BARCODES ALLOCATED"), QStringLiteral("AMOUNT"), QStringLiteral("PAYMENT STATUS"),
                                   QStringLiteral("REPORT STATUS"), QStringLiteral("CREATED AT")};
        for (int c = 0; c < headings.size(); ++c) {
            auto *h = new QLabel(headings[c], m_header);
            QFont f = AppTheme::font(10, QFont::ExtraBold);
            f.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
            h->setFont(f);
            h->setStyleSheet(QStringLiteral("color: #FFFFFF; background: transparent;"));
            const bool centred = c == 0 || c >= 5;
            h->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            m_headings << h;
        }
    }

    // Rows that stay are written in place; only a change in their number adds or removes
    // rows at the end.
    void setEntries(const QVariantList &entries)
    {
        while (m_rows.size() > entries.size()) {
            Row row = m_rows.takeLast();
            row.frame->hide();
            row.frame->deleteLater();
        }
        for (int i = 0; i < entries.size(); ++i) {
            if (i == m_rows.size())
                m_rows << newRow(i);
            fill(m_rows[i], entries[i].toMap());
        }
        place(width(), true);
    }

    int heightFor(int width) { return place(width, false); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place(width(), true);
    }

private:
    struct Row {
        TapFrame *frame = nullptr;
        QList<QWidget *> cells;
        QVariantList samples;
        bool hasSampleCell = false;
    };

    Row newRow(int i)
    {
        Row row;
        row.frame = new TapFrame(m_onTap, i % 2 == 0 ? QColor(Qt::white) : oddRow, 0, true, this);
        row.frame->setObjectName(QStringLiteral("recentRow_%1").arg(i));
        QWidget *f = row.frame;

        auto *position = plainLabel(QString(), 12.5, QFont::Medium, AppTheme::slate, f);
        position->setText(QString::number(i + 1));
        position->setAlignment(Qt::AlignCenter);
        row.cells << position;

        auto *number = new ElidedLabel(QString(), f);
        number->setObjectName(QStringLiteral("bookingNo"));
        number->setFont(AppTheme::font(13, QFont::Bold));
        number->setColor(AppTheme::primary);
        row.cells << number;

        row.cells << new PatientCell(f);
        row.cells << nullptr; // the barcodes, made by fill()
        row.cells << plainLabel(QStringLiteral("amountText"), 13, QFont::Bold, AppTheme::ink, f);
        row.cells << pillLabel(QStringLiteral("paymentPill"), 10, f);
        row.cells << pillLabel(QStringLiteral("reportPill"), 10, f);
        auto *time = plainLabel(QStringLiteral("timeText"), 11.5, QFont::Normal, AppTheme::muted, f);
        time->setAlignment(Qt::AlignCenter);
        row.cells << time;
        row.frame->show();
        return row;
    }

    void fill(Row &row, const QVariantMap &entry)
    {
        row.frame->setAccessibleName(bookingAccessibleName(entry));
        static_cast<ElidedLabel *>(row.cells[1])->setText(text(entry, "booking_no"));
        static_cast<PatientCell *>(row.cells[2])->setTexts(text(entry, "patient_name"), patientDetail(entry));

        // The chips are made again only when the samples themselves change.
        const QVariantList samples = samplesOf(entry);
        const bool chips = !samples.isEmpty();
        if (!row.cells[3] || chips != (qobject_cast<ChipFlow *>(row.cells[3]) != nullptr) || (chips && samples != row.samples)) {
            delete row.cells[3];
            if (chips) {
                row.cells[3] = chipsOf(samples, row.frame);
            } else {
                auto *barcode = new ElidedLabel(QString(), row.frame);
                barcode->setObjectName(QStringLiteral("barcodeText"));
                barcode->setFont(AppTheme::font(12, QFont::Normal));
                barcode->setColor(AppTheme::slate);
                row.cells[3] = barcode;
            }
            row.cells[3]->show();
        }
        row.samples = samples;
        if (!chips)
            static_cast<ElidedLabel *>(row.cells[3])->setText(text(entry, "barcode", QStringLiteral("-")));

        static_cast<QLabel *>(row.cells[4])->setText(RecentBookingsViews::tableAmountText(entry));
        setPill(static_cast<QLabel *>(row.cells[5]), RecentBookingsViews::paymentPill(text(entry, "payment_status")), false);
        setPill(static_cast<QLabel *>(row.cells[6]), RecentBookingsViews::reportPill(text(entry, "report_status")), false);
        static_cast<QLabel *>(row.cells[7])->setText(text(entry, "time", QStringLiteral("Recent")));
    }

    int place(int width, bool apply)
    {
        const QList<qreal> widths = RecentBookingsViews::columnWidths(width);
        QList<int> lefts;
        qreal x = 0;
        for (qreal w : widths) {
            lefts << int(std::round(x));
            x += w;
        }
        lefts << width;
        auto cellRect = [&](int c, int top, int h) {
            return QRect(lefts[c] + cellPad, top, std::max(0, lefts[c + 1] - lefts[c] - 2 * cellPad), h);
        };
        if (apply) {
            m_header->setGeometry(0, 0, width, headerHeight);
            for (int c = 0; c < m_headings.size(); ++c)
                m_headings[c]->setGeometry(c >= 5 ? QRect(lefts[c], 0, lefts[c + 1] - lefts[c], headerHeight)
                                                  : cellRect(c, 0, headerHeight));
        }
        int y = headerHeight;
        for (const Row &row : m_rows) {
            int inner = 20;
            for (int c = 0; c < row.cells.size(); ++c) {
                QWidget *cell = row.cells[c];
                const int w = cellRect(c, 0, 0).width();
                const int h = c == 3 ? (qobject_cast<ChipFlow *>(cell) ? static_cast<ChipFlow *>(cell)->heightFor(w) : 20)
                                     : cell->sizeHint().height();
                inner = std::max(inner, h);
            }
            const int rowHeight = inner + 16;
            if (apply) {
                row.frame->setGeometry(0, y, width, rowHeight);
                for (int c = 0; c < row.cells.size(); ++c) {
                    QWidget *cell = row.cells[c];
                    const QRect slot = cellRect(c, 8, inner);
                    if (c == 5 || c == 6) {
                        // Pills keep their own size, centred in the column.
                        const QSize s = cell->sizeHint().boundedTo(slot.size());
                        cell->setGeometry(QRect(QPoint(slot.center().x() - s.width() / 2, slot.center().y() - s.height() / 2), s));
                    } else if (c == 3) {
                        const int h = qobject_cast<ChipFlow *>(cell) ? static_cast<ChipFlow *>(cell)->heightFor(slot.width()) : 20;
                        cell->setGeometry(slot.x(), slot.y() + (inner - h) / 2, slot.width(), h);
                    } else {
                        const int h = std::min(inner, std::max(20, cell->sizeHint().height()));
                        cell->setGeometry(slot.x(), slot.y() + (inner - h) / 2, slot.width(), h);
                    }
                }
            }
            y += rowHeight;
        }
        return y;
    }

    std::function<void()> m_onTap;
    QWidget *m_header;
    QList<QLabel *> m_headings;
    QList<Row> m_rows;
};

RecentBookingsTable::RecentBookingsTable(std::function<void()> onTap, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recentBookingsTable"));
    setAccessibleName(QStringLiteral("Recent Lab Bookings"));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("recentBookingsTableScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_body = new RecentBookingsTableBody(std::move(onTap), nullptr);
    m_scroll->setWidget(m_body);
    m_scroll->viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(100);
}

void RecentBookingsTable::setEntries(const QVariantList &entries)
{
    m_body->setEntries(entries);
    fit();
}

QSize RecentBookingsTable::sizeHint() const { return QSize(RecentBookingsViews::minTableWidth, m_height); }

void RecentBookingsTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fit();
}

void RecentBookingsTable::fit()
{
    const int inner = width() - 2;
    const int bodyWidth = std::max(RecentBookingsViews::minTableWidth, inner);
    const int bodyHeight = m_body->heightFor(bodyWidth);
    m_body->resize(bodyWidth, bodyHeight);
    const int bar = bodyWidth > inner ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setGeometry(1, 1, inner, bodyHeight + bar);
    const int wanted = bodyHeight + bar + 2;
    if (wanted != m_height) {
        m_height = wanted;
        setFixedHeight(wanted);
    }
    // The rounded frame clips what it holds.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 10, 10);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void RecentBookingsTable::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::inputBorder, 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

// One booking as a card: number, statuses, patient, amount, time and the sample chips.
class RecentBookingCard : public TapFrame {
public:
    RecentBookingCard(std::function<void()> onTap, QWidget *parent) : TapFrame(std::move(onTap), Qt::white, 10, true, parent)
    {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(8);

        auto *first = new QHBoxLayout();
        first->setSpacing(6);
        m_number = new QLabel(this);
        m_number->setObjectName(QStringLiteral("bookingNo"));
        m_number->setFont(AppTheme::font(11.5, QFont::Bold));
        m_number->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 4px; padding: 2px 8px; }")
                                    .arg(AppTheme::css(numberPillText), AppTheme::css(numberPillGround)));
        first->addWidget(m_number);
        m_payment = pillLabel(QStringLiteral("paymentPill"), 9.5, this);
        first->addWidget(m_payment);
        first->addStretch(1);
        m_report = pillLabel(QStringLiteral("reportPill"), 9.5, this);
        first->addWidget(m_report);
        column->addLayout(first);

        auto *second = new QHBoxLayout();
        second->setSpacing(8);
        auto *who = new QVBoxLayout();
        who->setSpacing(1);
        m_name = new ElidedLabel(QString(), this);
        m_name->setObjectName(QStringLiteral("patientName"));
        m_name->setFont(AppTheme::font(14, QFont::Bold));
        m_name->setColor(AppTheme::ink);
        who->addWidget(m_name);
        m_detail = new ElidedLabel(QString(), this);
        m_detail->setFont(AppTheme::font(11.5, QFont::Normal));
        m_detail->setColor(AppTheme::muted);
        who->addWidget(m_detail);
        second->addLayout(who, 1);
        auto *money = new QVBoxLayout();
        money->setSpacing(1);
        m_amount = plainLabel(QStringLiteral("amountText"), 14, QFont::Bold, AppTheme::primary, this);
        m_amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        money->addWidget(m_amount);
        m_time = plainLabel(QStringLiteral("timeText"), 11.5, QFont::Normal, AppTheme::muted, this);
        m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        money->addWidget(m_time);
        second->addLayout(money);
        column->addLayout(second);
        m_column = column;
    }

    void setEntry(int index, const QVariantMap &entry)
    {
        setObjectName(QStringLiteral("recentCard_%1").arg(index));
        setAccessibleName(bookingAccessibleName(entry));
        m_number->setText(text(entry, "booking_no"));
        setPill(m_payment, RecentBookingsViews::paymentPill(text(entry, "payment_status")), true);
        setPill(m_report, RecentBookingsViews::reportPill(text(entry, "report_status")), true);
        m_name->setText(text(entry, "patient_name", QStringLiteral("Patient")));
        m_detail->setText(patientDetail(entry));
        m_amount->setText(text(entry, "amount_formatted", QStringLiteral("\u20B90")));
        m_time->setText(text(entry, "time", QStringLiteral("Recent")));

        const QVariantList samples = samplesOf(entry);
        if (m_chips && samples == m_samples)
            return;
        delete m_chips;
        m_chips = nullptr;
        m_samples = samples;
        if (samples.isEmpty())
            return;
        m_chips = new ChipFlow(4, 4, this);
        m_chips->setObjectName(QStringLiteral("sampleChips"));
        for (const QVariant &s : samples)
            m_chips->addChip(sampleChip(s.toMap(), m_chips));
        m_column->addWidget(m_chips);
    }

private:
    QVBoxLayout *m_column;
    QLabel *m_number;
    QLabel *m_payment;
    QLabel *m_report;
    ElidedLabel *m_name;
    ElidedLabel *m_detail;
    QLabel *m_amount;
    QLabel *m_time;
    ChipFlow *m_chips = nullptr;
    QVariantList m_samples;
};

RecentBookingsCards::RecentBookingsCards(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("recentBookingsCards"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
}

void RecentBookingsCards::setEntries(const QVariantList &entries)
{
    if (entries == m_entries && m_cards.size() == entries.size())
        return;
    m_entries = entries;
    while (m_cards.size() > entries.size()) {
        RecentBookingCard *card = m_cards.takeLast();
        card->hide();
        card->deleteLater();
    }
    for (int i = 0; i < entries.size(); ++i) {
        if (i == m_cards.size()) {
            auto *card = new RecentBookingCard(m_onTap, this);
            layout()->addWidget(card);
            m_cards << card;
        }
        m_cards[i]->setEntry(i, entries[i].toMap());
    }
}

namespace RecentBookingsViews {

QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    const qreal r = w - fixedColumnsWidth;
    return {40, 0.22 * r, 0.38 * r, 0.40 * r, 85, 95, 95, 95};
}

Pill paymentPill(const QString &status)
{
    if (status == QLatin1String("paid"))
        return {QStringLiteral("Paid"), QColor(0xD1, 0xFA, 0xE5), QColor(0x06, 0x5F, 0x46)};
    if (status == QLatin1String("partial"))
        return {QStringLiteral("Partial"), QColor(0xFE, 0xF0, 0x8A), QColor(0x85, 0x4D, 0x0E)};
    return {QStringLiteral("Unpaid"), QColor(0xFE, 0xE2, 0xE2), QColor(0x99, 0x1B, 0x1B)};
}

Pill reportPill(const QString &status)
{
    if (status == QLatin1String("approved") || status == QLatin1String("released"))
        return {QStringLiteral("Approved"), QColor(0xD1, 0xFA, 0xE5), QColor(0x06, 0x5F, 0x46)};
    return {QStringLiteral("Pending"), QColor(0xFE, 0xF0, 0x8A), QColor(0x85, 0x4D, 0x0E)};
}

QString tableAmountText(const QVariantMap &entry)
{
    const QVariant formatted = entry.value(QStringLiteral("amount_formatted"));
    if (formatted.isValid() && !formatted.isNull())
        return formatted.toString();
    bool ok = false;
    const double amount = entry.value(QStringLiteral("amount")).toDouble(&ok);
    return QStringLiteral("\u20B9") + PathologyDashboardScreen::_formatNumber(ok ? amount : 0.0);
}

} // namespace RecentBookingsViews

ChipFlow::ChipFlow(int hSpacing, int vSpacing, QWidget *parent) : QWidget(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ChipFlow::addChip(QWidget *chip)
{
    chip->setParent(this);
    m_chips << chip;
    updateGeometry();
}

int ChipFlow::place(int width, bool apply) const
{
    int x = 0, y = 0, lineHeight = 0;
    for (QWidget *chip : m_chips) {
        const QSize s = chip->sizeHint().boundedTo(QSize(std::max(1, width), 1000));
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += lineHeight + m_vSpacing;
            lineHeight = 0;
        }
        if (apply)
            chip->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_hSpacing;
        lineHeight = std::max(lineHeight, s.height());
    }
    return m_chips.isEmpty() ? 0 : y + lineHeight;
}

int ChipFlow::heightFor(int width) const { return place(width, false); }

QSize ChipFlow::sizeHint() const
{
    int w = 0;
    for (QWidget *chip : m_chips)
        w += chip->sizeHint().width() + m_hSpacing;
    return QSize(std::max(0, w - m_hSpacing), height() > 0 ? height() : heightFor(std::max(1, width())));
}

QSize ChipFlow::minimumSizeHint() const { return QSize(0, heightFor(std::max(1, width()))); }

void ChipFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
    const int wanted = heightFor(width());
    if (wanted != height())
        setFixedHeight(wanted);
}
