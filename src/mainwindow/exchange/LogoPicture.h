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
    LogoBitmap Bitmap;
    std::string Error; // Unreadable: why (code page 1250)

    // path is UTF-8.
    static LogoPicture Load(const std::string &path);
    // The bit count of a BMP header; 0 when the bytes are no BMP header.
    static int BmpBitCount(const std::string &header);
};
