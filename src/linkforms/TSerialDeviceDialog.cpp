/*
 * Shows a SerialDeviceChoice as a single-selection table of description, USB identity and device
 * path. Prepare copies the choice, fills the table and widens the window to fit it. OK or a double
 * click passes the selected row to Choose, and the window closes only when Choose accepts it.
 * ApplyLanguage reruns Prepare on the stored copy, so the prompt and column captions follow a
 * language change.
 */
#include "linkforms/TSerialDeviceDialog.h"

#include "platform/CodePage.h"
#include "widgets/NamedWidget.h"
#include "widgets/WindowTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using platform::ToQ;

TSerialDeviceDialog::TSerialDeviceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SerialDeviceDialog"));
    PromptLabel = new QLabel(this);
    PromptLabel->setObjectName(QStringLiteral("PromptLabel"));
    PromptLabel->setWordWrap(true);
    DeviceGrid = new QTableWidget(0, 3, this);
    DeviceGrid->setObjectName(QStringLiteral("DeviceGrid"));
    DeviceGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DeviceGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DeviceGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DeviceGrid->verticalHeader()->hide();
    DeviceGrid->horizontalHeader()->setStretchLastSection(true);
    PromptLabel->setBuddy(DeviceGrid);
    OKButton = widgets::Named<QPushButton>(this, "OKButton");
    OKButton->setDefault(true);
    StornoButton = widgets::Named<QPushButton>(this, "StornoButton");

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PromptLabel);
    layout->addWidget(DeviceGrid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(StornoButton);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
    connect(StornoButton, &QPushButton::clicked, this, &QDialog::reject);
    // A double click takes the same path as OK, so it too closes the window only when Choose
    // accepts the row.
    connect(DeviceGrid, &QTableWidget::cellDoubleClicked, this, [this] { OKButtonClick(); });
    ApplyLanguage();
    resize(640, 300);
}

const widgets::WindowTexts &TSerialDeviceDialog::LanguageTexts()
{
    // ui: 134, 135, 1317
    static const widgets::WindowTexts texts{1317, {{"OKButton", 134}, {"StornoButton", 135}}, {}, {}};
    return texts;
}

void TSerialDeviceDialog::ApplyLanguage()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    if (m_choice)
        Prepare(*m_choice);
}

int TSerialDeviceDialog::Run()
{
    // When RunModal is set, it replaces exec and its return value becomes the result.
    return RunModal ? RunModal(*this) : exec();
}

void TSerialDeviceDialog::Prepare(const SerialDeviceChoice &choice)
{
    // ApplyLanguage passes the stored choice itself, which is not copied again. Any other choice
    // is copied, so the caller's object need not outlive the window.
    if (m_choice.get() != &choice)
        m_choice = std::make_unique<SerialDeviceChoice>(choice);
    PromptLabel->setText(ToQ(m_choice->Prompt()));
    QStringList captions;
    for (const std::string &caption : m_choice->ColumnCaptions())
        captions << ToQ(caption);
    DeviceGrid->setHorizontalHeaderLabels(captions);
    const auto &rows = m_choice->Rows();
    DeviceGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const SerialDeviceChoice::Row &row = rows[static_cast<size_t>(r)];
        DeviceGrid->setItem(r, 0, new QTableWidgetItem(ToQ(row.Description)));
        DeviceGrid->setItem(r, 1, new QTableWidgetItem(ToQ(row.UsbIdentity)));
        DeviceGrid->setItem(r, 2, new QTableWidgetItem(ToQ(row.Device)));
    }
    DeviceGrid->resizeColumnsToContents();
    // Wide enough for the description and identity and as much of the path as the screen gives.
    int wanted = 2 * DeviceGrid->frameWidth() + 40;
    for (int c = 0; c < DeviceGrid->columnCount(); ++c)
        wanted += DeviceGrid->columnWidth(c);
    if (const QScreen *screen = this->screen())
        wanted = std::min(wanted, screen->availableGeometry().width() - 40);
    resize(std::max(width(), wanted), height());
    DeviceGrid->clearSelection();
    // A negative CurrentRow leaves no row selected, and OK stays disabled when the list is empty.
    if (m_choice->CurrentRow() >= 0)
        DeviceGrid->selectRow(m_choice->CurrentRow());
    OKButton->setEnabled(!rows.empty());
}

QString TSerialDeviceDialog::BreakableLine(const std::string &line)
{
    QString text = ToQ(line);
    static const QString zeroWidthSpace(QChar(0x200B));
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('_')})
        text.replace(separator, QString(separator) + zeroWidthSpace);
    return text;
}

bool TSerialDeviceDialog::OKButtonClick()
{
    const QList<QTableWidgetItem *> chosen = DeviceGrid->selectedItems();
    // Returns false and keeps the window open when no choice is held, no row is selected, or
    // Choose refuses the row.
    if (!m_choice || chosen.isEmpty() || !m_choice->Choose(chosen.front()->row()))
        return false;
    accept();
    return true;
}
