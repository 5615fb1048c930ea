#include "linkforms/TCompareDialog.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TCompareDialog::TCompareDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Result of compare"));
    auto *layout = new QVBoxLayout(this);
    CompareTree = new QTreeWidget(this);
    CompareTree->setHeaderHidden(true);
    CloseButton = new QPushButton(platform::ToQ(LoadLangString(136)), this);
    layout->addWidget(CompareTree, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(420, 360);
}

void TCompareDialog::SetResult(const std::vector<CompareNode> &nodes)
{
    CompareTree->clear();
    for (const CompareNode &node : nodes) {
        auto *file = new QTreeWidgetItem(CompareTree, {platform::ToQ(node.FileName)});
        for (const std::string &line : node.Lines)
            new QTreeWidgetItem(file, {platform::ToQ(line)});
    }
    CompareTree->expandAll();
}
