#include "keyboard/TKlavesaDesign.h"

#include "keyboard/KeyboardPictureFolder.h"
#include "keyboard/KeyboardText.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>

namespace {

std::string Flag(bool value)
{
    return value ? "A" : "N";
}

// Nearest integer of num / den (den > 0), halves to even, without floating point.
int RoundRatio(long long num, long long den)
{
    long long q = num / den;
    long long r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return static_cast<int>(q);
}

} // namespace

TKlavesaDesign::TKlavesaDesign() = default;
TKlavesaDesign::~TKlavesaDesign() = default;

void TKlavesaDesign::Assign(const TKlavesaDesign &other)
{
    if (&other == this)
        return;
    Name = other.Name;
    Line1 = other.Line1;
    Line2 = other.Line2;
    Line3 = other.Line3;
    Size1 = other.Size1;
    Size2 = other.Size2;
    Size3 = other.Size3;
    Style1 = other.Style1;
    Style2 = other.Style2;
    Style3 = other.Style3;
    Align1 = other.Align1;
    Align2 = other.Align2;
    Align3 = other.Align3;
    Rule1 = other.Rule1;
    Rule2 = other.Rule2;
    TextColor = other.TextColor;
    KeyColor = other.KeyColor;
    PictureCode = other.PictureCode;
    PictureAlign = other.PictureAlign;
    PictureFile = other.PictureFile;
}

std::array<std::string, TKlavesaDesign::RecordFieldCount> TKlavesaDesign::RecordFields() const
{
    using std::to_string;
    std::string picture = to_string(PictureCode);
    if (PictureCode == BitmapPicture)
        picture += PictureFile;
    return {Name,
            Line1,
            to_string(Size1),
            to_string(Style1),
            to_string(Align1),
            Line2,
            to_string(Size2),
            to_string(Style2),
            to_string(Align2),
            Line3,
            to_string(Size3),
            to_string(Style3),
            to_string(Align3),
            Flag(Rule1),
            Flag(Rule2),
            to_string(TextColor),
            to_string(KeyColor),
            picture,
            to_string(PictureAlign)};
}

void TKlavesaDesign::SetRecordFields(const std::array<std::string, RecordFieldCount> &f)
{
    using keyboard_text::IntOrZero;
    Name = f[0];
    Line1 = f[1];
    Size1 = IntOrZero(f[2]);
    Style1 = IntOrZero(f[3]);
    Align1 = IntOrZero(f[4]);
    Line2 = f[5];
    Size2 = IntOrZero(f[6]);
    Style2 = IntOrZero(f[7]);
    Align2 = IntOrZero(f[8]);
    Line3 = f[9];
    Size3 = IntOrZero(f[10]);
    Style3 = IntOrZero(f[11]);
    Align3 = IntOrZero(f[12]);
    Rule1 = f[13] == "A";
    Rule2 = f[14] == "A";
    TextColor = IntOrZero(f[15]);
    KeyColor = IntOrZero(f[16]);
    if (!f[17].empty() && f[17][0] == '9') {
        PictureCode = BitmapPicture;
        PictureFile = f[17].substr(1);
    } else {
        PictureCode = IntOrZero(f[17]);
        PictureFile.clear();
    }
    PictureAlign = IntOrZero(f[18]);
    LoadPicture();
}

void TKlavesaDesign::SaveToStream(ILineStream &stream) const
{
    for (const std::string &field : RecordFields())
        stream.WriteLine(field);
}

void TKlavesaDesign::LoadFromStream(ILineStream &stream)
{
    std::array<std::string, RecordFieldCount> fields;
    for (std::string &field : fields)
        field = stream.ReadLine();
    SetRecordFields(fields);
}

std::string TKlavesaDesign::ToText() const
{
    std::string line;
    for (std::string field : RecordFields()) {
        std::replace(field.begin(), field.end(), '~', '-');
        line += field;
        line += '~';
    }
    return line;
}

void TKlavesaDesign::FromText(const std::string &line)
{
    std::array<std::string, RecordFieldCount> fields;
    size_t start = 0;
    for (std::string &field : fields) {
        if (start > line.size())
            break;
        const size_t end = line.find('~', start);
        if (end == std::string::npos) {
            field = line.substr(start);
            start = line.size() + 1;
        } else {
            field = line.substr(start, end - start);
            start = end + 1;
        }
    }
    SetRecordFields(fields);
}

void TKlavesaDesign::LoadPicture()
{
    Picture.reset();
    // The name comes from a data file: only a plain file name inside the picture folder.
    if (PictureFile.empty() || PictureFile.find_first_of("/\\:") != std::string::npos || PictureFile == "." ||
        PictureFile == "..")
        return;
    const QString folder = QString::fromUtf8(KeyboardPictureFolder());
    const QString name = platform::ToQ(PictureFile);
    QString path = folder + name;
    if (!QFileInfo::exists(path)) {
        const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        const auto match = std::find_if(entries.begin(), entries.end(), [&name](const QString &entry) {
            return entry.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (match == entries.end())
            return;
        path = folder + *match;
    }
    auto image = std::make_unique<QImage>();
    if (image->load(path) && !image->isNull())
        Picture = std::move(image);
}

std::int32_t *TKlavesaDesign::SizeOfLine(int line)
{
    switch (line) {
    case 1:
        return &Size1;
    case 2:
        return &Size2;
    case 3:
        return &Size3;
    default:
        return nullptr;
    }
}

void TKlavesaDesign::SmallerFont(int line)
{
    std::int32_t *size = SizeOfLine(line);
    if (!size)
        return;
    const auto it = std::find(SizeOrder.begin(), SizeOrder.end(), *size);
    if (it != SizeOrder.end() && it != SizeOrder.begin())
        *size = *(it - 1);
}

void TKlavesaDesign::LargerFont(int line)
{
    std::int32_t *size = SizeOfLine(line);
    if (!size)
        return;
    const auto it = std::find(SizeOrder.begin(), SizeOrder.end(), *size);
    if (it != SizeOrder.end() && it + 1 != SizeOrder.end())
        *size = *(it + 1);
}

int TKlavesaDesign::FontHeightForSize(int sizeCode, int h)
{
    // H / 6.5, H / 5.5, H / 4.5, H x 2.9 / 8, H x 1.9 / 3, H / 2 as exact fractions, so that
    // a half is a half and not a binary neighbour of it.
    switch (sizeCode) {
    case 0:
        return RoundRatio(2LL * h, 13);
    case 1:
        return RoundRatio(2LL * h, 11);
    case 2:
        return RoundRatio(2LL * h, 9);
    case 3:
        return RoundRatio(29LL * h, 80);
    case 4:
        return RoundRatio(19LL * h, 30);
    case 5:
        return RoundRatio(h, 2);
    default:
        return 0;
    }
}

void TKlavesaDesign::SplitCaption(const std::function<int(const std::string &)> &measureWidth, int maxWidth)
{
    if (!Line2.empty() || !Line3.empty() || measureWidth(Line1) <= maxWidth)
        return;
    const std::string text = Line1;
    const size_t n = text.size();
    const size_t half = n / 2;
    const std::string first = text.substr(0, n - half);
    if (measureWidth(first) <= maxWidth) {
        Line1 = keyboard_text::Trim(first);
        Line2 = keyboard_text::Trim(text.substr(n - half));
        return;
    }
    const size_t t = n / 3;
    const size_t len1 = t + (n % 3 >= 1 ? 1 : 0);
    const size_t len2 = t + (n % 3 == 2 ? 1 : 0);
    Line1 = keyboard_text::Trim(text.substr(0, len1));
    Line2 = keyboard_text::Trim(text.substr(len1, len2));
    Line3 = keyboard_text::Trim(text.substr(len1 + len2));
}
