#include "mainwindow/EditDialogs.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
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

QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel *Label(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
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

const widgets::WindowTexts &THledatDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 160,
        .controls = {{"GroupBox1", 161},
                     {"Label1", 162},
                     {"PismenaCheck", 163},
                     {"SloupecCheck", 164},
                     {"OKButton", 134},
                     {"StornoButton", 135}},
    };
    return texts;
}

THledatDialog::THledatDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HledatDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label(this, "Label1"));
    HledatEdit = new QLineEdit(this);
    HledatEdit->setObjectName(QStringLiteral("HledatEdit"));
    layout->addWidget(HledatEdit);
    auto *options = new QGroupBox(this);
    options->setObjectName(QStringLiteral("GroupBox1"));
    auto *optionColumn = new QVBoxLayout(options);
    PismenaCheck = new QCheckBox(options);
    PismenaCheck->setObjectName(QStringLiteral("PismenaCheck"));
    SloupecCheck = new QCheckBox(options);
    SloupecCheck->setObjectName(QStringLiteral("SloupecCheck"));
    optionColumn->addWidget(PismenaCheck);
    optionColumn->addWidget(SloupecCheck);
    layout->addWidget(options);
    OKButton = Button(this, "OKButton");
    StornoButton = Button(this, "StornoButton");
    OKButton->setDefault(true);
    OKButton->setEnabled(false);
    layout->addLayout(ButtonRow(OKButton, StornoButton));
    connect(HledatEdit, &QLineEdit::textChanged, this,
            [this](const QString &text) { OKButton->setEnabled(!text.isEmpty()); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

const widgets::WindowTexts &TTrideniDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{.caption = 270, .controls = {{"Label1", 271}}};
    return texts;
}

TTrideniDialog::TTrideniDialog(Sort sort, QWidget *parent) : QDialog(parent), m_sort(std::move(sort))
{
    setObjectName(QStringLiteral("TrideniDialog"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label(this, "Label1"));
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    layout->addWidget(ProgressBar);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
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

const widgets::WindowTexts &TGenPLUDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 157,
        .controls = {{"Label1", 158}, {"Label2", 159}, {"OKButton", 134}, {"StornoButton", 135}},
    };
    return texts;
}

TGenPLUDialog::TGenPLUDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenPLUDialog"));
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
    grid->addWidget(Label(this, "Label1"), 0, 0);
    grid->addWidget(CisloOdEdit, 0, 1);
    grid->addWidget(Label(this, "Label2"), 1, 0);
    grid->addWidget(CisloDoEdit, 1, 1);
    OKButton = Button(this, "OKButton");
    StornoButton = Button(this, "StornoButton");
    OKButton->setEnabled(false);
    grid->addLayout(ButtonRow(OKButton, StornoButton), 2, 0, 1, 2);
    auto update = [this] { OKButton->setEnabled(!CisloOdEdit->text().isEmpty() && !CisloDoEdit->text().isEmpty()); };
    connect(CisloOdEdit, &QLineEdit::textChanged, this, update);
    connect(CisloDoEdit, &QLineEdit::textChanged, this, update);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}
