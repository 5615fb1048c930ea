/*
 * Applies the key-design dialog's rules to a design held by reference: it maps combo indices to
 * size codes, places the preview, cleans caption text, writes each control's value into the
 * matching line field, and loads and fits key pictures for the picture list. The line-indexed
 * setters and getters go through selectors that return null for lines other than 1 to 3. Such
 * lines are therefore ignored on write and read back as empty or 0.
 */
#include "keyboardforms/KeyDesignEditor.h"

#include "platform/CodePage.h"
#include "platform/CzechCase.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

// Every character that code page 1250 holds goes through the program's case table; others stay.
QString MapCz(const QString &text, char (*map)(char))
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const std::string byte = platform::FromQ(QString(c));
        // A character counts as code page 1250 only when it converts to one byte and back to
        // itself; anything that does not round-trip is copied unchanged.
        if (byte.size() == 1 && platform::ToQ(byte) == QString(c))
            out += platform::ToQ(std::string(1, map(byte[0])));
        else
            out += c;
    }
    return out;
}

// The fields of caption line 1, 2 or 3 (null for any other line), for a design const or not.
template <typename D> auto *LineOf(D &d, int line)
{
    return line == 1 ? &d.Line1 : line == 2 ? &d.Line2 : line == 3 ? &d.Line3 : nullptr;
}
template <typename D> auto *SizeOf(D &d, int line)
{
    return line == 1 ? &d.Size1 : line == 2 ? &d.Size2 : line == 3 ? &d.Size3 : nullptr;
}
template <typename D> auto *StyleOf(D &d, int line)
{
    return line == 1 ? &d.Style1 : line == 2 ? &d.Style2 : line == 3 ? &d.Style3 : nullptr;
}
template <typename D> auto *AlignOf(D &d, int line)
{
    return line == 1 ? &d.Align1 : line == 2 ? &d.Align2 : line == 3 ? &d.Align3 : nullptr;
}

} // namespace

int KeyDesignEditor::SizeCodeOfIndex(int index)
{
    // Any index outside 0 to 5 gives code 0, the smallest size; index 4 gives code 5 and index 5
    // gives code 4.
    if (index < 0 || index >= static_cast<int>(TKlavesaDesign::SizeOrder.size()))
        return 0;
    return TKlavesaDesign::SizeOrder[static_cast<size_t>(index)];
}

int KeyDesignEditor::SizeIndexOfCode(int code)
{
    const auto &order = TKlavesaDesign::SizeOrder;
    // Reverse lookup of the same order: code 4 gives index 5, code 5 gives index 4, and an unknown
    // code such as 7 gives 0.
    const auto it = std::find(order.begin(), order.end(), code);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

KeyDesignEditor::Preview KeyDesignEditor::PreviewFor(int width, bool rounded, int h, int height, QSize group)
{
    Preview p;
    p.Rounded = rounded;
    // Halving truncates. Example: width 151 gives a 75-pixel box, and in a 400-pixel-wide group
    // its left edge is (400 - 75) / 2 = 162.
    p.H = h / 2;
    const int w = width / 2;
    const int ht = height / 2;
    p.Box = QRect((group.width() - w) / 2, (group.height() - ht) / 2, w, ht);
    return p;
}

QString KeyDesignEditor::KeyLabel(const QString &label)
{
    QString shown = label;
    shown.replace(QLatin1Char('|'), QLatin1Char(' '));
    return shown;
}

QString KeyDesignEditor::WithoutTilde(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('~'));
    return out;
}

QString KeyDesignEditor::UpperCaseCz(const QString &text)
{
    return MapCz(text, &UpCaseCharCz);
}
QString KeyDesignEditor::LowerCaseCz(const QString &text)
{
    return MapCz(text, &LowCaseCharCz);
}

void KeyDesignEditor::SetLine(int line, const QString &text)
{
    // The tildes are stripped here, before conversion to code page bytes, so ToText never has to
    // rewrite them as '-'.
    if (std::string *l = LineOf(m_design, line))
        *l = platform::FromQ(WithoutTilde(text));
}

QString KeyDesignEditor::Line(int line) const
{
    const std::string *l = LineOf(std::as_const(m_design), line);
    return l ? platform::ToQ(*l) : QString();
}

void KeyDesignEditor::SetSizeIndex(int line, int index)
{
    // An index outside the combo's range stores code 0.
    if (std::int32_t *s = SizeOf(m_design, line))
        *s = SizeCodeOfIndex(index);
}

int KeyDesignEditor::SizeIndex(int line) const
{
    const std::int32_t *s = SizeOf(std::as_const(m_design), line);
    return s ? SizeIndexOfCode(*s) : 0;
}

void KeyDesignEditor::SetStyle(int line, int index)
{
    // Negative indices clamp to 0; nothing caps the upper end, so any larger value is stored as
    // given.
    if (std::int32_t *s = StyleOf(m_design, line))
        *s = std::max(index, 0);
}

int KeyDesignEditor::Style(int line) const
{
    const std::int32_t *s = StyleOf(std::as_const(m_design), line);
    return s ? *s : 0;
}

void KeyDesignEditor::SetAlign(int line, int index)
{
    if (std::int32_t *a = AlignOf(m_design, line))
        *a = std::max(index, 0);
}

int KeyDesignEditor::Align(int line) const
{
    const std::int32_t *a = AlignOf(std::as_const(m_design), line);
    return a ? *a : 0;
}

void KeyDesignEditor::SetRule(int line, bool checked)
{
    if (line == 1)
        m_design.Rule1 = checked;
    else if (line == 2)
        m_design.Rule2 = checked;
}

void KeyDesignEditor::SetPictureCode(int index)
{
    // Clamped like style and alignment: negative becomes 0, larger values are kept.
    m_design.PictureCode = std::max(index, 0);
}

void KeyDesignEditor::SetPictureAlign(int index)
{
    m_design.PictureAlign = std::max(index, 0);
}

void KeyDesignEditor::PickPicture(const QString &fileName)
{
    m_design.PictureFile = platform::FromQ(fileName);
    // Any non-empty name selects the bitmap entry before it is known to load; an empty name sets
    // no picture, and LoadPicture then finds none.
    m_design.PictureCode = fileName.isEmpty() ? 0 : TKlavesaDesign::BitmapPicture;
    m_design.LoadPicture();
}

std::vector<KeyPicture> LoadKeyPictures(const QString &folder)
{
    std::vector<KeyPicture> pictures;
    QDir dir(folder);
    // Any letter case of the extension: the pictures come from Windows.
    const QStringList all = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : all) {
        // A bare ".bmp" of four characters is rejected, so ListText never comes out empty.
        if (!name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) || name.size() <= 4)
            continue;
        QImage picture;
        // Loaded with the BMP format; a file that fails to load is skipped without notice.
        if (!picture.load(dir.filePath(name), "BMP") || picture.isNull())
            continue;
        pictures.push_back({name, std::move(picture)});
    }
    std::sort(pictures.begin(), pictures.end(), [](const KeyPicture &a, const KeyPicture &b) {
        // Case-insensitive order, with ties broken by the case-sensitive comparison so that names
        // differing only in case keep a fixed order.
        const int c = a.FileName.compare(b.FileName, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.FileName < b.FileName;
    });
    return pictures;
}

QRect FitPictureInRow(const QRect &row, QSize picture)
{
    const QRect inner = row.adjusted(2, 2, -2, -2);
    // An empty picture, or a row too small for the 2-pixel inset, gives an empty rectangle.
    if (picture.width() <= 0 || picture.height() <= 0 || inner.width() <= 0 || inner.height() <= 0)
        return {};
    const long long pw = picture.width(), ph = picture.height();
    const long long iw = inner.width(), ih = inner.height();
    // Compares the aspect ratios by cross-multiplying in 64 bits, without floating point and
    // without int overflow. Example: row (0, 0) 104 x 44, so inner 100 x 40 at (2, 2); a 20 x 40
    // picture gives 800 < 4000, so it is drawn 20 wide at x 82.
    if (pw * ih < iw * ph) {
        // Relatively taller: the full inner height, at the right edge.
        const int w = static_cast<int>(ih * pw / ph);
        return QRect(inner.right() + 1 - w, inner.top(), w, inner.height());
    }
    // Example: a 200 x 40 picture in that inner 100 x 40 becomes 100 x 20 at top 2 + (40 - 20) / 2
    // = 12.
    const int h = static_cast<int>(iw * ph / pw);
    return QRect(inner.left(), inner.top() + (inner.height() - h) / 2, inner.width(), h);
}
