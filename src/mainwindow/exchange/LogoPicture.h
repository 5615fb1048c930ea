#pragma once

#include "model/files/LogoCodec.h"

#include <string>

// A logo picture read from a bitmap file. Only a BMP of one bit per pixel counts as black and
// white: the bit count is read from the file's header, since QImage would turn any picture
// into one silently. A dot is black when its palette colour is darker than mid-grey, whatever
// the order of the palette.
struct LogoPicture {
    enum class Status {
        Loaded,
        NotMonochrome, // a picture, but not a one-bit BMP
        Unreadable,    // no picture at all, or a damaged one
    };
    Status Result = Status::Unreadable;
    int Width = 0; // of the picture in the file
    int Height = 0;
    LogoBitmap Bitmap; // its left and top part, at most maxWidth x maxHeight
    std::string Error; // Unreadable: why (code page 1250)

    // path is UTF-8. Only the part of the picture a logo can use is kept, so a huge picture
    // costs no more memory than the largest logo.
    static LogoPicture Load(const std::string &path, int maxWidth, int maxHeight);
    // The bit count of a BMP header; 0 when the bytes are no BMP header.
    static int BmpBitCount(const std::string &header);
};
