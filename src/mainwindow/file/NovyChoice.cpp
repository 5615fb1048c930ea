#include "mainwindow/file/NovyChoice.h"

#include "platform/Registry.h"

const std::vector<NovyChoice::Model> &NovyChoice::Models(Family family)
{
    static const std::vector<Model> kEprom = {
        {"ECR 21T", "ECR 21T"},   {"ECR 22T/24T", "ECR 22T/24T"},   {"ECR 511T", "ECR 511T"},
        {"ECR 815", "ECR 815"},   {"ECR 841/841R", "ECR 841/841R"}, {"ECR 538F", "ECR 538F"},
        {"ECR 903F/538F plus", "ECR 903F"},
    };
    static const std::vector<Model> kFlash = {
        {"ECR 512T/512TF", "ECR 512T/512TF"}, {"ECR 702T/702TF", "ECR 702T/702TF"},
        {"ECR 514T/514TF", "ECR 514T/514TF"}, {"ECR 707T/707TF", "ECR 707T/707TF"},
        {"ECR 708T/708TF", "ECR 708T/708TF"}, {"ECR 841/841R (flash)", "ECR 841F"},
        {"ECR 904F", "ECR 904F"},
    };
    return family == Family::Eprom ? kEprom : kFlash;
}

const char *NovyChoice::FamilyName(Family family) { return family == Family::Eprom ? "EPROM" : "FLASH"; }

namespace {

bool Find(const std::string &caption, NovyChoice::Selection &selection)
{
    if (caption.empty())
        return false;
    for (NovyChoice::Family family : {NovyChoice::Family::Eprom, NovyChoice::Family::Flash}) {
        const auto &models = NovyChoice::Models(family);
        for (size_t i = 0; i < models.size(); ++i)
            if (caption == models[i].Caption) {
                selection.Rada = family;
                selection.Index = static_cast<int>(i);
                return true;
            }
    }
    return false;
}

} // namespace

NovyChoice::Selection NovyChoice::LoadLastChoice(const platform::Registry &registry)
{
    Selection selection;
    if (!Find(registry.ReadString("NovyPokl"), selection) && !Find(registry.ReadString("Pokladna"), selection)) {
        selection.Rada = Family::Eprom;
        selection.Index = 0;
    }
    selection.Kod = 0;
    selection.Fiskal = registry.ReadInteger("NovyFiskal", 0) == 1 ? 1 : 0;
    return selection;
}

void NovyChoice::SaveChoice(platform::Registry &registry, const Selection &selection)
{
    const auto &models = Models(selection.Rada);
    const bool valid = selection.Index >= 0 && selection.Index < static_cast<int>(models.size());
    registry.WriteString("NovyPokl", valid ? models[static_cast<size_t>(selection.Index)].Caption : "");
    registry.WriteInteger("NovyKod", selection.Kod);
    registry.WriteInteger("NovyFiskal", selection.Fiskal);
}

std::string NovyChoice::SelectedModelName(const Selection &selection)
{
    const auto &models = Models(selection.Rada);
    if (selection.Index < 0 || selection.Index >= static_cast<int>(models.size()))
        return {};
    return models[static_cast<size_t>(selection.Index)].ModelName;
}
