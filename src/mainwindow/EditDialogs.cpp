#include "mainwindow/EditDialogs.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

QString L(int id) { return platform::ToQ(LoadLangString(id)); }

QPushButton *Button(QWidget *parent, const char *name, int caption)
{
    auto *button = new QPushButton(L(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QHBoxLayout *ButtonRow(QPushButton *ok, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace

// Language binding: caption 160, label 162, options 163 and 164, buttons 134 and 135.
THledatDialog::THledatDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HledatDialog"));
    setWindowTitle(L(160));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(L(162), this));
    HledatEdit = new QLineEdit(this);
    HledatEdit->setObjectName(QStringLiteral("HledatEdit"));
    layout->addWidget(HledatEdit);
    PismenaCheck = new QCheckBox(L(163), this);
    PismenaCheck->setObjectName(QStringLiteral("PismenaCheck"));
    SloupecCheck = new QCheckBox(L(164), this);
    SloupecCheck->setObjectName(QStringLiteral("SloupecCheck"));
    layout->addWidget(PismenaCheck);
    layout->addWidget(SloupecCheck);
    OKButton = Button(this, "OKButton", 134);
    StornoButton = Button(this, "StornoButton", 135);
    OKButton->setDefault(true);
    OKButton->setEnabled(false);
    layout->addLayout(ButtonRow(OKButton, StornoButton));
    connect(HledatEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { OKButton->setEnabled(!text.isEmpty()); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Language binding: caption 270, text 271.
TTrideniDialog::TTrideniDialog(Sort sort, QWidget *parent) : QDialog(parent), m_sort(std::move(sort))
{
    setObjectName(QStringLiteral("TrideniDialog"));
    setWindowTitle(L(270));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(L(271), this));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    layout->addWidget(ProgressBar);
}

void TTrideniDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_sorted)
        return;
    m_sorted = true;
    QTimer::singleShot(0, this, [this] {
        try {
            m_sort([this](int position, int maximum) {
                ProgressBar->setMaximum(maximum);
                ProgressBar->setValue(position);
            });
        } catch (const std::exception &) {
            reject();
            return;
        }
        QTimer::singleShot(100, this, &QDialog::accept);
    });
}

// Language binding: caption 157, labels 158 and 159, buttons 134 and 135.
TGenPLUDialog::TGenPLUDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenPLUDialog"));
    setWindowTitle(L(157));
    auto *grid = new QGridLayout(this);
    auto digits = [this](const char *name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaxLength(5);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    };
    CisloOdEdit = digits("CisloOdEdit");
    CisloDoEdit = digits("CisloDoEdit");
    grid->addWidget(new QLabel(L(158), this), 0, 0);
    grid->addWidget(CisloOdEdit, 0, 1);
    grid->addWidget(new QLabel(L(159), this), 1, 0);
    grid->addWidget(CisloDoEdit, 1, 1);
    OKButton = Button(this, "OKButton", 134);
    StornoButton = Button(this, "StornoButton", 135);
    OKButton->setEnabled(false);
    grid->addLayout(ButtonRow(OKButton, StornoButton), 2, 0, 1, 2);
    auto update = [this] { OKButton->setEnabled(!CisloOdEdit->text().isEmpty() && !CisloDoEdit->text().isEmpty()); };
    connect(CisloOdEdit, &QLineEdit::textChanged, this, update);
    connect(CisloDoEdit, &QLineEdit::textChanged, this, update);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
}
