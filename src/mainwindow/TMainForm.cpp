#include "mainwindow/TMainForm.h"

#include "model/text/LangStrings.h"
#include "platform/CodePage.h"


namespace {
constexpr const char *kVersion = "3.04.05";
}

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    resize(800, 600);
    ApplyLanguage();
}

std::string TMainForm::MainTitle() { return LoadLangString(236) + " " + LoadLangString(65) + " " + kVersion; }

void TMainForm::ApplyLanguage()
{
    setWindowTitle(platform::ToQ(MainTitle()));
}
