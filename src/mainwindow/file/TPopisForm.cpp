#include "mainwindow/file/TPopisForm.h"

#include "platform/CodePage.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

const widgets::WindowTexts &TPopisForm::LanguageTexts()
{
    static const widgets::WindowTexts texts{.caption = 243, .names = {{"PopisMemo", 243}}};
    return texts;
}

TPopisForm::TPopisForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PopisForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("PopisMemo"));
    m_memo->setReadOnly(true);
    // The lines of the description are paragraphs: they wrap at the window's edge.
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    column->addWidget(m_memo);
    resize(640, 480);
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}

void TPopisForm::SetLines(const std::vector<std::string> &lines)
{
    QStringList text;
    for (const std::string &line : lines)
        text.append(platform::ToQ(line));
    m_memo->setPlainText(text.join(QLatin1Char('\n')));
}

void TPopisForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
