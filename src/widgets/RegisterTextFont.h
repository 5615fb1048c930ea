#pragma once

#include <QFont>

// The font of register text on screen. The register prints at a fixed pitch, and the tables
// draw its text at the pitch of one character; only a monospaced font makes that pitch agree
// with the text's own width, so nothing is spread out or cut when columns are sized to it.
namespace widgets {

// A monospaced font (Liberation Mono, else DejaVu Sans Mono, else the system's fixed font) of
// the size of like, kerning off so a text is as wide as the sum of its characters.
QFont RegisterTextFont(const QFont &like);

} // namespace widgets
