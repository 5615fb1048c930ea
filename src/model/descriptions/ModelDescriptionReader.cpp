#include "model/descriptions/ModelDescriptionReader.h"

#include "model/descriptions/TPopisText28.h"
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

ModelDescriptionReader::ModelDescriptionReader(Model model) : m_model(std::move(model))
{
    m_description.OptionSets.resize(m_model.optionSetSections.size());
}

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

void ModelDescriptionReader::StartList(std::optional<std::vector<std::string>> &list, bool condition)
{
    if (!condition) {
        m_section = Section::Ignored;
        return;
    }
    StartList(list.emplace(), true);
}

void ModelDescriptionReader::StartSection(const std::string &line)
{
    m_section = Section::Ignored;
    m_lineIndex = 0;
    const std::string &model = m_model.name;
    const bool kx620 = model == "KX-620/622";
    const bool ecr27x = model == "ECR 707T/707TF" || model == "ECR 708T/708TF" || model == "ECR 702T/702TF";
    ModelDescription &d = m_description;

    if (StartsWith(line, "~SKUPINA ")) {
        int group = 0;
        m_group = StrToIntOrZero(TrimRightCz(TrimLeftCz(After(line, "~SKUPINA "))), group, false) ? group : 0;
        m_section = Section::Group;
    } else if (StartsWith(line, "~SOUBOR ")) {
        m_file = FileNumber(line, 8);
        m_section = Section::File;
    } else if (StartsWith(line, "~NAPOVEDA ")) {
        StartList(d.Files[FileNumber(line, 10)].Help, true);
    } else if (StartsWith(line, "~REGISTRY ") || StartsWith(line, "~FISKALREGISTRY ")) {
        const bool fiscalOnly = line[1] == 'F';
        const int number = FileNumber(line, fiscalOnly ? 16 : 10);
        if (!fiscalOnly || m_model.fiscal)
            StartList(d.Files[number].Switches, true);
    } else if (StartsWith(line, "~RADKY")) {
        if (m_file != 0) {
            auto &names = d.Files[m_file].LineNames;
            names.emplace();
            m_list = &*names;
            m_section = Section::LineNames;
        }
    } else if (StartsWith(line, "~KLAVESY FUNKCNI:")) {
        d.KeyFunctions = HeadedLines{After(line, "~KLAVESY FUNKCNI:"), {}};
        StartList(d.KeyFunctions->Lines, true);
    } else if (StartsWith(line, "~KLAVESY PLATEBNI")) {
        d.TenderPrefix = AfterSeparator(line, "~KLAVESY PLATEBNI");
    } else if (StartsWith(line, "~KLAVESY OBSLUHY")) {
        d.ClerkPrefix = AfterSeparator(line, "~KLAVESY OBSLUHY");
    } else if (StartsWith(line, "~KLAVESY HSPLU")) {
        d.GroupPrefix = AfterSeparator(line, "~KLAVESY HSPLU");
    } else if (StartsWith(line, "~KLAVESY PLU")) {
        d.PLUPrefix = AfterSeparator(line, "~KLAVESY PLU");
    } else if (StartsWith(line, "~KLAVESY ZS")) {
        d.DeptPrefix = AfterSeparator(line, "~KLAVESY ZS");
    } else if (StartsWith(line, "~KLAVESA BON")) {
        d.BonCaption = AfterSeparator(line, "~KLAVESA BON");
    } else if (StartsWith(line, "~KLAVESA ZURNAL")) {
        d.JournalCaption = AfterSeparator(line, "~KLAVESA ZURNAL");
    } else if (StartsWith(line, "~KLAVESY KUCHYN")) {
        d.Kitchen = HeadedLines{AfterSeparator(line, "~KLAVESY KUCHYN"), {}};
        StartList(d.Kitchen->Lines, true);
    } else if (StartsWith(line, "~RESETY ")) {
        d.ResetsCaption = After(line, "~RESETY ");
        m_section = Section::Resets;
    } else if (StartsWith(line, "~RESET1 ")) {
        d.ResetTitles[0] = After(line, "~RESET1 ");
    } else if (StartsWith(line, "~RESET2 ")) {
        d.ResetTitles[1] = After(line, "~RESET2 ");
    } else if (StartsWith(line, "~POPIS14")) {
        StartList(d.SRegisterTexts, !kx620);
    } else if (StartsWith(line, "~KX620POPIS14")) {
        StartList(d.SRegisterTexts, kx620);
    } else if (StartsWith(line, "~POPIS18")) {
        StartList(d.File18Texts, true);
    } else if (StartsWith(line, "~POPIS23")) {
        StartList(d.ComPortTexts, true);
    } else if (StartsWith(line, "~KX620POPIS23")) {
        StartList(d.ComPortTexts, kx620);
    } else if (StartsWith(line, "~ECR27xPOPIS23")) {
        StartList(d.ComPortTexts, ecr27x);
    } else if (StartsWith(line, "~POPISPORTY23")) {
        StartList(d.PortNames, true);
    } else if (StartsWith(line, "~POPIS87")) {
        StartList(d.JournalTexts, true);
    } else if (StartsWith(line, "~POPIS72")) {
        StartList(d.Report72Texts, true);
    } else if (StartsWith(line, "~POPIS74")) {
        StartList(d.Report74Texts, true);
    } else if (StartsWith(line, "~POPIS24") || StartsWith(line, "~POP24KX620") ||
               StartsWith(line, "~POP24ECR22") || StartsWith(line, "~FISKALPOPIS24")) {
        bool condition = true;
        if (StartsWith(line, "~POP24KX620"))
            condition = kx620;
        else if (StartsWith(line, "~POP24ECR22"))
            condition = model == "ECR 22T/24T" || ecr27x;
        else if (StartsWith(line, "~FISKALPOPIS24"))
            condition = m_model.fiscal;
        if (condition) {
            d.PopisTexty.emplace();
            m_section = Section::PopisText;
        }
    } else if (StartsWith(line, "~TISK3958X")) {
        d.Texts28.emplace();
        m_section = Section::Text28Print;
    } else if (StartsWith(line, "~LCD3958X")) {
        m_section = Section::Text28Display;
    } else if (StartsWith(line, "~ENDOF3958X")) {
        if (d.Texts28)
            d.Texts28->Build();
    } else if (StartsWith(line, "~STATUSY")) {
        StartList(d.HelpTexts, true);
    } else if (StartsWith(line, "~DEF")) {
        // One list per variant key; the key met again replaces its list.
        auto &lists = d.DefaultData;
        auto it =
            std::find_if(lists.begin(), lists.end(), [&](const auto &data) { return data.Key == line; });
        if (it == lists.end())
            it = lists.insert(lists.end(), DefaultDataSection{line, {}});
        StartList(it->Lines, true);
    } else if (StartsWith(line, "~POPIS26")) {
        m_section = Section::GridTexts;
    } else {
        for (size_t set = 0; set < m_model.optionSetSections.size(); ++set) {
            if (StartsWith(line, m_model.optionSetSections[set].c_str())) {
                StartList(d.OptionSets[set], true);
                break;
            }
        }
    }
}

void ModelDescriptionReader::ReadSectionLine(const std::string &line)
{
    const int index = m_lineIndex++;
    ModelDescription &d = m_description;
    switch (m_section) {
    case Section::Ignored:
        break;
    case Section::Group:
        if (index == 0 && m_group >= 1 && m_group <= 3)
            d.GroupCaptions[static_cast<size_t>(m_group - 1)] = line;
        break;
    case Section::File: {
        FileDescription &file = d.Files[m_file];
        if (index == 0) {
            file.Name = line;
            file.Group = m_group;
        } else {
            file.ColumnCaptions[index - 1] = line;
        }
        break;
    }
    case Section::LineNames:
        if (line[0] == '#') {
            // "#", the length L of a model name in two digits, the name: for that model only.
            int length = 0;
            if (line.size() < 3 || !IsAllDigits(line.substr(1, 2)) ||
                !StrToIntOrZero(line.substr(1, 2), length, false))
                break;
            if (line.size() >= 3 + static_cast<size_t>(length) &&
                line.substr(3, static_cast<size_t>(length)) == m_model.name)
                m_list->push_back(line.substr(3 + static_cast<size_t>(length)));
        } else {
            m_list->push_back(line);
        }
        break;
    case Section::Resets:
        d.ResetNames[index] = line;
        break;
    case Section::List:
        m_list->push_back(line);
        break;
    case Section::PopisText:
        d.PopisTexty->push_back(
            TPopisText::FromLine(line, d.PopisTexty->empty() ? nullptr : &d.PopisTexty->back()));
        break;
    case Section::Text28Print:
        if (d.Texts28)
            d.Texts28->Add(line, TPopisText28::PrintKind);
        break;
    case Section::Text28Display:
        if (d.Texts28)
            d.Texts28->Add(line, TPopisText28::DisplayKind);
        break;
    case Section::GridTexts:
        d.GridTextLines.push_back(line);
        break;
    }
}
