#include "model/text/LanguageFormats.h"

#include "model/text/Language.h"

#include <QString>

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

char DateSeparator(int base)
{
    return DateFormat(base)[1];
}

std::string DateText(const QDate &date, int base)
{
    const char separator = DateSeparator(base);
    return QString::asprintf("%d%c%d%c%04d", date.day(), separator, date.month(), separator, date.year())
        .toStdString();
}

std::string DateTimeText(const QDateTime &moment, int base)
{
    const QTime time = moment.time();
    return DateText(moment.date(), base) +
           QString::asprintf(" %d:%02d:%02d", time.hour(), time.minute(), time.second()).toStdString();
}

std::string DateText(const QDate &date)
{
    return DateText(date, Language::Current().Base());
}

std::string DateTimeText(const QDateTime &moment)
{
    return DateTimeText(moment, Language::Current().Base());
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
