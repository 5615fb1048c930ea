#pragma once

#include "keyboard/IKeyNameSource.h"
#include "keyboard/TKlavFunkce.h"
#include "keyboard/TKlavesa.h"
#include "keyboard/TKlavesaDesign.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// How keys and their designs meet: finding a key's stored design, the default look of a key
// without one, and captions taken from the register files. The file set keeps the design
// list and passes itself as the name source; these routines never see register files.

using KeyDesignList = std::vector<std::unique_ptr<TKlavesaDesign>>;

// The first design named prefix + the level suffix ("1", "2", none on level 0). The feed keys
// are looked up as "BON" and "ZUR" on level 0.
TKlavesaDesign *FindKeyDesign(const KeyDesignList &designs, const std::string &prefix, int level);

// The register name shown for a key where names are wanted: a PLU's name from the PLU file,
// a department's, clerk's or PLU group's from row n of its file. nullopt for other kinds and
// when nothing is found. A clerk code whose digits are not decimal throws
// EKeyCodeNumberError; the PLU lookup passes on the name source's number errors.
std::optional<std::string> KeyRegisterName(const std::string &code, int level, const IKeyNameSource &names);

// Fills a design with the default look of a key that has no stored design: name, colours and
// caption from the catalogue, with useNames the register name in place of the caption.
// names may be null (prefix captions only).
void FillKeyPaintText(TKlavesaDesign &design, const TKlavesa &key, bool useNames, int level,
                      const TKlavFunkce &functions, const IKeyNameSource *names);

// Puts the key's register name into the design's caption lines (line 1 and 2 split at the
// first '|', line 3 emptied). Tenders and kitchen messages read their files directly here.
// False, and the design untouched, when the key has no register name.
bool FillKeyCaptionFromRegister(TKlavesaDesign &design, int level, const TKlavesa &key,
                                const IKeyNameSource &names);
