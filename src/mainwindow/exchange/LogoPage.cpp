#include "mainwindow/exchange/LogoPage.h"

#include "model/files/LogoCodec.h"
#include "widgets/ToolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

LogoPage::LogoPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LogoPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *tools = new QFrame(this);
    tools->setObjectName(QStringLiteral("LogoToolPanel"));
    tools->setFixedHeight(34);
    auto *row = new QHBoxLayout(tools);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    auto button = [this, tools, row](const char *name) {
        auto *b = new QToolButton(tools);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setAutoRaise(true);
        row->addWidget(b);
        return b;
    };
    auto bevel = [tools, row] {
        auto *line = new QFrame(tools);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        row->addSpacing(3);
        row->addWidget(line);
        row->addSpacing(3);
    };
    NacistLogoButton = button("NacistLogoButton");
    OdeslatLogoButton = button("OdeslatLogoButton");
    bevel();
    LogoButton = button("LogoButton");
    bevel();
    ImportCSVButton = button("LogoImportCSVButton");
    ExportCSVButton = button("LogoExportCSVButton");
    row->addStretch(1);
    column->addWidget(tools);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("LogoScrollBox"));
    scroll->setWidgetResizable(true);
    auto *sheet = new QWidget(scroll);
    auto *sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(8, 8, 8, 8);
    // The logo on white paper, one screen pixel per dot.
    LogoDataImage = new QLabel(sheet);
    LogoDataImage->setObjectName(QStringLiteral("LogoDataImage"));
    LogoDataImage->setStyleSheet(QStringLiteral("QLabel { background: white; border: 1px solid #808080; }"));
    LogoDataImage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    sheetColumn->addWidget(LogoDataImage, 0, Qt::AlignLeft | Qt::AlignTop);
    sheetColumn->addStretch(1);
    scroll->setWidget(sheet);
    column->addWidget(scroll, 1);

    ApplyTexts();
    ShowLogo(LogoBitmap{});
}

void LogoPage::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    for (QToolButton *b : {NacistLogoButton, OdeslatLogoButton, LogoButton, ImportCSVButton, ExportCSVButton})
        b->setFixedWidth(widgets::CaptionedButtonWidth(*b, 30));
}

const widgets::WindowTexts &LogoPage::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        0,
        {
            {"NacistLogoButton", 7, 8},
            {"OdeslatLogoButton", 9, 10},
            {"LogoButton", 28, 29},
            {"LogoImportCSVButton", 879, 871},
            {"LogoExportCSVButton", 880, 876},
        },
        {},
        {},
        -1,
        {},
        {},
        {},
        // ui: 1417
        {{"LogoScrollBox", 1417}},
    };
    return texts;
}

void LogoPage::ShowLogo(const LogoBitmap &bitmap)
{
    m_image = QImage(bitmap.Width, bitmap.Height, QImage::Format_Mono);
    m_image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < bitmap.Height; ++y)
        for (int x = 0; x < bitmap.Width; ++x)
            m_image.setPixel(x, y, bitmap.Black(x, y) ? 1 : 0);
    LogoDataImage->setPixmap(QPixmap::fromImage(m_image));
    LogoDataImage->adjustSize();
}
