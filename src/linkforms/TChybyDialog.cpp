#include "linkforms/TChybyDialog.h"

#include "model/text/LangStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

const widgets::WindowTexts &TChybyDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .caption = 179,
        .controls = {{"Label1", 180}, {"UlozitButton", 59}, {"OKButton", 134}},
    };
    return texts;
}

TChybyDialog::TChybyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ChybyDialog"));
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ChybyMemo = new QPlainTextEdit(this);
    ChybyMemo->setObjectName(QStringLiteral("ChybyMemo"));
    ChybyMemo->setReadOnly(true);
    // Each error is read whole, from its start, without scrolling sideways.
    ChybyMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    UlozitButton = new QPushButton(this);
    UlozitButton->setObjectName(QStringLiteral("UlozitButton"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    layout->addWidget(Label1);
    layout->addWidget(ChybyMemo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(UlozitButton);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    layout->addLayout(buttons);
    connect(UlozitButton, &QPushButton::clicked, this, [this] {
        // A save that fails in an unforeseen way is reported, never let out of the slot.
        try {
            UlozitButtonClick();
        } catch (const std::exception &e) {
            widgets::ShowError(this, windowTitle(), platform::ToQ(e.what()));
        }
    });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 320);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TChybyDialog::SetText(const std::string &text)
{
    QString unicode = platform::ToQ(text);
    unicode.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unicode.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    ChybyMemo->setPlainText(unicode);
    ChybyMemo->moveCursor(QTextCursor::Start);
}

void TChybyDialog::UlozitButtonClick()
{
    // The program's one save dialog, which a test or a script answers like every other.
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = QString::fromUtf8("Uložit do souboru");
    request.filter = QString::fromUtf8("textové soubory (*.txt)|*.txt|všechny soubory (*.*)|*.*");
    request.defaultSuffix = QStringLiteral("txt");
    const widgets::FileDialogResult chosen = widgets::ShowFileDialog(this, request);
    if (!chosen.accepted || chosen.path.empty())
        return;
    const QString path = platform::PathToQ(chosen.path);
    std::string error;
    // The writer names the file by its native (UTF-8) path.
    if (!SaveLines(path, &error))
        widgets::ShowWarning(this, windowTitle(), QString::fromStdString(error));
}

bool TChybyDialog::SaveLines(const QString &path, std::string *error) const
{
    std::string bytes;
    QStringList lines = ChybyMemo->toPlainText().split(QLatin1Char('\n'));
    // A line break at the end ends the last line; it starts none.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const QString &line : lines)
        bytes += platform::FromQ(line) + "\r\n";
    return platform::AtomicFile::Write(path.toStdString(), bytes, error);
}
