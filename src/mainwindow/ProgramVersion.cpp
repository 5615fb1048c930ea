#include "mainwindow/ProgramVersion.h"

#include "model/text/LangStrings.h"

std::string ProgramTitle()
{
    return LoadLangString(236) + " " + LoadLangString(65) + " " + kProgramVersion;
}
