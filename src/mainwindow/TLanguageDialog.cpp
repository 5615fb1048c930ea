#include "mainwindow/TLanguageDialog.h"

#include "model/text/LangStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A small flag for each language (index as in the list).
QIcon FlagIcon(int language)
{
    QPixmap pixmap(48, 32);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    auto stripes = [&p](const QColor &a, const QColor &b, const QColor &c) {
        p.fillRect(0, 0, 48, 11, a);
        p.fillRect(0, 11, 48, 10, b);
        p.fillRect(0, 21, 48, 11, c);
    };
    switch (language) {
    case 0: // english
        p.fillRect(pixmap.rect(), QColor(1, 33, 105));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 7));
        p.drawLine(0, 0, 48, 32);
        p.drawLine(48, 0, 0, 32);
        p.setPen(QPen(QColor(200, 16, 46), 2));
        p.drawLine(0, 0, 48, 32);
        p.drawLine(48, 0, 0, 32);
        p.fillRect(19, 0, 10, 32, Qt::white);
        p.fillRect(0, 11, 48, 10, Qt::white);
        p.fillRect(21, 0, 6, 32, QColor(200, 16, 46));
        p.fillRect(0, 13, 48, 6, QColor(200, 16, 46));
        break;
    case 1: // deutsch
        stripes(Qt::black, QColor(221, 0, 0), QColor(255, 206, 0));
        break;
    case 2: { // česky
        p.fillRect(0, 16, 48, 16, QColor(215, 20, 26));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(17, 69, 126));
        const QPoint wedge[] = {QPoint(0, 0), QPoint(24, 16), QPoint(0, 32)};
        p.drawPolygon(wedge, 3);
        break;
    }
    default: // slovensky
        stripes(Qt::white, QColor(11, 78, 162), QColor(238, 28, 37));
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(238, 28, 37));
        p.drawRoundedRect(QRect(9, 6, 13, 19), 3, 3);
        p.fillRect(14, 9, 3, 13, Qt::white);
        p.fillRect(11, 12, 9, 2, Qt::white);
        break;
    }
    p.setPen(Qt::darkGray);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 47, 31);
    return QIcon(pixmap);
}

} // namespace

TLanguageDialog::TLanguageDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("LanguageDialog"));
    setWindowTitle(QStringLiteral("VIT-Manager"));
    auto *column = new QVBoxLayout(this);
    for (const char *text : {"Vyberte jazyk:", "Select language:", "Sprache ausw\xC3\xA4hlen:"})
        column->addWidget(new QLabel(QString::fromUtf8(text), this));

    m_langView = new QListWidget(this);
    m_langView->setObjectName(QStringLiteral("LangView"));
    m_langView->setViewMode(QListView::IconMode);
    m_langView->setIconSize(QSize(48, 32));
    m_langView->setMovement(QListView::Static);
    m_langView->setGridSize(QSize(100, 64));
    m_langView->setFixedSize(4 * 100 + 8, 80);
    m_langView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_langView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_langView->addItem(new QListWidgetItem(FlagIcon(0), QStringLiteral("english")));
    m_langView->addItem(new QListWidgetItem(FlagIcon(1), QStringLiteral("deutsch")));
    m_langView->addItem(new QListWidgetItem(FlagIcon(2), QString::fromUtf8("\xC4\x8D" "esky")));
    m_langView->addItem(new QListWidgetItem(FlagIcon(3), QStringLiteral("slovensky")));
    m_langView->setCurrentRow(-1);
    m_langView->clearSelection();
    column->addWidget(m_langView);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    m_okButton->setEnabled(false);
    m_stornoButton = new QPushButton(QStringLiteral("Storno"), this);
    m_stornoButton->setObjectName(QStringLiteral("StornoButton"));
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_stornoButton);
    column->addLayout(buttons);

    connect(m_langView, &QListWidget::itemSelectionChanged, this, &TLanguageDialog::LangViewChange);
    connect(m_okButton, &QPushButton::clicked, this, &TLanguageDialog::OKButtonClick);
    connect(m_stornoButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TLanguageDialog::LangViewChange() { m_okButton->setEnabled(!m_langView->selectedItems().isEmpty()); }

void TLanguageDialog::OKButtonClick()
{
    const QList<QListWidgetItem *> selected = m_langView->selectedItems();
    if (selected.isEmpty())
        return;
    LanguageBase = LangIndexToBase(m_langView->row(selected.first()));
    WriteLanguageBase();
    accept();
}
