#include "keyboard/TKlavesaDesign.h"

#include "keyboard/KeyboardPictureFolder.h"
#include "keyboard/KeyCodeMeaning.h"
#include "keyboard/KeyboardText.h"
#include "keyboard/RegisterTextFamily.h"
#include "platform/CodePage.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPolygon>

#include <algorithm>
#include <cmath>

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

QColor ToQColor(WinColor value)
{
    return QColor(value & 255, (value >> 8) & 255, (value >> 16) & 255);
}

// The rectangle (l, t)-(r, b) as the drawing calls of the keyboard mean it: it covers r - l by
// b - t pixels, its outline running through the outermost of them.
QRect Outline(int l, int t, int r, int b)
{
    return QRect(l, t, r - l - 1, b - t - 1);
}

void FillBar(QPainter &painter, int l, int t, int r, int b)
{
    if (r > l && b > t)
        painter.drawRect(Outline(l, t, r, b));
}

void Triangle(QPainter &painter, QPoint apex, QPoint corner1, QPoint corner2)
{
    painter.drawPolygon(QPolygon({apex, corner1, corner2}));
}

// Half of a length, rounded to the nearest integer with halves to even.
int RoundedHalf(double length)
{
    return static_cast<int>(std::nearbyint(length / 2.0));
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

void TKlavesaDesign::SplitCaption(int maxWidth, int h)
{
    const QFontMetrics metrics(CaptionFont(Size1, Style1, h, CaptionIsRegisterText()));
    SplitCaption(
        [&metrics](const std::string &text) { return metrics.horizontalAdvance(platform::ToQ(text)); },
        maxWidth);
}

void TKlavesaDesign::ApplyFontStyle(QFont &font, int style)
{
    font.setItalic(style == 1 || style == 3);
    font.setBold(style == 2 || style == 3);
}

QFont TKlavesaDesign::CaptionFont(int sizeCode, int style, int h, bool registerText)
{
    QFont font(registerText ? RegisterTextFamily() : QGuiApplication::font().family());
    font.setStyleHint(registerText ? QFont::Monospace : QFont::SansSerif);
    if (registerText) {
        font.setFixedPitch(true);
        font.setKerning(false);
    }
    font.setPixelSize(std::max(1, FontHeightForSize(sizeCode, h)));
    ApplyFontStyle(font, style);
    return font;
}

bool TKlavesaDesign::CaptionIsRegisterText() const
{
    // The name is the key's code and the level's suffix ("1", "2"; none on level 0).
    if (Name.size() < 4 || Name.size() > 5)
        return false;
    const int level = Name.size() == 5 ? Name[4] - '0' : 0;
    if (level < 0 || level > 2)
        return false;
    switch (KeyCodeMeaning::Decode(Name.substr(0, 4), level).Kind) {
    case KeyCodeKind::PLU:
    case KeyCodeKind::Department:
    case KeyCodeKind::KitchenMessage:
    case KeyCodeKind::Tender:
    case KeyCodeKind::Clerk:
    case KeyCodeKind::PLUGroup:
        return true;
    default:
        return false;
    }
}

void TKlavesaDesign::Draw(QPainter &painter, bool selected, bool rounded, int h, int width, int height,
                          int left, int top) const
{
    if (width <= 0 || height <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // 1. Face and frame: a three-pixel frame centred on the outline one pixel outside the key
    // (in the highlight colour when selected, else in the button face around a black one-pixel
    // frame), the face inside. The wide frame is filled rather than stroked: the same pixels
    // along the edges at a fraction of the cost.
    const QPalette palette = QGuiApplication::palette();
    const double radius = (h / 6) / 2.0;
    const auto shape = [&](const QRect &rect, double r) {
        if (rounded && r > 0)
            painter.drawRoundedRect(rect, r, r, Qt::AbsoluteSize);
        else
            painter.drawRect(rect);
    };
    const QColor face = ToQColor(KeyColor);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(selected ? QPalette::Highlight : QPalette::Button));
    shape(QRect(left - 2, top - 2, width + 4, height + 4), radius + 1.5);
    painter.setBrush(face);
    if (selected) {
        shape(QRect(left + 1, top + 1, width - 2, height - 2), radius - 1.5);
    } else {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        shape(Outline(left, top, left + width, top + height), radius);
    }

    // 2. Everything else stays inside the frame.
    painter.setClipRect(QRect(left + 1, top + 1, width - 2, height - 2));

    // 3. Pen, brush and text in the text colour.
    const QColor textColour = ToQColor(TextColor);
    painter.setPen(QPen(textColour, 1, Qt::SolidLine));
    painter.setBrush(textColour);
    const bool registerText = CaptionIsRegisterText();
    const int margin = QFontMetrics(CaptionFont(Size2, 0, h, registerText)).horizontalAdvance(QLatin1Char('A'));
    int leftMargin = margin, rightMargin = margin;
    const int gap = h / 20;

    // 4. The picture's area.
    int x0 = left, w = width;
    int leftPicture = 0, rightPicture = 0;
    bool drawText = true;
    if ((PictureCode >= 1 && PictureCode <= 4) || PictureCode == BitmapPicture) {
        drawText = false;
    } else if (PictureCode >= 5 && PictureCode <= 8) {
        w = width / 3;
        if (PictureAlign == 0) {
            leftMargin = 0;
            leftPicture = w;
        } else if (PictureAlign == 2) {
            x0 = left + width - w;
            rightMargin = 0;
            rightPicture = w;
        } else {
            x0 = left + (width - w) / 2;
            drawText = false;
        }
    }

    // 5. The picture.
    const int L = left, T = top, W = width, hh = height;
    switch (PictureCode) {
    case 1:
        Triangle(painter, {L + W / 2, T + hh / 4}, {L + W / 4, T + hh - hh / 4},
                 {L + W - W / 4, T + hh - hh / 4});
        break;
    case 2:
        Triangle(painter, {L + W / 2, T + hh - hh / 4}, {L + W / 4, T + hh / 4}, {L + W - W / 4, T + hh / 4});
        break;
    case 3: {
        const int d = 2 * hh / 10 - hh / 20;
        Triangle(painter, {L + W / 2, T + hh / 4 - d}, {L + W / 4, T + hh - hh / 4 - d},
                 {L + W - W / 4, T + hh - hh / 4 - d});
        FillBar(painter, L + W / 4, T + hh - hh / 4 - hh / 10 + hh / 20, L + W - W / 4,
                T + hh - hh / 4 + hh / 20);
        break;
    }
    case 4: {
        const int d = 2 * hh / 10 - hh / 20;
        Triangle(painter, {L + W / 2, T + hh - hh / 4 + d}, {L + W / 4, T + hh / 4 + d},
                 {L + W - W / 4, T + hh / 4 + d});
        FillBar(painter, L + W / 4, T + hh / 4 - hh / 20, L + W - W / 4, T + hh / 4 + hh / 10 - hh / 20);
        break;
    }
    case 5:
    case 7:
        FillBar(painter, x0 + w / 2 - w / 16, T + hh / 4, x0 + w / 2 + w / 16, T + hh - hh / 8);
        Triangle(painter, {x0 + w / 2, T + hh / 8}, {x0 + w / 4, T + hh / 4}, {x0 + w - w / 4, T + hh / 4});
        if (PictureCode == 7)
            Triangle(painter, {x0 + w / 2, T + hh / 8 + hh / 8}, {x0 + w / 4, T + hh / 4 + hh / 8},
                     {x0 + w - w / 4, T + hh / 4 + hh / 8});
        break;
    case 6:
    case 8:
        FillBar(painter, x0 + w / 2 - w / 16, T + hh / 8, x0 + w / 2 + w / 16, T + hh - hh / 4);
        Triangle(painter, {x0 + w / 2, T + hh - hh / 8}, {x0 + w / 4, T + hh - hh / 4},
                 {x0 + w - w / 4, T + hh - hh / 4});
        if (PictureCode == 8)
            Triangle(painter, {x0 + w / 2, T + hh - hh / 8 - hh / 8}, {x0 + w / 4, T + hh - hh / 4 - hh / 8},
                     {x0 + w - w / 4, T + hh - hh / 4 - hh / 8});
        break;
    case BitmapPicture:
        if (Picture && !Picture->isNull() && Picture->width() > 0 && Picture->height() > 0) {
            const long long pw = Picture->width(), ph = Picture->height();
            QRect box;
            if (pw * height > static_cast<long long>(width) * ph) {
                const int x1 = L + h / 24, x2 = L + W - h / 24;
                const int half = RoundedHalf(static_cast<double>(x2 - x1) * ph / pw);
                const int cy = T + hh / 2;
                box = QRect(x1, cy - half, x2 - x1, 2 * half);
            } else {
                const int y1 = T + h / 24, y2 = T + hh - h / 24;
                const int half = RoundedHalf(static_cast<double>(y2 - y1) * pw / ph);
                const int cx = L + W / 2;
                box = QRect(cx - half, y1, 2 * half, y2 - y1);
            }
            if (box.width() > 0 && box.height() > 0) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(box, *Picture);
            }
        }
        break;
    default:
        break;
    }

    // 6. The caption lines, placed by their tops.
    if (drawText) {
        painter.setBrush(ToQColor(KeyColor));
        const int h1 = FontHeightForSize(Size1, h);
        const bool second = !Line2.empty() || !Line3.empty();
        const bool third = !Line3.empty();
        const int h2 = second ? FontHeightForSize(Size2, h) : 0;
        const int h3 = third ? FontHeightForSize(Size3, h) : 0;
        const int total = h1 + (second ? h2 + gap : 0) + (third ? h3 + gap : 0);
        const int areaLeft = L + leftMargin + leftPicture;
        const int areaRight = L + W - rightMargin - rightPicture;
        const auto line = [&](const std::string &text, int size, int style, int align, int y) {
            if (text.empty())
                return;
            QFont font = CaptionFont(size, style, h, registerText);
            painter.setFont(font);
            const QFontMetrics metrics = painter.fontMetrics();
            const QString q = platform::ToQ(text);
            const int textWidth = metrics.horizontalAdvance(q);
            int x = areaLeft;
            if (align == 2)
                x = areaRight - textWidth;
            else if (align == 1)
                x = areaLeft + (areaRight - areaLeft - textWidth) / 2;
            painter.drawText(QPoint(x, y + metrics.ascent()), q);
        };
        const auto rule = [&](int y) {
            if (areaRight - 1 >= areaLeft)
                painter.drawLine(QPoint(areaLeft, y), QPoint(areaRight - 1, y));
        };
        const int y1 = T + (hh - total) / 2;
        line(Line1, Size1, Style1, Align1, y1);
        const int r1 = y1 + h1 + gap / 2;
        if (Rule1)
            rule(r1);
        const int y2 = r1 + (gap - gap / 2);
        line(Line2, Size2, Style2, Align2, y2);
        const int r2 = y2 + h2 + gap / 2;
        if (Rule2)
            rule(r2);
        const int y3 = r2 + (gap - gap / 2);
        line(Line3, Size3, Style3, Align3, y3);
    }

    // 7. The painter as it was, clip included.
    painter.restore();
}
