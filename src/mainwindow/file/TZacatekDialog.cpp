#include "mainwindow/file/TZacatekDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/StandardIcon.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kWelcomeId = 276;
constexpr int kProductNameId = 236;
constexpr int kCaptionWidth = 225;
constexpr int kPictureSize = 64;

} // namespace

// The desktop picture at the largest size its icon theme draws up to 64 pixels. A theme that draws
// it only far larger above that (Adwaita: 48, then 512) would have its largest picture decoded and
// scaled down, which cost a start more than the rest of this window.
QPixmap TZacatekDialog::DesktopPicture(const QIcon &icon)
{
    int best = 0;
    for (const QSize &size : icon.availableSizes())
        if (size.width() <= kPictureSize && size.height() <= kPictureSize)
            best = std::max(best, std::max(size.width(), size.height()));
    const int side = best > 0 ? best : kPictureSize;
    return icon.pixmap(side, side);
}

const widgets::WindowTexts &TZacatekDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 272,
        .controls = {{"Label2", 273}, {"NovyButton", 274}, {"OpenButton", 275}, {"StornoButton", 135}},
    };
    return texts;
}

TZacatekDialog::TZacatekDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZacatekDialog"));
    Volba = 0;
    auto *row = new QHBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(DesktopPicture(style()->standardIcon(QStyle::SP_DesktopIcon)));
    picture->setAlignment(Qt::AlignTop);
    row->addWidget(picture);

    auto *column = new QVBoxLayout;
    m_nazev1 = new QLabel(this);
    m_nazev1->setObjectName(QStringLiteral("NazevLabel1"));
    m_nazev2 = new QLabel(this);
    m_nazev2->setObjectName(QStringLiteral("NazevLabel2"));
    QFont big = m_nazev1->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    m_nazev1->setFont(big);
    m_nazev2->setFont(big);
    column->addWidget(m_nazev1);
    column->addWidget(m_nazev2);
    column->addSpacing(12);
    auto *label2 = new QLabel(this);
    label2->setObjectName(QStringLiteral("Label2"));
    column->addWidget(label2);
    auto flat = [this, column](const char *name, QStyle::StandardPixmap icon) {
        auto *button = new QPushButton(widgets::StandardIcon(*this, icon), QString(), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
        column->addWidget(button);
        return button;
    };
    m_novy = flat("NovyButton", QStyle::SP_FileIcon);
    m_open = flat("OpenButton", QStyle::SP_DialogOpenButton);
    column->addStretch(1);
    m_storno = new QPushButton(this);
    m_storno->setObjectName(QStringLiteral("StornoButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(m_storno);
    column->addLayout(bottom);
    row->addLayout(column, 1);

    connect(m_novy, &QPushButton::clicked, this, [this] {
        Volba = 1;
        accept();
    });
    connect(m_open, &QPushButton::clicked, this, [this] {
        Volba = 2;
        accept();
    });
    connect(m_storno, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

QString TZacatekDialog::PadCaption(const QString &caption, const QFontMetrics &metrics, int width)
{
    QString text = caption;
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    while (metrics.horizontalAdvance(text) < width)
        text += QLatin1Char(' ');
    return text;
}

void TZacatekDialog::FormActivate()
{
    m_nazev1->setText(platform::ToQ(LoadLangString(kWelcomeId)));
    m_nazev2->setText(platform::ToQ(LoadLangString(kProductNameId) + "!"));
    const QFontMetrics metrics(m_novy->font());
    for (QPushButton *button : {m_novy, m_open})
        button->setText(PadCaption(button->text(), metrics, kCaptionWidth));
}

void TZacatekDialog::showEvent(QShowEvent *event)
{
    FormActivate();
    QDialog::showEvent(event);
    // The first choice has the focus, and the flat buttons show their focus frame from the
    // start, not only after the first key: the dialog is made for the keyboard as much as for
    // the mouse.
    setAttribute(Qt::WA_KeyboardFocusChange);
    m_novy->setFocus(Qt::TabFocusReason);
}
