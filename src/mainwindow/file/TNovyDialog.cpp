#include "mainwindow/file/TNovyDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "widgets/MessageBox.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kNoModelId = 221;

QListWidget *ModelList(NovyChoice::Family family, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(family == NovyChoice::Family::Eprom ? QStringLiteral("PoklListViewEprom")
                                                            : QStringLiteral("PoklListViewFlash"));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(16, 16));
    return list;
}

// Clears the list and puts in the models of family, keeping the selected row.
void FillModelList(QListWidget *list, NovyChoice::Family family)
{
    const QSignalBlocker block(list);
    const QList<QListWidgetItem *> selected = list->selectedItems();
    const int row = selected.isEmpty() ? -1 : list->row(selected.first());
    list->clear();
    const QIcon icon = list->style()->standardIcon(QStyle::SP_ComputerIcon);
    for (const NovyChoice::Model &model : NovyChoice::Models(family))
        list->addItem(new QListWidgetItem(icon, platform::ToQ(model.Caption)));
    if (row >= 0 && row < list->count())
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    list->setMinimumHeight(list->sizeHintForRow(0) * 7 + 8);
}

} // namespace

const widgets::WindowTexts &TNovyDialog::LanguageTexts()
{
    static const widgets::WindowTexts texts{
        .controls = {{"Label1", 214}, {"KodRadioGroup", 215, 216}, {"OKButton", 134}, {"StornoButton", 135}},
        .lists = {{"KodRadioGroup", {217, 218}}, {"FiskalRadioGroup", {1802, 1803}}},
    };
    return texts;
}

TNovyDialog::TNovyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NovyDialog"));
    auto *column = new QVBoxLayout(this);
    auto *label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    column->addWidget(label1);
    auto *lists = new QHBoxLayout;
    for (NovyChoice::Family family : {NovyChoice::Family::Eprom, NovyChoice::Family::Flash}) {
        auto *box = new QGroupBox(QString::fromLatin1(NovyChoice::FamilyName(family)), this);
        auto *boxColumn = new QVBoxLayout(box);
        QListWidget *list = ModelList(family, box);
        boxColumn->addWidget(list);
        lists->addWidget(box);
        (family == NovyChoice::Family::Eprom ? m_eprom : m_flash) = list;
        connect(list, &QListWidget::itemSelectionChanged, this, [this, family, list] {
            if (!list->selectedItems().isEmpty())
                SelectItem(family);
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { OKButtonClick(); });
    }
    column->addLayout(lists);

    auto radios = [this, column](const char *name, std::initializer_list<const char *> texts, QButtonGroup *&group) {
        auto *box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(name));
        auto *row = new QHBoxLayout(box);
        group = new QButtonGroup(box);
        int id = 0;
        for (const char *text : texts) {
            auto *radio = new QRadioButton(platform::ToQ(text), box);
            group->addButton(radio, id++);
            row->addWidget(radio);
        }
        column->addWidget(box);
        return box;
    };
    m_fiskalBox = radios("FiskalRadioGroup", {"", ""}, m_fiskal);
    m_kodBox = radios("KodRadioGroup", {"Windows 1250", "Latin 2 (852)"}, m_kod);

    // The bottom panel stands right below the fiscal choice, or where it would be when the
    // language has none; the dialog ends with the panel.
    m_bottomPanel = new QWidget(this);
    m_bottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    auto *bottom = new QHBoxLayout(m_bottomPanel);
    bottom->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_bottomPanel);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("StornoButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TNovyDialog::OKButtonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons);
    column->addWidget(m_bottomPanel);
    column->setSizeConstraint(QLayout::SetFixedSize);

    widgets::ApplyWindowTexts(*this, LanguageTexts());
    ApplyLanguageRules(widgets::LanguageRules(Language::Current().Base()));
}

void TNovyDialog::ApplyLanguageRules(const widgets::LanguageRuleSet &rules)
{
    FillModelLists();
    m_fiskalBox->setVisible(rules.fiscalChoice);
    m_kodBox->setVisible(false); // the file is always written in code page 1250
    layout()->activate();
}

void TNovyDialog::FillModelLists()
{
    FillModelList(m_eprom, NovyChoice::Family::Eprom);
    FillModelList(m_flash, NovyChoice::Family::Flash);
}

void TNovyDialog::SelectItem(NovyChoice::Family family)
{
    m_rada = family;
    QListWidget *other = family == NovyChoice::Family::Eprom ? m_flash : m_eprom;
    const QSignalBlocker block(other);
    other->clearSelection();
    other->setCurrentRow(-1, QItemSelectionModel::Clear);
}

void TNovyDialog::SetSelection(const NovyChoice::Selection &selection)
{
    for (QListWidget *list : {m_eprom, m_flash}) {
        const QSignalBlocker block(list);
        list->clearSelection();
        list->setCurrentRow(-1, QItemSelectionModel::Clear);
    }
    m_rada = selection.Rada;
    QListWidget *list = selection.Rada == NovyChoice::Family::Eprom ? m_eprom : m_flash;
    if (selection.Index >= 0 && selection.Index < list->count())
        list->setCurrentRow(selection.Index, QItemSelectionModel::ClearAndSelect);
    if (QAbstractButton *b = m_fiskal->button(selection.Fiskal))
        b->setChecked(true);
    if (QAbstractButton *b = m_kod->button(selection.Kod))
        b->setChecked(true);
}

NovyChoice::Selection TNovyDialog::Selection() const
{
    NovyChoice::Selection selection;
    selection.Rada = m_rada;
    const QListWidget *list = m_rada == NovyChoice::Family::Eprom ? m_eprom : m_flash;
    const QList<QListWidgetItem *> selected = list->selectedItems();
    selection.Index = selected.isEmpty() ? -1 : list->row(selected.first());
    selection.Fiskal = std::max(0, m_fiskal->checkedId());
    selection.Kod = std::max(0, m_kod->checkedId());
    return selection;
}

void TNovyDialog::SetChoicesFixed(bool fixed)
{
    if (fixed) {
        m_fiskal->button(0)->setChecked(true);
        m_kod->button(0)->setChecked(true);
    }
    m_fiskalBox->setEnabled(!fixed);
    m_kodBox->setEnabled(!fixed);
}

void TNovyDialog::OKButtonClick()
{
    if (m_eprom->selectedItems().isEmpty() && m_flash->selectedItems().isEmpty()) {
        widgets::ShowWarning(this, windowTitle(), platform::ToQ(LoadLangString(kNoModelId)));
        return;
    }
    accept();
}
