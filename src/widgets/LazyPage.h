#pragma once

#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace widgets {

// The place of a page in a page stack whose page is built the first time it is needed: when the
// place is shown or when its owner asks for the page. The place stands in the stack from the
// start, so the stack and whatever wraps its pages see one widget for the page all along; the
// page fills the place when it is built. A start makes the pages nobody opens only as places.
class LazyPage : public QWidget {
    Q_OBJECT

public:
    // Makes the page as a child of parent (the place).
    using Build = std::function<QWidget *(QWidget *parent)>;
    // Runs once after the page is built: what the window gives each of its controls (icons,
    // the language's shown controls).
    using Built = std::function<void(QWidget &page)>;

    explicit LazyPage(Build build, QWidget *parent = nullptr);

    // The page, built now when it was not yet.
    QWidget *Page();
    template <class P> P *PageAs() { return static_cast<P *>(Page()); }
    bool IsBuilt() const { return m_page != nullptr; }
    // The page when it is built, else null (nothing is built).
    QWidget *BuiltPage() const { return m_page; }
    void SetBuilt(Built built) { m_built = std::move(built); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Build m_build;
    Built m_built;
    QVBoxLayout *m_layout = nullptr;
    QWidget *m_page = nullptr;
};

} // namespace widgets
