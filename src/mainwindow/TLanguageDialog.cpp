#include "mainwindow/TLanguageDialog.h"

#include "model/text/LangStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A small flag of three stripes for each language.
QIcon FlagIcon(const QColor &a, const QColor &b, const QColor &c, bool vertical)
{
    QPixmap pixmap(48, 32);
    QPainter p(&pixmap);
    const QColor colours[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        if (vertical)
            p.fillRect(i * 16, 0, 16, 32, colours[i]);
        else
            p.fillRect(0, i * 32 / 3, 48, 32 / 3 + 1, colours[i]);
    }
    p.setPen(Qt::darkGray);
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
    m_langView->setFixedHeight(80);
    m_langView->addItem(new QListWidgetItem(FlagIcon(QColor(1, 33, 105), Qt::white, QColor(200, 16, 46), false),
                                            QStringLiteral("english")));
    m_langView->addItem(new QListWidgetItem(FlagIcon(Qt::black, QColor(221, 0, 0), QColor(255, 206, 0), false),
                                            QStringLiteral("deutsch")));
    m_langView->addItem(new QListWidgetItem(FlagIcon(Qt::white, QColor(215, 20, 26), QColor(17, 69, 126), false),
                                            QString::fromUtf8("\xC4\x8D" "esky")));
    m_langView->addItem(new QListWidgetItem(FlagIcon(Qt::white, QColor(11, 78, 162), QColor(238, 28, 37), false),
                                            QStringLiteral("slovensky")));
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
