#include "model/descriptions/ModelDescriptionReader.h"

#include "model/descriptions/TPopisText28.h"
#include "model/files/RegisterFileNo.h"
#include "model/files/TSoubory.h"
#include "model/text/LangStrings.h"
#include "model/text/RegisterData.h"
#include "model/text/TextRoutines.h"

#include <algorithm>

namespace {

bool StartsWith(const std::string &line, const char *keyword)
{
    return line.compare(0, std::char_traits<char>::length(keyword), keyword) == 0;
}

// The text after the keyword and one separator character.
std::string AfterSeparator(const std::string &line, const char *keyword)
{
    const size_t from = std::char_traits<char>::length(keyword) + 1;
    return line.size() > from ? line.substr(from) : std::string();
}

std::string After(const std::string &line, const char *keyword)
{
    return line.substr(std::char_traits<char>::length(keyword));
}

} // namespace

ModelDescriptionReader::ModelDescriptionReader(TSoubory &set) : m_set(set) {}

void ModelDescriptionReader::ReadBlock(int absoluteId)
{
    int count = 0;
    if (!StrToIntOrZero(TrimRightCz(TrimLeftCz(LoadLangString(absoluteId, 0))), count, false))
        count = 0;
    m_section = Section::Ignored;
    for (int i = 1; i <= count; ++i) {
        const std::string line = LoadLangString(absoluteId + i, 0);
        if (!line.empty())
            ReadLine(line);
    }
}

void ModelDescriptionReader::ReadLine(const std::string &line)
{
    if (line.empty())
        return;
    if (line[0] == '~')
        StartSection(line);
    else
        ReadSectionLine(line);
}

int ModelDescriptionReader::FileNumber(const std::string &line, size_t keywordLength) const
{
    const std::string text = TrimRightCz(TrimLeftCz(line.substr(keywordLength)));
    int number = 0;
    if (!StrToIntOrZero(text, number, false))
        throw EConvertError("'" + text + "' is not a valid integer value (model description line \"" + line +
                            "\")");
    return number;
}

void ModelDescriptionReader::StartList(std::vector<std::string> &list, bool condition)
{
    if (!condition) {
        m_section = Section::Ignored;
        return;
    }
    list.clear();
    m_list = &list;
    m_section = Section::List;
}

void ModelDescriptionReader::StartSection(const std::string &line)
{
    m_section = Section::Ignored;
    m_lineIndex = 0;
    const std::string &model = m_set.ModelName;
    const bool kx620 = model == "KX-620/622";
    const bool ecr27x = model == "ECR 707T/707TF" || model == "ECR 708T/708TF" || model == "ECR 702T/702TF";
    TKlavFunkce &functions = m_set.KeyFunctions;

    if (StartsWith(line, "~SKUPINA ")) {
        int group = 0;
        m_group = StrToIntOrZero(TrimRightCz(TrimLeftCz(After(line, "~SKUPINA "))), group, false) ? group : 0;
        m_section = Section::Group;
    } else if (StartsWith(line, "~SOUBOR ")) {
        m_file = m_set.GetSoubor(FileNumber(line, 8));
        m_section = Section::File;
    } else if (StartsWith(line, "~NAPOVEDA ")) {
        m_target = m_set.GetSoubor(FileNumber(line, 10));
        if (m_target) {
            m_target->Descriptions.clear();
            m_section = Section::Help;
        }
    } else if (StartsWith(line, "~REGISTRY ") || StartsWith(line, "~FISKALREGISTRY ")) {
        const bool fiscalOnly = line[1] == 'F';
        TSoubor *file = m_set.GetSoubor(FileNumber(line, fiscalOnly ? 16 : 10));
        if (file && file->OptionSwitches && (!fiscalOnly || m_set.Fiscal)) {
            m_switches = file->OptionSwitches.get();
            m_switches->Clear();
            m_section = Section::Switches;
        }
    } else if (StartsWith(line, "~RADKY")) {
        if (m_file && m_file->Interpreter) {
            m_file->Interpreter->ClearLineNames();
            m_section = Section::LineNames;
        }
    } else if (StartsWith(line, "~KLAVESY FUNKCNI:")) {
        functions.FuncPrefix = After(line, "~KLAVESY FUNKCNI:");
        functions.Functions.clear();
        m_section = Section::KeyFunctions;
    } else if (StartsWith(line, "~KLAVESY PLATEBNI")) {
        functions.TenderPrefix = AfterSeparator(line, "~KLAVESY PLATEBNI");
    } else if (StartsWith(line, "~KLAVESY OBSLUHY")) {
        functions.ClerkPrefix = AfterSeparator(line, "~KLAVESY OBSLUHY");
    } else if (StartsWith(line, "~KLAVESY HSPLU")) {
        functions.GroupPrefix = AfterSeparator(line, "~KLAVESY HSPLU");
    } else if (StartsWith(line, "~KLAVESY PLU")) {
        functions.PLUPrefix = AfterSeparator(line, "~KLAVESY PLU");
    } else if (StartsWith(line, "~KLAVESY ZS")) {
        functions.DeptPrefix = AfterSeparator(line, "~KLAVESY ZS");
    } else if (StartsWith(line, "~KLAVESA BON")) {
        functions.BonCaption = AfterSeparator(line, "~KLAVESA BON");
    } else if (StartsWith(line, "~KLAVESA ZURNAL")) {
        functions.JournalCaption = AfterSeparator(line, "~KLAVESA ZURNAL");
    } else if (StartsWith(line, "~KLAVESY KUCHYN")) {
        functions.CookPrefix = AfterSeparator(line, "~KLAVESY KUCHYN");
        functions.KitchenNames.clear();
        m_section = Section::Kitchen;
    } else if (StartsWith(line, "~RESETY ")) {
        m_set.ResetsCaption = After(line, "~RESETY ");
        m_section = Section::Resets;
    } else if (StartsWith(line, "~RESET1 ")) {
        m_set.ResetTitles[0] = After(line, "~RESET1 ");
    } else if (StartsWith(line, "~RESET2 ")) {
        m_set.ResetTitles[1] = After(line, "~RESET2 ");
    } else if (StartsWith(line, "~POPIS14")) {
        StartList(m_set.SRegisterTexts, !kx620);
    } else if (StartsWith(line, "~KX620POPIS14")) {
        StartList(m_set.SRegisterTexts, kx620);
    } else if (StartsWith(line, "~POPIS18")) {
        StartList(m_set.File18Texts, true);
    } else if (StartsWith(line, "~POPIS23")) {
        StartList(m_set.ComPortTexts, true);
    } else if (StartsWith(line, "~KX620POPIS23")) {
        StartList(m_set.ComPortTexts, kx620);
    } else if (StartsWith(line, "~ECR27xPOPIS23")) {
        StartList(m_set.ComPortTexts, ecr27x);
    } else if (StartsWith(line, "~POPISPORTY23")) {
        StartList(m_set.PortNames, true);
    } else if (StartsWith(line, "~POPIS87")) {
        StartList(m_set.JournalTexts, true);
    } else if (StartsWith(line, "~POPIS72")) {
        StartList(m_set.Report72Texts, true);
    } else if (StartsWith(line, "~POPIS74")) {
        StartList(m_set.Report74Texts, true);
    } else if (StartsWith(line, "~POPIS24") || StartsWith(line, "~POP24KX620") ||
               StartsWith(line, "~POP24ECR22") || StartsWith(line, "~FISKALPOPIS24")) {
        bool condition = true;
        if (StartsWith(line, "~POP24KX620"))
            condition = kx620;
        else if (StartsWith(line, "~POP24ECR22"))
            condition = model == "ECR 22T/24T" || ecr27x;
        else if (StartsWith(line, "~FISKALPOPIS24"))
            condition = m_set.Fiscal;
        if (condition) {
            m_set.PopisTexty.clear();
            m_section = Section::PopisText;
        }
    } else if (StartsWith(line, "~TISK3958X")) {
        m_set.Texts28.Clear();
        m_section = Section::Text28Print;
    } else if (StartsWith(line, "~LCD3958X")) {
        m_section = Section::Text28Display;
    } else if (StartsWith(line, "~ENDOF3958X")) {
        m_set.BuildText28Layout();
    } else if (StartsWith(line, "~STATUSY")) {
        StartList(m_set.HelpTexts, true);
    } else if (StartsWith(line, "~DEF")) {
        // One list per variant key; the key met again replaces its list.
        auto &lists = m_set.DefaultDataLists;
        auto it = std::find_if(lists.begin(), lists.end(), [&](const auto &d) { return d.Key == line; });
        if (it == lists.end())
            it = lists.insert(lists.end(), TSoubory::DefaultData{line, {}});
        StartList(it->Lines, true);
    } else if (StartsWith(line, "~POPIS26")) {
        m_section = Section::GridTexts;
    } else {
        for (int set = 1; set <= TSoubory::OptionSetCount; ++set) {
            if (StartsWith(line, TSoubory::OptionSetSection(set).c_str())) {
                m_switches = &m_set.OptionSet(set);
                m_switches->Clear();
                m_section = Section::Switches;
                break;
            }
        }
    }
}

void ModelDescriptionReader::ReadSectionLine(const std::string &line)
{
    const int index = m_lineIndex++;
    switch (m_section) {
    case Section::Ignored:
        break;
    case Section::Group:
        if (index == 0 && m_group >= 1 && m_group <= 3)
            m_set.GroupCaptions[static_cast<size_t>(m_group - 1)] = line;
        break;
    case Section::File:
        if (!m_file)
            break;
        if (index == 0) {
            m_file->Name = line;
            m_file->Group = static_cast<std::uint8_t>(m_group);
        } else if (TSloupec *column = m_file->GetColumn(index - 1)) {
            const int n = m_file->Number;
            const bool message = n == RegisterFile::LogoMessages || n == RegisterFile::AdMessages ||
                                 n == RegisterFile::OrderMessages || n == RegisterFile::GcpLogo;
            column->Caption = message && index - 1 == 1
                                  ? PadRightTo(line, static_cast<size_t>(column->TextWidth(false)))
                                  : line;
        }
        break;
    case Section::Help:
        m_target->Descriptions.push_back(line);
        break;
    case Section::Switches:
        m_switches->AddFromText(line);
        break;
    case Section::LineNames:
        if (line[0] == '#') {
            // "#", the length L of a model name in two digits, the name: for that model only.
            int length = 0;
            if (line.size() < 3 || !IsAllDigits(line.substr(1, 2)) ||
                !StrToIntOrZero(line.substr(1, 2), length, false))
                break;
            if (line.size() >= 3 + static_cast<size_t>(length) &&
                line.substr(3, static_cast<size_t>(length)) == m_set.ModelName)
                m_file->Interpreter->AddLineName(line.substr(3 + static_cast<size_t>(length)));
        } else {
            m_file->Interpreter->AddLineName(line);
        }
        break;
    case Section::KeyFunctions:
        m_set.KeyFunctions.AddFromText(line);
        break;
    case Section::Kitchen:
        m_set.KeyFunctions.KitchenNames.push_back(line);
        break;
    case Section::Resets:
        if (TSoubor *reset = m_set.ResetCommand(index))
            reset->Name = line;
        break;
    case Section::List:
        m_list->push_back(line);
        break;
    case Section::PopisText:
        m_set.AddPopisText(line);
        break;
    case Section::Text28Print:
        m_set.AddPopisText28(line, TPopisText28::PrintKind);
        break;
    case Section::Text28Display:
        m_set.AddPopisText28(line, TPopisText28::DisplayKind);
        break;
    case Section::GridTexts:
        m_set.ParseGridTextLine(line);
        break;
    }
}
