#include "mainwindow/TLanguageDialog.h"

#include "model/text/LangStrings.h"
#include "widgets/LanguageFlags.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>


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
    m_langView->addItem(new QListWidgetItem(widgets::LanguageFlagIcon(0), QStringLiteral("english")));
    m_langView->addItem(new QListWidgetItem(widgets::LanguageFlagIcon(1), QStringLiteral("deutsch")));
    m_langView->addItem(new QListWidgetItem(widgets::LanguageFlagIcon(2), QString::fromUtf8("\xC4\x8D" "esky")));
    m_langView->addItem(new QListWidgetItem(widgets::LanguageFlagIcon(3), QStringLiteral("slovensky")));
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
    Language::Current().SetBase(LangIndexToBase(m_langView->row(selected.first())));
    WriteLanguageBase();
    accept();
}
