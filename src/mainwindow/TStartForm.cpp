#include "mainwindow/TStartForm.h"

#include "widgets/WindowTexts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

constexpr int kVersionWordStringId = 1799;

QPixmap SplashPicture(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(18, 52, 104));
    sky.setColorAt(1, QColor(70, 130, 190));
    p.fillRect(pixmap.rect(), sky);
    // A stylised cash register.
    p.setBrush(QColor(235, 238, 242));
    p.setPen(QPen(QColor(40, 40, 50), 2));
    p.drawRoundedRect(QRect(250, 120, 120, 80), 8, 8);
    p.setBrush(QColor(60, 200, 120));
    p.drawRect(QRect(262, 132, 96, 22));
    p.setBrush(QColor(200, 205, 212));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            p.drawRect(QRect(262 + c * 20, 162 + r * 16, 14, 10));
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.drawText(QRect(24, 40, 360, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VIT-Manager"));
    QFont sub = p.font();
    sub.setPixelSize(15);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(26, 96, 220, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("ZEFA / MERIDAN"));
    return pixmap;
}

} // namespace

// A plain frameless window, not one kept on top: the login dialog opens while it is shown.
TStartForm::TStartForm(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("StartForm"));
    setFixedSize(400, 299);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image"));
    m_image->setGeometry(0, 0, 400, 299);
    m_image->setScaledContents(true);
    m_image->setPixmap(SplashPicture(size()));

    auto *verze = new QLabel(widgets::LookUpText(kVersionWordStringId), this);
    verze->setObjectName(QStringLiteral("VerzeTextLabel"));
    verze->setAlignment(Qt::AlignCenter);
    verze->setGeometry(0, 232, 400, 20);
    verze->setStyleSheet(QStringLiteral("color: white;"));
    m_verzeLabel = new QLabel(this);
    m_verzeLabel->setObjectName(QStringLiteral("VerzeLabel"));
    m_verzeLabel->setAlignment(Qt::AlignCenter);
    m_verzeLabel->setGeometry(0, 252, 400, 28);
    m_verzeLabel->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; font-weight: bold;"));

    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
