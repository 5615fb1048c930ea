#include "mainwindow/file/TAboutDialog.h"

#include "mainwindow/ProgramVersion.h"
#include "platform/CodePage.h"
#include "widgets/ShellOpener.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

const widgets::WindowTexts &TAboutDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 1,
        .controls = {{"Label1", 816}, {"CloseButton", 134}},
    };
    return texts;
}

TAboutDialog::TAboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    auto *column = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    m_nazev = new QLabel(this);
    m_nazev->setObjectName(QStringLiteral("NazevLabel"));
    QFont bold = m_nazev->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    m_nazev->setFont(bold);
    m_nazev->setAlignment(Qt::AlignCenter);
    column->addWidget(m_nazev);
    auto *label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignCenter);
    column->addWidget(label1);
    auto link = [this, column](const char *name, const char *text) {
        auto *label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: #1a4fb0; text-decoration: underline;"));
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
        column->addWidget(label);
        return label;
    };
    // The maker's addresses; the reserved example domain until the real ones are settled.
    m_web = link("WebLabel", "www.ferrovant.example");
    m_web1 = link("Web1Label", "www.vit-manager.example");
    m_mail = link("MailLabel", "info@ferrovant.example");
    auto *close = new QPushButton(this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(close, 0, Qt::AlignCenter);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TAboutDialog::FormActivate()
{
    m_nazev->setText(platform::ToQ(ProgramTitle()));
}

void TAboutDialog::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
}

bool TAboutDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_web)
            WebLabelClick();
        else if (watched == m_web1)
            Web1LabelClick();
        else if (watched == m_mail)
            MailLabelClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutDialog::OpenLink(QLabel *label, const char *scheme)
{
    const QString text = label->text().trimmed();
    if (text.isEmpty())
        return;
    widgets::OpenWithShell(QString::fromLatin1(scheme) + text);
}
