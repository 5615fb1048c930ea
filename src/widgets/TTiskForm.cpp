/*
 * Builds the window shown while a report is printed: a picture, Label1 and a progress bar from 0
 * to 100 in one row, fixed at 360 by 90 pixels and centred on the primary screen's free area. Its
 * texts come from LanguageTexts, which ApplyWindowTexts matches by object name, so the names set
 * here must match that table.
 */
#include "widgets/TTiskForm.h"

#include "platform/CodePage.h"
#include "widgets/StandardIcon.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

const widgets::WindowTexts &TTiskForm::LanguageTexts()
{
    static const widgets::WindowTexts texts{.caption = 268, .controls = {{"Label1", 269}}};
    return texts;
}

TTiskForm::TTiskForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TiskForm"));
    auto *row = new QHBoxLayout(this);
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    // The picture is made only when the label is first polished, so a window that is never shown
    // decodes nothing.
    widgets::SetStandardPicture(*image, QStyle::SP_FileDialogDetailedView, 32);
    row->addWidget(image);
    auto *column = new QVBoxLayout;
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    column->addWidget(m_label);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar"));
    m_progress->setRange(0, 100);
    column->addWidget(m_progress);
    row->addLayout(column, 1);
    setFixedSize(360, 90);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    widgets::ApplyWindowTexts(*this, LanguageTexts());
}
