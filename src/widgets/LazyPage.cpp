#include "widgets/LazyPage.h"

#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace widgets {

LazyPage::LazyPage(Build build, QWidget *parent) : QWidget(parent), m_build(std::move(build))
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QWidget *LazyPage::Page()
{
    if (m_page != nullptr || !m_build)
        return m_page;
    m_page = m_build(this);
    m_build = nullptr;
    if (m_page == nullptr)
        return nullptr;
    m_layout->addWidget(m_page);
    // A child of a shown place shows with it at once, not at the next turn of the event loop.
    if (isVisible())
        m_page->show();
    if (m_built)
        m_built(*m_page);
    return m_page;
}

void LazyPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    try {
        Page();
    } catch (const std::exception &e) {
        // The place stays empty and builds again when next shown; the box comes after this event,
        // not inside the showing.
        const QString text = platform::ToQ(e.what());
        QTimer::singleShot(0, this, [place = QPointer<LazyPage>(this), text] {
            if (place)
                ShowWarning(place->window(), place->window()->windowTitle(), text);
        });
    }
}

} // namespace widgets
