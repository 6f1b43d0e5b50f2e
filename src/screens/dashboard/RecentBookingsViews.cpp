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

QLabel *pillLabel(const RecentBookingsViews::Pill &pill, bool capitals, qreal size, QWidget *parent)
{
    auto *label = new QLabel(capitals ? pill.word.toUpper() : pill.word, parent);
    label->setFont(AppTheme::font(size, QFont::ExtraBold));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 4px; padding: 3px 8px; }")
                             .arg(AppTheme::css(pill.text), AppTheme::css(pill.background)));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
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
    PatientCell(QString name, QString detail, QWidget *parent) : QWidget(parent), m_name(std::move(name) + QLatin1Char(' ')), m_detail(std::move(detail))
    {
        setObjectName(QStringLiteral("patientCell"));
        setAccessibleName(m_name + m_detail);
        setMinimumHeight(20);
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

// The table's content at a width of at least 850: the heading row and every row, placed
// by hand so that the columns keep their widths and shares.
class TableBody : public QWidget {
public:
    TableBody(const QVariantList &entries, std::function<void()> onTap, QWidget *parent) : QWidget(parent)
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

        for (int i = 0; i < entries.size(); ++i) {
            const QVariantMap entry = entries[i].toMap();
            Row row;
            row.frame = new TapFrame(onTap, i % 2 == 0 ? QColor(Qt::white) : oddRow, 0, true, this);
            row.frame->setObjectName(QStringLiteral("recentRow_%1").arg(i));
            row.frame->setAccessibleName(bookingAccessibleName(entry));
            QWidget *f = row.frame;

            auto *position = new QLabel(QString::number(i + 1), f);
            position->setAlignment(Qt::AlignCenter);
            position->setFont(AppTheme::font(12.5, QFont::Medium));
            position->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(AppTheme::slate)));
            row.cells << position;

            auto *number = new ElidedLabel(text(entry, "booking_no"), f);
            number->setObjectName(QStringLiteral("bookingNo"));
            number->setFont(AppTheme::font(13, QFont::Bold));
            number->setColor(AppTheme::primary);
            row.cells << number;

            row.cells << new PatientCell(text(entry, "patient_name"), patientDetail(entry), f);

            const QVariant samples = entry.value(QStringLiteral("samples"));
            if (samples.typeId() == QMetaType::QVariantList && !samples.toList().isEmpty()) {
                row.cells << chipsOf(samples.toList(), f);
            } else {
                auto *barcode = new ElidedLabel(text(entry, "barcode", QStringLiteral("-")), f);
                barcode->setObjectName(QStringLiteral("barcodeText"));
                barcode->setFont(AppTheme::font(12, QFont::Normal));
                barcode->setColor(AppTheme::slate);
                row.cells << barcode;
            }

            auto *amount = new QLabel(RecentBookingsViews::tableAmountText(entry), f);
            amount->setObjectName(QStringLiteral("amountText"));
            amount->setFont(AppTheme::font(13, QFont::Bold));
            amount->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(AppTheme::ink)));
            row.cells << amount;

            auto *payment = pillLabel(RecentBookingsViews::paymentPill(text(entry, "payment_status")), false, 10, f);
            payment->setObjectName(QStringLiteral("paymentPill"));
            row.cells << payment;
            auto *report = pillLabel(RecentBookingsViews::reportPill(text(entry, "report_status")), false, 10, f);
            report->setObjectName(QStringLiteral("reportPill"));
            row.cells << report;

            auto *time = new QLabel(text(entry, "time", QStringLiteral("Recent")), f);
            time->setObjectName(QStringLiteral("timeText"));
            time->setAlignment(Qt::AlignCenter);
            time->setFont(AppTheme::font(11.5, QFont::Normal));
            time->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(AppTheme::muted)));
            row.cells << time;
            m_rows << row;
        }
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
    };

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

    QWidget *m_header;
    QList<QLabel *> m_headings;
    QList<Row> m_rows;
};

// The rounded frame of the table; below 850 of width the body scrolls sideways.
class TableFrame : public QWidget {
public:
    TableFrame(const QVariantList &entries, std::function<void()> onTap, QWidget *parent) : QWidget(parent)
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
        m_body = new TableBody(entries, std::move(onTap), nullptr);
        m_scroll->setWidget(m_body);
        m_scroll->viewport()->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setMinimumWidth(100);
    }

    QScrollArea *scrollArea() const { return m_scroll; }
    QSize sizeHint() const override { return QSize(RecentBookingsViews::minTableWidth, m_height); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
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
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(AppTheme::inputBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }

private:
    QScrollArea *m_scroll;
    TableBody *m_body;
    int m_height = 100;
};

QWidget *bookingCard(const QVariantMap &entry, int index, std::function<void()> onTap, QWidget *parent)
{
    auto *card = new TapFrame(std::move(onTap), Qt::white, 10, true, parent);
    card->setObjectName(QStringLiteral("recentCard_%1").arg(index));
    card->setAccessibleName(bookingAccessibleName(entry));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);

    auto *first = new QHBoxLayout();
    first->setSpacing(6);
    auto *number = new QLabel(text(entry, "booking_no"), card);
    number->setObjectName(QStringLiteral("bookingNo"));
    number->setFont(AppTheme::font(11.5, QFont::Bold));
    number->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 4px; padding: 2px 8px; }")
                              .arg(AppTheme::css(numberPillText), AppTheme::css(numberPillGround)));
    first->addWidget(number);
    auto *payment = pillLabel(RecentBookingsViews::paymentPill(text(entry, "payment_status")), true, 9.5, card);
    payment->setObjectName(QStringLiteral("paymentPill"));
    first->addWidget(payment);
    first->addStretch(1);
    auto *report = pillLabel(RecentBookingsViews::reportPill(text(entry, "report_status")), true, 9.5, card);
    report->setObjectName(QStringLiteral("reportPill"));
    first->addWidget(report);
    column->addLayout(first);

    auto *second = new QHBoxLayout();
    second->setSpacing(8);
    auto *who = new QVBoxLayout();
    who->setSpacing(1);
    auto *name = new ElidedLabel(text(entry, "patient_name", QStringLiteral("Patient")), card);
    name->setObjectName(QStringLiteral("patientName"));
    name->setFont(AppTheme::font(14, QFont::Bold));
    name->setColor(AppTheme::ink);
    who->addWidget(name);
    auto *detail = new ElidedLabel(patientDetail(entry), card);
    detail->setFont(AppTheme::font(11.5, QFont::Normal));
    detail->setColor(AppTheme::muted);
    who->addWidget(detail);
    second->addLayout(who, 1);
    auto *money = new QVBoxLayout();
    money->setSpacing(1);
    auto *amount = new QLabel(text(entry, "amount_formatted", QStringLiteral("\u20B90")), card);
    amount->setObjectName(QStringLiteral("amountText"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setFont(AppTheme::font(14, QFont::Bold));
    amount->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(AppTheme::primary)));
    money->addWidget(amount);
    auto *time = new QLabel(text(entry, "time", QStringLiteral("Recent")), card);
    time->setObjectName(QStringLiteral("timeText"));
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    time->setFont(AppTheme::font(11.5, QFont::Normal));
    time->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(AppTheme::muted)));
    money->addWidget(time);
    second->addLayout(money);
    column->addLayout(second);

    const QVariant samples = entry.value(QStringLiteral("samples"));
    if (samples.typeId() == QMetaType::QVariantList && !samples.toList().isEmpty()) {
        auto *flow = new ChipFlow(4, 4, card);
        flow->setObjectName(QStringLiteral("sampleChips"));
        for (const QVariant &s : samples.toList())
            flow->addChip(sampleChip(s.toMap(), flow));
        column->addWidget(flow);
    }
    return card;
}

} // namespace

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

QWidget *buildTable(const QVariantList &entries, std::function<void()> onTap, QWidget *parent)
{
    return new TableFrame(entries, std::move(onTap), parent);
}

QWidget *buildCards(const QVariantList &entries, std::function<void()> onTap, QWidget *parent)
{
    auto *list = new QWidget(parent);
    list->setObjectName(QStringLiteral("recentBookingsCards"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (int i = 0; i < entries.size(); ++i)
        column->addWidget(bookingCard(entries[i].toMap(), i, onTap, list));
    return list;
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
