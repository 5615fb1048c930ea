#include "mainwindow/exchange/LogoPicture.h"

#include "platform/CodePage.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace {

unsigned LittleEndian(const std::string &bytes, size_t at, int size)
{
    unsigned value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

} // namespace

int LogoPicture::BmpBitCount(const std::string &header)
{
    // File header of 14 bytes, then the info header whose first field is its own size: 12 for
    // the old core header (bit count at 24), 40 and more for the later ones (bit count at 28).
    if (header.size() < 26 || header[0] != 'B' || header[1] != 'M')
        return 0;
    const unsigned infoSize = LittleEndian(header, 14, 4);
    if (infoSize == 12)
        return static_cast<int>(LittleEndian(header, 24, 2));
    if (infoSize >= 40 && header.size() >= 30)
        return static_cast<int>(LittleEndian(header, 28, 2));
    return 0;
}

LogoPicture LogoPicture::Load(const std::string &path, int maxWidth, int maxHeight)
{
    LogoPicture picture;
    const QString name = QString::fromUtf8(path);
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        picture.Error = platform::FromQ(file.errorString());
        return picture;
    }
    const QByteArray head = file.read(30);
    file.close();
    const int bits = BmpBitCount(head.toStdString());

    QImageReader reader(name);
    const QImage image = reader.read();
    if (image.isNull()) {
        // A file that says it is a one-bit BMP but cannot be read is damaged; anything else
        // that is no picture is not the black-and-white bitmap the logo needs either.
        picture.Result = bits == 1 || head.startsWith("BM") ? Status::Unreadable : Status::NotMonochrome;
        picture.Error = platform::FromQ(reader.errorString());
        return picture;
    }
    if (bits != 1) {
        picture.Result = Status::NotMonochrome;
        return picture;
    }
    picture.Width = image.width();
    picture.Height = image.height();
    picture.Bitmap =
        LogoBitmap::Blank(std::min(image.width(), maxWidth), std::min(image.height(), maxHeight));
    for (int y = 0; y < picture.Bitmap.Height; ++y)
        for (int x = 0; x < picture.Bitmap.Width; ++x)
            picture.Bitmap.SetBlack(x, y, qGray(image.pixel(x, y)) < 128);
    picture.Result = Status::Loaded;
    return picture;
}
