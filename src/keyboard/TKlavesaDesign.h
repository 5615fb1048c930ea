#pragma once

#include "keyboard/ILineStream.h"
#include "keyboard/WinColor.h"

#include <QFont>
#include <QImage>

class QPainter;

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The look of one key: up to three caption lines with size, style and alignment codes, rules
// under lines 1 and 2, text and key colour, and a built-in arrow or a bitmap from the key
// picture folder. The file set owns a list of them, named by key code plus level suffix
// ("BON" and "ZUR" for the two feed keys). Serialised as a record of 19 fields, either one
// field per line of a line stream or as one line with every field followed by '~'.
class TKlavesaDesign {
public:
    // Size codes from the smallest to the largest font: 0, 1, 2, 3, 5, 4.
    static constexpr std::array<int, 6> SizeOrder{0, 1, 2, 3, 5, 4};
    static constexpr int RecordFieldCount = 19;
    static constexpr int BitmapPicture = 9; // PictureCode of a bitmap from PictureFile

    std::string Name;
    std::string Line1, Line2, Line3;
    std::int32_t Size1 = 0, Size2 = 0, Size3 = 0;    // size codes 0 to 5
    std::int32_t Style1 = 0, Style2 = 0, Style3 = 0; // 0 normal, 1 italic, 2 bold, 3 both
    std::int32_t Align1 = 0, Align2 = 0, Align3 = 0; // 0 left, 1 centre, 2 right
    bool Rule1 = false, Rule2 = false;               // rule under line 1 / line 2
    WinColor TextColor = 0;
    WinColor KeyColor = 0;
    std::int32_t PictureCode = 0;    // 0 none, 1 to 8 arrows, 9 bitmap
    std::int32_t PictureAlign = 0;   // 0 left, 1 centre, 2 right (small arrows)
    std::string PictureFile;         // file name in the key picture folder
    std::unique_ptr<QImage> Picture; // the loaded bitmap; null when none or unreadable

    TKlavesaDesign();
    ~TKlavesaDesign();
    TKlavesaDesign(const TKlavesaDesign &) = delete;
    TKlavesaDesign &operator=(const TKlavesaDesign &) = delete;

    // Copies every field but the picture; the caller reloads it.
    void Assign(const TKlavesaDesign &other);

    // The record fields in order, as written.
    std::array<std::string, RecordFieldCount> RecordFields() const;
    // Fills every field from record fields and loads the picture. A number that does not
    // parse gives 0, a flag is true only for "A"; field 18 starting with '9' is the bitmap
    // code followed by the file name.
    void SetRecordFields(const std::array<std::string, RecordFieldCount> &fields);

    // 19 lines. Read failures of the stream pass through and leave the design unchanged.
    void SaveToStream(ILineStream &stream) const;
    void LoadFromStream(ILineStream &stream);
    // One line, every field followed by '~'. A '~' inside a text would shift every later
    // field, so it is written as '-'.
    std::string ToText() const;
    // Reads a line written by ToText; missing fields are empty, fields after the 19th ignored.
    void FromText(const std::string &line);

    // Reloads Picture from PictureFile in the key picture folder; no picture when the name
    // is empty or the file cannot be read. A name that differs from the file's only in
    // letter case still finds it (names come from Windows).
    void LoadPicture();

    // One step down or up the size order for caption line 1, 2 or 3; the ends stay.
    void SmallerFont(int line);
    void LargerFont(int line);
    // Font height of a size code for the reference height H (the drawn height of a normal
    // key), rounded to the nearest integer with halves to even; 0 for unknown codes.
    static int FontHeightForSize(int sizeCode, int h);

    // Breaks a single caption line that is wider than maxWidth into two halves, or three
    // parts when the first half is still too wide. measureWidth gives the width of a text
    // in line 1's font. Only when lines 2 and 3 are empty.
    void SplitCaption(const std::function<int(const std::string &)> &measureWidth, int maxWidth);
    // The same, measured in line 1's caption font for the reference height h.
    void SplitCaption(int maxWidth, int h);

    // Sets the font's style from a style code: 1 italic, 2 bold, 3 bold italic, else normal.
    static void ApplyFontStyle(QFont &font, int style);
    // The font of a caption line: the application's sans-serif family, or the monospaced
    // register-text family for registerText, its pixel size the height of the size code for h
    // (at least 1), styled by the style code. Drawing and caption splitting measure with it.
    static QFont CaptionFont(int sizeCode, int style, int h, bool registerText = false);

    // Whether the captions stand for register text: the design belongs to a key of a
    // register record (PLU, department, clerk, PLU group, tender, kitchen message), whose
    // caption is that record's name as the register prints it. Function keys and the feed
    // keys carry the program's own names for them.
    bool CaptionIsRegisterText() const;

    // Draws the key into the rectangle left, top, width x height of the painter's own
    // coordinates: face and frame (a highlighted frame when selected; rounded corners of
    // h / 6 when rounded), then inside the frame the arrow or bitmap and the caption lines,
    // h being the drawn height of a normal key. A rectangle covers width x height pixels.
    // The painter's state is as before afterwards. An empty rectangle draws nothing.
    void Draw(QPainter &painter, bool selected, bool rounded, int h, int width, int height, int left,
              int top) const;

private:
    std::int32_t *SizeOfLine(int line);
};
