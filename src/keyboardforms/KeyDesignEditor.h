#pragma once

#include "keyboard/TKlavesaDesign.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>
#include <vector>

// The rules of the key-design dialog without its window: which combo entry shows which size
// code, where the preview sits, what every control does to the design being edited, and how a
// key picture is fitted into a row of the picture list. The dialog owns the editor and the
// design; the editor only holds a reference to it.
class KeyDesignEditor {
public:
    // Combo index 0..5 stands for size codes 0, 1, 2, 3, 5, 4 (4 is the largest).
    static int SizeCodeOfIndex(int index);
    // The index showing a size code; an unknown code shows the first entry.
    static int SizeIndexOfCode(int code);

    // Where the preview of a key of width x height tenths of a millimetre sits in a group box of
    // the given size: half its size in pixels (one pixel per 0.2 mm), centred; H is the
    // reference height of the keyboard's normal key, halved the same way.
    struct Preview {
        QRect Box;
        int H = 0;
        bool Rounded = false;
        bool operator==(const Preview &) const = default;
    };
    static Preview PreviewFor(int width, bool rounded, int h, int height, QSize group);

    // The key's name as the dialog shows it: every '|' (a caption's line break) a blank.
    static QString KeyLabel(const QString &label);

    // A caption line without '~': the design's text form could not hold it.
    static QString WithoutTilde(const QString &text);
    // Czech upper and lower case of a caption edit's text, character by character.
    static QString UpperCaseCz(const QString &text);
    static QString LowerCaseCz(const QString &text);

    explicit KeyDesignEditor(TKlavesaDesign &design) : m_design(design) {}
    TKlavesaDesign &Design() { return m_design; }

    // Control effects; line is 1, 2 or 3.
    void SetLine(int line, const QString &text);
    QString Line(int line) const;
    void SetSizeIndex(int line, int index);
    int SizeIndex(int line) const;
    void SetStyle(int line, int index);
    int Style(int line) const;
    void SetAlign(int line, int index);
    int Align(int line) const;
    void SetRule(int line, bool checked); // lines 1 and 2
    // Picture entry 0 none, 1..8 arrows, 9 bitmap from the picture file.
    void SetPictureCode(int index);
    void SetPictureAlign(int index);
    // The picture's alignment matters for everything but a bitmap.
    bool PictureAlignShown() const { return m_design.PictureCode != TKlavesaDesign::BitmapPicture; }
    // A picture chosen from the list (an empty name: nothing usable was chosen): the file,
    // the bitmap entry or none, and the picture loaded.
    void PickPicture(const QString &fileName);

private:
    TKlavesaDesign &m_design;
};

// One picture of the key-picture folder as the picture list holds it.
struct KeyPicture {
    QString FileName; // as on disk, with its extension
    QImage Picture;
    // The list's text: the file name less its last four characters (".bmp").
    QString ListText() const { return FileName.left(FileName.size() - 4); }
};

// Every readable "*.bmp" of the folder (the extension in any letter case), sorted by name
// without regard to letter case; unreadable files are left out.
std::vector<KeyPicture> LoadKeyPictures(const QString &folder);

// Where a picture is drawn in a list row: inside the row less 2 pixels on each side, keeping its
// proportions; a picture taller than the row's shape fills the inner height at the right edge,
// any other the inner width, centred vertically.
QRect FitPictureInRow(const QRect &row, QSize picture);
