#include "widgets/StandardIcon.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QLabel>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

namespace widgets {

namespace {

// The standard icons already asked for, by style and picture. A style that went away leaves a
// stale entry behind (its pointer is null), never a wrong icon for a new style at its address.
struct AskedIcon {
    QPointer<const QStyle> Style;
    QStyle::StandardPixmap Pixmap;
    QIcon Icon;
};

QList<AskedIcon> *g_asked = nullptr;

void ForgetAskedIcons()
{
    delete g_asked;
    g_asked = nullptr;
}

QIcon AskedStandardIcon(const QStyle &style, QStyle::StandardPixmap pixmap)
{
    if (!g_asked) {
        g_asked = new QList<AskedIcon>;
        // The pictures go before the application does.
        qAddPostRoutine(ForgetAskedIcons);
    }
    g_asked->removeIf([](const AskedIcon &asked) { return asked.Style.isNull(); });
    for (const AskedIcon &asked : *g_asked)
        if (asked.Style == &style && asked.Pixmap == pixmap)
            return asked.Icon;
    g_asked->append({&style, pixmap, style.standardIcon(pixmap)});
    return g_asked->back().Icon;
}

struct Source {
    QPointer<const QStyle> Style;
    QStyle::StandardPixmap Pixmap;
    std::optional<QIcon> Icon;
};

class StandardIconEngine : public QIconEngine {
public:
    explicit StandardIconEngine(std::shared_ptr<Source> source) : m_source(std::move(source)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // A standard icon is a picture of the style's own; asking whether it is one must not decode it.
    bool isNull() override { return m_source->Icon && m_source->Icon->isNull(); }
    QString key() const override { return QStringLiteral("widgets::StandardIcon"); }
    QIconEngine *clone() const override { return new StandardIconEngine(m_source); }

private:
    const QIcon &Icon()
    {
        if (!m_source->Icon) {
            const QStyle *style = m_source->Style ? m_source->Style.data() : QApplication::style();
            m_source->Icon = AskedStandardIcon(*style, m_source->Pixmap);
        }
        return *m_source->Icon;
    }
    std::shared_ptr<Source> m_source;
};

// Makes a label's picture when the label is first polished, then goes.
class PictureOnPolish : public QObject {
public:
    PictureOnPolish(QLabel &label, QIcon icon, int size)
        : QObject(&label), m_icon(std::move(icon)), m_size(size)
    {
        label.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            watched->removeEventFilter(this);
            static_cast<QLabel *>(watched)->setPixmap(m_icon.pixmap(m_size, m_size));
            deleteLater();
        }
        return false;
    }

private:
    QIcon m_icon;
    int m_size;
};

} // namespace

QIcon StandardIcon(const QWidget &owner, QStyle::StandardPixmap pixmap)
{
    auto source = std::make_shared<Source>();
    source->Style = owner.style();
    source->Pixmap = pixmap;
    return QIcon(new StandardIconEngine(std::move(source)));
}

void SetStandardPicture(QLabel &label, QStyle::StandardPixmap pixmap, int size)
{
    QIcon icon = StandardIcon(label, pixmap);
    if (label.testAttribute(Qt::WA_WState_Polished))
        label.setPixmap(icon.pixmap(size, size));
    else
        new PictureOnPolish(label, std::move(icon), size);
}

} // namespace widgets
