#include "model/text/LanguageFormats.h"

#include "model/text/Language.h"

#include <cstdlib>

namespace LanguageFormats {
namespace {

constexpr int kCzechBase = 12000;
constexpr int kEnglishBase = 27000;
constexpr int kSlovakBase = 39000;

} // namespace

int PluralIndex(int base, long long count)
{
    const unsigned long long n = count < 0 ? 0ULL - static_cast<unsigned long long>(count) : count;
    if (n == 1)
        return 0;
    if ((base == kCzechBase || base == kSlovakBase) && n >= 2 && n <= 4)
        return 1;
    return 2;
}

std::string CountText(const std::string &forms, int base, long long count)
{
    int wanted = PluralIndex(base, count);
    std::string form;
    std::size_t from = 0;
    for (int index = 0;; ++index) {
        const std::size_t bar = forms.find('|', from);
        form = forms.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
        if (index == wanted || bar == std::string::npos)
            break;
        from = bar + 1;
    }
    const std::size_t at = form.find("%d");
    if (at != std::string::npos)
        form.replace(at, 2, std::to_string(count));
    return form;
}

const char *DateFormat(int base)
{
    return base == kEnglishBase ? "d/M/yyyy" : "d.M.yyyy";
}

char DecimalSeparator(int base)
{
    return base == kEnglishBase ? '.' : ',';
}

char DecimalSeparator()
{
    return DecimalSeparator(Language::Current().Base());
}

std::string WithDecimalSeparator(std::string number, int base)
{
    const std::size_t dot = number.find('.');
    if (dot != std::string::npos)
        number[dot] = DecimalSeparator(base);
    return number;
}

} // namespace LanguageFormats
