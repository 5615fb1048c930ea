#include "keyboardforms/KeyDesignEditor.h"

#include "platform/CodePage.h"
#include "platform/CzechCase.h"

#include <QDir>

#include <algorithm>

namespace {

// Every character that code page 1250 holds goes through the program's case table; others stay.
QString MapCz(const QString &text, char (*map)(char))
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const std::string byte = platform::FromQ(QString(c));
        if (byte.size() == 1 && platform::ToQ(byte) == QString(c))
            out += platform::ToQ(std::string(1, map(byte[0])));
        else
            out += c;
    }
    return out;
}

} // namespace

int KeyDesignEditor::SizeCodeOfIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(TKlavesaDesign::SizeOrder.size()))
        return 0;
    return TKlavesaDesign::SizeOrder[static_cast<size_t>(index)];
}

int KeyDesignEditor::SizeIndexOfCode(int code)
{
    const auto &order = TKlavesaDesign::SizeOrder;
    const auto it = std::find(order.begin(), order.end(), code);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin());
}

KeyDesignEditor::Preview KeyDesignEditor::PreviewFor(int width, bool rounded, int h, int height, QSize group)
{
    Preview p;
    p.Rounded = rounded;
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

QString KeyDesignEditor::UpperCaseCz(const QString &text) { return MapCz(text, &UpCaseCharCz); }
QString KeyDesignEditor::LowerCaseCz(const QString &text) { return MapCz(text, &LowCaseCharCz); }

std::string *KeyDesignEditor::LineOf(int line)
{
    return line == 1 ? &m_design.Line1 : line == 2 ? &m_design.Line2 : line == 3 ? &m_design.Line3 : nullptr;
}

std::int32_t *KeyDesignEditor::SizeOf(int line)
{
    return line == 1 ? &m_design.Size1 : line == 2 ? &m_design.Size2 : line == 3 ? &m_design.Size3 : nullptr;
}

std::int32_t *KeyDesignEditor::StyleOf(int line)
{
    return line == 1 ? &m_design.Style1 : line == 2 ? &m_design.Style2 : line == 3 ? &m_design.Style3 : nullptr;
}

std::int32_t *KeyDesignEditor::AlignOf(int line)
{
    return line == 1 ? &m_design.Align1 : line == 2 ? &m_design.Align2 : line == 3 ? &m_design.Align3 : nullptr;
}

void KeyDesignEditor::SetLine(int line, const QString &text)
{
    if (std::string *l = LineOf(line))
        *l = platform::FromQ(WithoutTilde(text));
}

QString KeyDesignEditor::Line(int line) const
{
    const std::string *l = const_cast<KeyDesignEditor *>(this)->LineOf(line);
    return l ? platform::ToQ(*l) : QString();
}

void KeyDesignEditor::SetSizeIndex(int line, int index)
{
    if (std::int32_t *s = SizeOf(line))
        *s = SizeCodeOfIndex(index);
}

int KeyDesignEditor::SizeIndex(int line) const
{
    const std::int32_t *s = const_cast<KeyDesignEditor *>(this)->SizeOf(line);
    return s ? SizeIndexOfCode(*s) : 0;
}

void KeyDesignEditor::SetStyle(int line, int index)
{
    if (std::int32_t *s = StyleOf(line))
        *s = std::max(index, 0);
}

int KeyDesignEditor::Style(int line) const
{
    const std::int32_t *s = const_cast<KeyDesignEditor *>(this)->StyleOf(line);
    return s ? *s : 0;
}

void KeyDesignEditor::SetAlign(int line, int index)
{
    if (std::int32_t *a = AlignOf(line))
        *a = std::max(index, 0);
}

int KeyDesignEditor::Align(int line) const
{
    const std::int32_t *a = const_cast<KeyDesignEditor *>(this)->AlignOf(line);
    return a ? *a : 0;
}

void KeyDesignEditor::SetRule(int line, bool checked)
{
    if (line == 1)
        m_design.Rule1 = checked;
    else if (line == 2)
        m_design.Rule2 = checked;
}

void KeyDesignEditor::SetPictureCode(int index) { m_design.PictureCode = std::max(index, 0); }

void KeyDesignEditor::SetPictureAlign(int index) { m_design.PictureAlign = std::max(index, 0); }

void KeyDesignEditor::PickPicture(const QString &fileName)
{
    m_design.PictureFile = platform::FromQ(fileName);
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
        if (!name.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive) || name.size() <= 4)
            continue;
        QImage picture;
        if (!picture.load(dir.filePath(name), "BMP") || picture.isNull())
            continue;
        pictures.push_back({name, std::move(picture)});
    }
    std::sort(pictures.begin(), pictures.end(), [](const KeyPicture &a, const KeyPicture &b) {
        const int c = a.FileName.compare(b.FileName, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.FileName < b.FileName;
    });
    return pictures;
}

QRect FitPictureInRow(const QRect &row, QSize picture)
{
    const QRect inner = row.adjusted(2, 2, -2, -2);
    if (picture.width() <= 0 || picture.height() <= 0 || inner.width() <= 0 || inner.height() <= 0)
        return {};
    const long long pw = picture.width(), ph = picture.height();
    const long long iw = inner.width(), ih = inner.height();
    if (pw * ih < iw * ph) {
        // Relatively taller: the full inner height, at the right edge.
        const int w = static_cast<int>(ih * pw / ph);
        return QRect(inner.right() + 1 - w, inner.top(), w, inner.height());
    }
    const int h = static_cast<int>(iw * ph / pw);
    return QRect(inner.left(), inner.top() + (inner.height() - h) / 2, inner.width(), h);
}
