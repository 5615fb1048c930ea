#include "mainwindow/shell/StartPictureBox.h"

#include "widgets/FocusFrame.h"

#include <QEvent>
#include <QLabel>

StartPictureBox::StartPictureBox(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("HelpScrollBox"));
    // The picture keeps its own size on a page that fills the box.
    setWidgetResizable(true);
    auto *helpPage = new QWidget(this);
    helpPage->setObjectName(QStringLiteral("HelpPage"));
    helpPage->setStyleSheet(QStringLiteral("#HelpPage { background: #f4f6fa; }"));
    m_helpImage = new QLabel(helpPage);
    m_helpImage->setObjectName(QStringLiteral("HelpImage"));
    m_helpImage->setAlignment(Qt::AlignCenter);
    m_helpImage->setMargin(12);
    m_helpImage->setStyleSheet(QStringLiteral("color: #30405a; font-size: 20pt;"));
    setWidget(helpPage);
    installEventFilter(this);
    helpPage->installEventFilter(this);
    // The page has nothing else to show that the keys scroll it.
    widgets::ShowFocusFrame(*this);
}

void StartPictureBox::SetTitle(const QString &title)
{
    m_helpImage->setText(title);
    PlacePicture();
}

bool StartPictureBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && (watched == this || watched == m_helpImage->parentWidget()))
        PlacePicture();
    return QScrollArea::eventFilter(watched, event);
}

void StartPictureBox::PlacePicture()
{
    m_helpImage->adjustSize();
    const QSize box = size();
    const QSize picture = m_helpImage->size();
    const auto place = [](int boxExtent, int pictureExtent) {
        return pictureExtent >= boxExtent ? 5 : (boxExtent - pictureExtent) / 2;
    };
    m_helpImage->move(QPoint(place(box.width(), picture.width()), place(box.height(), picture.height())));
    // The page is never smaller than the picture and its margins, so the scroll bars reach all
    // of a picture larger than the box.
    m_helpImage->parentWidget()->setMinimumSize(picture + QSize(10, 10));
}
