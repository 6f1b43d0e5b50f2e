#pragma once
#include <QStackedWidget>
#include <QWidget>

// A frame that keeps its pages alive and shows one at a time, as the main frame does: the
// page under test and another page to switch to, so that a test can have an outcome end
// while its page is hidden and look at what the page says when shown again.
class KeptPages {
public:
    // Takes the page.
    explicit KeptPages(QWidget *page) : m_page(page), m_other(new QWidget())
    {
        m_frame.addWidget(page);
        m_frame.addWidget(m_other);
        m_frame.resize(1200, 900);
        m_frame.show();
    }

    QWidget *window() { return &m_frame; }
    void showOther() { m_frame.setCurrentWidget(m_other); }
    void showPage() { m_frame.setCurrentWidget(m_page); }

private:
    QStackedWidget m_frame;
    QWidget *m_page;
    QWidget *m_other;
};
