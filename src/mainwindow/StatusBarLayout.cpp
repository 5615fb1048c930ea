#include "mainwindow/StatusBarLayout.h"

#include "model/text/LangStrings.h"

int StatusBarLayout::PanelWidth(int statusBarWidth)
{
    return statusBarWidth >= 400 ? 300 : statusBarWidth / 2;
}

QRect StatusBarLayout::ProgressRect(const QRect &statusBar, int panelWidth)
{
    return QRect(statusBar.left() + panelWidth + 2, statusBar.top() + 2,
                 statusBar.width() - panelWidth - 2, statusBar.height() - 3);
}

namespace {

constexpr int kFiscalMarkStringId = 1800;

} // namespace

std::string StatusBarLayout::ModelText(const std::string &modelName, bool fiscal)
{
    std::string text = LoadLangString(66);
    if (modelName == "ECR 841F")
        text += " ECR 841/841R (flash)";
    else if (modelName == "ECR 903F")
        text += " " + modelName + "/538F plus";
    else
        text += " " + modelName;
    if (fiscal)
        text += " " + LoadLangString(kFiscalMarkStringId);
    return text;
}
