#include "mainwindow/StartDispatcher.h"

#include <QFileInfo>
#include <QString>

#include <array>
#include <utility>

StartDispatcher::Inputs StartDispatcher::InputsFor(const StartOptions &options)
{
    Inputs in;
    in.StartFileName = options.StartFileName;
    in.StartFileExists =
        !in.StartFileName.empty() && QFileInfo(QString::fromStdString(in.StartFileName)).isFile();
    in.JournalOnly = options.JournalOnly;
    in.StartModelCode = options.StartModelCode;
    in.StartOnlineWindow = options.StartOnlineWindow;
    return in;
}

std::string StartDispatcher::ModelNameForCode(const std::string &code)
{
    static const std::array<std::pair<const char *, const char *>, 21> kCodes{{
        {"511", "ECR 511T"},        {"21", "ECR 21T"},         {"22", "ECR 22T/24T"},
        {"512", "ECR 512T/512TF"},  {"707", "ECR 707T/707TF"}, {"514", "ECR 514T/514TF"},
        {"708", "ECR 708T/708TF"},  {"702", "ECR 702T/702TF"}, {"815", "ECR 815"},
        {"841", "ECR 841/841R"},    {"841F", "ECR 841F"},      {"538", "ECR 538F"},
        {"903", "ECR 903F"},        {"904", "ECR 904F"},       {"906", "ECR 906F"},
        {"620", "KX-620/622"},      {"2748F", "KX-2748F"},     {"2736F", "KX-2736F"},
        {"2730F", "KX-2730F"},      {"2730S", "KX-2730S"},     {"2736S", "KX-2736S"},
    }};
    for (const auto &[switchValue, name] : kCodes)
        if (code == switchValue)
            return name;
    return {};
}

StartDispatcher::Start StartDispatcher::Decide(const Inputs &in)
{
    if (!in.StartFileName.empty() && in.StartFileExists)
        return Start::OpenFile;
    if (in.JournalOnly)
        return Start::JournalOnly;
    if (!ModelNameForCode(in.StartModelCode).empty())
        return Start::NewModel;
    return Start::Welcome;
}

StartDispatcher::Start StartDispatcher::Run(const Inputs &in, const Hooks &hooks)
{
    const Start start = Decide(in);
    switch (start) {
    case Start::OpenFile:
        if (hooks.OpenDataFile)
            hooks.OpenDataFile(platform::Path(in.StartFileName));
        break;
    case Start::JournalOnly:
        if (hooks.NewDataSet)
            hooks.NewDataSet();
        if (hooks.SelectJournalFile)
            hooks.SelectJournalFile();
        break;
    case Start::NewModel:
        if (hooks.NewDataSet)
            hooks.NewDataSet();
        break;
    case Start::Welcome: {
        const int choice = hooks.RunWelcomeDialog ? hooks.RunWelcomeDialog() : 0;
        if (choice == 1 && hooks.NewDataSet)
            hooks.NewDataSet();
        else if (choice == 2 && hooks.OpenDataFileDialog)
            hooks.OpenDataFileDialog();
        break;
    }
    }
    const int window = in.StartOnlineWindow;
    if (window >= 1 && window <= 4 && hooks.OpenOnlineWindow &&
        (!hooks.OnlineMenuEnabled || hooks.OnlineMenuEnabled(window)))
        hooks.OpenOnlineWindow(window);
    return start;
}
