#pragma once

#include <QString>

// The font family register text is drawn in (tables, reports, key captions that show register
// names): monospaced, because the register prints at a fixed pitch and only a monospaced font
// makes that pitch agree with the text's own width. Liberation Mono, else DejaVu Sans Mono,
// else the system's fixed font. Needs a running Qt Gui application; found once per process.
QString RegisterTextFamily();
