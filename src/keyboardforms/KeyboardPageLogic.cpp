/*
 * Turns mouse, cursor-key and design-button input on the keyboard designer page into actions:
 * nothing, repaint, a message, the key-function picker or the design dialog. Results are written
 * back into the file set's keyboard, key designs and key-code file. The decision methods
 * (MouseDown/Move/Up, DecideClick, ApplyDesignButton, MoveCursor) only return a KeyboardPageAction
 * and never touch the window. The Handle methods pass that action to Perform, which drives the
 * KeyboardPageHost and applies what the dialogs return. A gesture runs MouseDown, then MouseMove,
 * then MouseUp, sharing the drag corners (-1 meaning no band), the click-pending flag and the
 * selection flags stored on the keys.
 */
#include "keyboardforms/KeyboardPageLogic.h"

#include "keyboard/KeyCodeAssignment.h"
#include "keyboard/KeyDesignRules.h"
#include "keyboard/KeyboardPaintSize.h"
#include "keyboardforms/KeyboardPainter.h"
#include "model/files/TSoubory.h"
#include "model/text/AppLog.h"
#include "model/text/LangStrings.h"
#include "platform/CzechCase.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <set>

namespace {

// Language string ids for the message boxes, loaded by KeyboardPageMessage::Text.
constexpr int NoKeyHereId = 427;
constexpr int KeyboardTitleId = 124;
constexpr int NotChangeableId = 123;
constexpr int LayoutEmptyId = 827;
constexpr int LoadLayoutFirstId = 825;
constexpr int NothingSelectedId = 805;
constexpr int HowToSelectId = 806;

// ErrorText stays empty, so IsError is false and Text joins the ids.
KeyboardPageAction MessageAction(std::vector<int> ids, KeyboardPageMessage::TitleKind title)
{
    KeyboardPageAction a;
    a.What = KeyboardPageAction::Kind::Message;
    a.Message.TextIds = std::move(ids);
    a.Message.Title = title;
    return a;
}

// An empty what() becomes "?" because IsError only tests for non-empty ErrorText; without this the
// box would show the text of an empty id list.
KeyboardPageAction ErrorAction(const std::exception &e)
{
    KeyboardPageAction a;
    a.What = KeyboardPageAction::Kind::Message;
    a.Message.ErrorText = e.what();
    if (a.Message.ErrorText.empty())
        a.Message.ErrorText = "?";
    a.Message.Title = KeyboardPageMessage::TitleKind::MainCaption;
    return a;
}

// Maps a "selection changed" flag onto Repaint or None; the Handle methods repaint only on
// Repaint.
KeyboardPageAction RepaintIf(bool changed)
{
    KeyboardPageAction a;
    a.What = changed ? KeyboardPageAction::Kind::Repaint : KeyboardPageAction::Kind::None;
    return a;
}

// The stored design of a key, looked up as the painting does.
TKlavesaDesign *StoredDesign(const TSoubory &set, const TKlavesa &key, int level)
{
    // Feed keys are looked up by fixed names at level 0 whatever their code or level, so every
    // receipt-feed key shares one design. Other keys are looked up by code and level, and null
    // means no design is stored.
    if (key.Special == TKlavesa::ReceiptFeed)
        return set.FindKeyDesign("BON", 0);
    if (key.Special == TKlavesa::JournalFeed)
        return set.FindKeyDesign("ZUR", 0);
    return set.FindKeyDesign(key.Code, level);
}

// Suspends the automatic closures through the host for its lifetime.
class HostClosureBracket {
public:
    // The destructor resumes on every way out of the scope, exceptions included; copying is
    // deleted so each suspend is matched by exactly one resume.
    explicit HostClosureBracket(KeyboardPageHost &host) : m_host(host) { m_host.SuspendAutoClosure(); }
    ~HostClosureBracket() { m_host.ResumeAutoClosure(); }
    HostClosureBracket(const HostClosureBracket &) = delete;
    HostClosureBracket &operator=(const HostClosureBracket &) = delete;

private:
    KeyboardPageHost &m_host;
};

} // namespace

std::string KeyboardPageMessage::Text() const
{
    // The error text wins over the ids; ids {a, b} give string(a) + "\r\r" + string(b).
    if (IsError())
        return ErrorText;
    std::string text;
    for (size_t i = 0; i < TextIds.size(); ++i) {
        if (i > 0)
            text += "\r\r";
        text += LoadLangString(TextIds[i]);
    }
    return text;
}

// Log lines go to the communication log by default.
KeyboardPageLogic::KeyboardPageLogic() : m_log([](const std::string &line) { WriteCommLog(line); }) {}

KeyboardPageLogic::KeyboardPageLogic(LogLine log) : m_log(std::move(log)) {}

TKlavesnice *KeyboardPageLogic::Keyboard() const
{
    return m_set ? m_set->Keyboard.get() : nullptr;
}

void KeyboardPageLogic::SetLevelButton(int level)
{
    // Out-of-range levels fall back to 0, so -1 or 3 both give 0.
    m_levelButton = level >= 0 && level <= 2 ? level : 0;
}

int KeyboardPageLogic::PaintLevel() const
{
    const TKlavesnice *k = Keyboard();
    // A keyboard without upper-level keys always paints level 0, whichever button is down.
    if (!k || k->UpperLevelKeysPerRow == 0)
        return 0;
    return m_levelButton;
}

void KeyboardPageLogic::SetZoom(double zoom)
{
    // NaN would pass through std::clamp unchanged, since every comparison with it is false, so
    // non-finite values leave the zoom as it was.
    if (!std::isfinite(zoom))
        return;
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
}

double KeyboardPageLogic::StoredZoomOrDefault(double stored, double defaultZoom)
{
    // Out-of-range values are rejected, not clamped: a stored 20.0 gives the default, not 10.0.
    if (!std::isfinite(stored) || stored < MinZoom || stored > MaxZoom)
        return defaultZoom;
    return stored;
}

void KeyboardPageLogic::ZoomIn()
{
    // The clamp in SetZoom stops repeated steps at the limits: 9.0 * 1.25 = 11.25 becomes 10.0.
    SetZoom(m_zoom * ZoomStep);
}

void KeyboardPageLogic::ZoomOut()
{
    SetZoom(m_zoom / ZoomStep);
}

void KeyboardPageLogic::TrueSize(double zoomScale)
{
    SetZoom(zoomScale);
}

KeyboardPageLogic::PageSize KeyboardPageLogic::SetKeyboardSize() const
{
    PageSize size;
    const TKlavesnice *k = Keyboard();
    // Without a keyboard the page gets a default PageSize: no keyboard, no panel, empty size.
    if (!k) {
        if (m_log)
            m_log("Klavesnice je nil");
        return size;
    }
    if (m_log) {
        // snprintf truncates at the 80-byte buffer instead of overflowing it.
        char line[80];
        std::snprintf(line, sizeof line, "Klavesnice %d %d %d", k->KeysPerRow, k->Rows,
                      k->UpperLevelKeysPerRow);
        m_log(line);
    }
    size.HasKeyboard = true;
    // The level tool panel needs at least one upper-level key per row.
    size.ToolPanelShown = k->UpperLevelKeysPerRow >= 1;
    size.PaintSize = KeyboardPaintSize(*k, m_zoom);
    return size;
}

void KeyboardPageLogic::Paint(QPainter &painter) const
{
    if (!Keyboard())
        return;
    KeyboardPainter::Paint(painter, *m_set, PaintLevel(), m_zoom);
}

void KeyboardPageLogic::AssignCodes() const
{
    TKlavesnice *k = Keyboard();
    if (!k)
        return;
    const TSoubor *codes = m_set->GetSoubor(KeyCodeFile);
    // Reads the whole text of the key-code file, from block 1 up to the int limit; a missing file
    // passes empty text.
    const std::string text = codes ? codes->ReadTextBlock(1, std::numeric_limits<int>::max()) : std::string();
    // PaintLevel is used so the codes match what a paint would show; DecideClick reads these
    // codes.
    KeyCodeAssignment::Assign(*k, text, m_set->ModelName, m_set->ModelVariant, PaintLevel());
}

// The number of leading columns in each row that belong to the keyboard's current level. With
// KeysPerRow 10, UpperLevelKeysPerRow 6 and Level 1 it gives 6, so columns 6 to 9 are ignored.
int KeyboardPageLogic::LevelColumns() const
{
    const TKlavesnice *k = Keyboard();
    if (!k)
        return 0;
    if (k->Level == 0 || k->UpperLevelKeysPerRow == 0)
        return k->KeysPerRow;
    return std::min(k->UpperLevelKeysPerRow, k->KeysPerRow);
}

int KeyboardPageLogic::KeyboardHitTest(int x, int y) const
{
    const TKlavesnice *k = Keyboard();
    // The KeysPerRow guard keeps the modulo below from dividing by zero.
    if (!k || k->KeysPerRow <= 0)
        return -1;
    const int columns = LevelColumns();
    const int count = static_cast<int>(k->Keys.size());
    // The first match in list order wins, so overlapping rectangles resolve to the lower index;
    // edges count as inside.
    for (int i = 0; i < count; ++i) {
        // Keys the level does not show carry the codes of another level.
        if (i % k->KeysPerRow >= columns)
            continue;
        const KeyRectangle r = k->KeyRect(i, m_zoom, m_zoom);
        if (x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom)
            return i;
    }
    return -1;
}

bool KeyboardPageLogic::IsSelectable(int index) const
{
    const TKlavesnice *k = Keyboard();
    if (!k || index < 0 || index >= static_cast<int>(k->Keys.size()) || k->KeysPerRow <= 0)
        return false;
    const int type = k->Keys[static_cast<size_t>(index)].KeyType;
    // Out-of-range indices and missing keyboards give false; otherwise both the type range and the
    // shown columns must hold.
    return type >= TKlavesa::Normal && type <= TKlavesa::DoubleBoth && index % k->KeysPerRow < LevelColumns();
}

bool KeyboardPageLogic::KlavKeyInRect(const KeyRectangle &key, const QRect &band)
{
    // Touching edges count as overlap; QRect's right() and bottom() are inclusive.
    return !(key.Left > band.right()) && !(key.Right < band.left()) && !(key.Top > band.bottom()) &&
           !(key.Bottom < band.top());
}

std::vector<int> KeyboardPageLogic::SelectedKeys() const
{
    std::vector<int> selected;
    if (const TKlavesnice *k = Keyboard()) {
        for (size_t i = 0; i < k->Keys.size(); ++i) {
            if (k->Keys[i].Selected)
                selected.push_back(static_cast<int>(i));
        }
    }
    return selected;
}

std::string KeyboardPageLogic::GetSelectedKeysText() const
{
    std::string text;
    // Ascending indices, e.g. keys 3 and 7 give "3,7"; an empty selection gives an empty string.
    for (int index : SelectedKeys()) {
        if (!text.empty())
            text += ',';
        text += std::to_string(index);
    }
    return text;
}

bool KeyboardPageLogic::SelectKeys(const std::vector<int> &indices)
{
    TKlavesnice *k = Keyboard();
    if (!k)
        return false;
    // Duplicates in the list are harmless, and indices outside the key list never match because
    // only existing keys are visited.
    const std::set<int> wanted(indices.begin(), indices.end());
    bool changed = false;
    for (size_t i = 0; i < k->Keys.size(); ++i) {
        // Every key not wanted is cleared, and a listed key that cannot be selected is cleared
        // too.
        const bool on = wanted.count(static_cast<int>(i)) > 0 && IsSelectable(static_cast<int>(i));
        if (k->Keys[i].Selected != on) {
            k->Keys[i].Selected = on;
            changed = true;
        }
    }
    return changed;
}

bool KeyboardPageLogic::DeselectAll()
{
    return SelectKeys({});
}

QRect KeyboardPageLogic::Band() const
{
    if (!HasBand())
        return QRect();
    // Normalising lets the drag run up or left: a start at (50,40) dragged to (10,60) gives
    // (10,40)-(50,60).
    return QRect(QPoint(std::min(m_dragStartX, m_dragX), std::min(m_dragStartY, m_dragY)),
                 QPoint(std::max(m_dragStartX, m_dragX), std::max(m_dragStartY, m_dragY)));
}

bool KeyboardPageLogic::KlavMovedBeyondThreshold() const
{
    // Strictly greater, so a move of exactly 5 pixels is still a click.
    return std::abs(m_dragX - m_dragStartX) > DragThreshold ||
           std::abs(m_dragY - m_dragStartY) > DragThreshold;
}

void KeyboardPageLogic::EndBand()
{
    // A start X of -1 is what HasBand reads as "no band".
    m_dragStartX = m_dragStartY = m_dragX = m_dragY = -1;
}

KeyboardPageAction KeyboardPageLogic::MouseDown(int x, int y, bool leftButton, bool ctrl)
{
    // Every press starts as a possible click; a Ctrl toggle or a band drag clears the flag.
    m_clickPending = true;
    TKlavesnice *k = Keyboard();
    // Ctrl+left in design mode toggles one selectable key, keeps the other selected keys, and
    // starts neither a band nor a click.
    if (leftButton && ctrl && m_mode == Mode::Design) {
        m_clickPending = false;
        const int hit = KeyboardHitTest(x, y);
        if (!k || !IsSelectable(hit))
            return RepaintIf(false);
        TKlavesa &key = k->Keys[static_cast<size_t>(hit)];
        key.Selected = !key.Selected;
        return RepaintIf(true);
    }
    // Any other press clears the selection in both modes, but only design mode starts a band, so
    // MouseMove does nothing in key-function mode.
    const bool changed = DeselectAll();
    if (m_mode == Mode::Design) {
        m_dragStartX = m_dragX = x;
        m_dragStartY = m_dragY = y;
    }
    return RepaintIf(changed);
}

KeyboardPageAction KeyboardPageLogic::MouseMove(int x, int y)
{
    // Without a band nothing happens; this covers key-function mode and moves after EndBand.
    if (!HasBand())
        return RepaintIf(false);
    m_dragX = x;
    m_dragY = y;
    // Below the threshold the gesture is still a click and the selection stays as it was.
    if (!KlavMovedBeyondThreshold())
        return RepaintIf(false);
    m_clickPending = false;
    TKlavesnice *k = Keyboard();
    if (!k)
        return RepaintIf(false);
    const QRect band = Band();
    std::vector<int> inside;
    for (size_t i = 0; i < k->Keys.size(); ++i) {
        const int index = static_cast<int>(i);
        // Each move recomputes from the start corner and SelectKeys replaces the selection, so
        // shrinking the band deselects keys again.
        if (IsSelectable(index) && KlavKeyInRect(k->KeyRect(index, m_zoom, m_zoom), band))
            inside.push_back(index);
    }
    return RepaintIf(SelectKeys(inside));
}

KeyboardPageAction KeyboardPageLogic::MouseUp(int x, int y, bool leftButton)
{
    // The guard ends the band on every return and also when DecideClick throws, so the next
    // MouseMove cannot continue a finished gesture.
    struct BandEnd {
        KeyboardPageLogic &logic;
        ~BandEnd() { logic.EndBand(); }
    } bandEnd{*this};
    // A release of another button, or a gesture that became a band or a Ctrl toggle, decides
    // nothing.
    if (!leftButton || !m_clickPending)
        return RepaintIf(false);
    return DecideClick(KeyboardHitTest(x, y));
}

KeyboardPageAction KeyboardPageLogic::DecideClick(int index) const
{
    TKlavesnice *k = Keyboard();
    // A hit test of -1 or a missing keyboard gives no action.
    if (!k || index < 0 || index >= static_cast<int>(k->Keys.size()))
        return RepaintIf(false);
    // The keyboard's Level, as left by the last paint or AssignCodes, is used rather than the
    // level button.
    const int level = k->Level;
    const TKlavesa *key = &k->Keys[static_cast<size_t>(index)];
    // Only in design mode: a NoKey cell carrying a code resolves to the key found by that code.
    // The index is recomputed by pointer difference, so the action targets the owning key.
    if (m_mode == Mode::Design && key->KeyType == TKlavesa::NoKey && !key->Code.empty()) {
        // A cell covered by a double key stands for that key.
        if (const TKlavesa *owner = k->FindKey(key->Code)) {
            key = owner;
            index = static_cast<int>(owner - k->Keys.data());
        }
    }
    if (key->Code.empty() && key->Special == 0) {
        // With no code and no special meaning, a white NoKey cell gets the "no key" message; every
        // other such key gets the two layout messages.
        if (key->KeyType == TKlavesa::NoKey && key->Colour == WinColors::White)
            return MessageAction({NoKeyHereId}, KeyboardPageMessage::TitleKind::Keyboard);
        return MessageAction({LayoutEmptyId, LoadLayoutFirstId}, KeyboardPageMessage::TitleKind::Keyboard);
    }
    const TKlavFunkce &functions = m_set->KeyFunctions;

    if (m_mode == Mode::KeyFunctions) {
        // In key-function mode a key that cannot be changed gets a message; any other key opens
        // the picker preset to its code and level.
        if (!functions.IsKeyChangeable(key->Code, level))
            return MessageAction({NotChangeableId}, KeyboardPageMessage::TitleKind::Keyboard);
        KeyboardPageAction a;
        a.What = KeyboardPageAction::Kind::Picker;
        a.KeyIndex = index;
        a.Code = key->Code;
        a.Level = level;
        return a;
    }

    // The lookups below may throw, so the design path turns exceptions into an error message
    // action.
    try {
        auto design = std::make_shared<TKlavesaDesign>();
        // The design is a copy of the stored one, or a default filled from the key, so the stored
        // design stays untouched until ApplyKeyDesign.
        if (const TKlavesaDesign *stored = StoredDesign(*m_set, *key, level))
            design->Assign(*stored);
        else
            FillKeyPaintText(*design, *key, true, level, functions, m_set);
        design->LoadPicture();

        std::string label;
        // Feed keys use the captions from the function table; other keys use their code text, plus
        // " - name" for four-character codes whose register name is found and not empty.
        if (key->Special == TKlavesa::ReceiptFeed) {
            label = functions.BonCaption;
        } else if (key->Special == TKlavesa::JournalFeed) {
            label = functions.JournalCaption;
        } else {
            label = functions.KeyCodeToText(key->Code, level, m_set);
            if (key->Code.size() == 4) {
                const std::optional<std::string> name = KeyRegisterName(key->Code, level, *m_set);
                if (name && !name->empty())
                    label += " - " + *name;
            }
        }

        KeyboardPageAction a;
        a.What = KeyboardPageAction::Kind::DesignDialog;
        a.KeyIndex = index;
        a.Code = key->Code;
        a.Level = level;
        a.Design = std::move(design);
        a.Dialog.Label = label;
        // The dialog sizes come from the keyboard's geometry for the key type; Rounded is the
        // inverse of SquareKeys.
        a.Dialog.Width = k->KeyWidth(key->KeyType);
        a.Dialog.Rounded = !k->SquareKeys;
        a.Dialog.H = k->Height1;
        a.Dialog.Height = k->KeyHeight(key->KeyType);
        return a;
    } catch (const std::exception &e) {
        return ErrorAction(e);
    }
}

bool KeyboardPageLogic::ApplyPickedCode(const KeyboardPageAction &picker, const std::string &code)
{
    TKlavesnice *k = Keyboard();
    // An empty code or an index outside the key list writes nothing.
    if (code.empty() || !k || picker.KeyIndex < 0 || picker.KeyIndex >= static_cast<int>(k->Keys.size()))
        return false;
    TSoubor *file = m_set->GetSoubor(KeyCodeFile);
    if (!file)
        return false;
    // The code goes into the key-code file text at the key's Position; Perform then shows the file
    // again.
    file->WriteTextBlock(code, k->Keys[static_cast<size_t>(picker.KeyIndex)].Position);
    m_set->Modified = true;
    return true;
}

void KeyboardPageLogic::ApplyKeyDesign(const KeyboardPageAction &dialog, const TKlavesaDesign &edited)
{
    TKlavesnice *k = Keyboard();
    if (!k || dialog.KeyIndex < 0 || dialog.KeyIndex >= static_cast<int>(k->Keys.size()))
        return;
    const TKlavesa &key = k->Keys[static_cast<size_t>(dialog.KeyIndex)];
    // The design is looked up again at apply time; when none is stored, a new one is appended and
    // receives the edited copy.
    TKlavesaDesign *target = StoredDesign(*m_set, key, dialog.Level);
    if (!target) {
        m_set->KeyDesigns.push_back(std::make_unique<TKlavesaDesign>());
        target = m_set->KeyDesigns.back().get();
    }
    target->Assign(edited);
    target->LoadPicture();
    m_set->Modified = true;
}

std::optional<KeyboardPageMessage> KeyboardPageLogic::CheckKlavSelection() const
{
    // Without a selected key, the two-message box titled with the main caption is returned.
    if (!SelectedKeys().empty())
        return std::nullopt;
    KeyboardPageMessage m;
    m.TextIds = {NothingSelectedId, HowToSelectId};
    m.Title = KeyboardPageMessage::TitleKind::MainCaption;
    return m;
}

int KeyboardPageLogic::PrepareKlavDesigns()
{
    TKlavesnice *k = Keyboard();
    if (!k)
        return 0;
    const int level = k->Level;
    int added = 0;
    // Only selected keys with no stored design are filled, and the set is marked modified only
    // when one is added.
    for (int index : SelectedKeys()) {
        const TKlavesa &key = k->Keys[static_cast<size_t>(index)];
        if (StoredDesign(*m_set, key, level))
            continue;
        auto design = std::make_unique<TKlavesaDesign>();
        FillKeyPaintText(*design, key, false, level, m_set->KeyFunctions, m_set);
        m_set->KeyDesigns.push_back(std::move(design));
        m_set->Modified = true;
        ++added;
    }
    return added;
}

KeyboardPageAction KeyboardPageLogic::ApplyDesignButton(KeyDesignButton button,
                                                        std::optional<WinColor> colour)
{
    // A non-empty selection implies a keyboard, since SelectedKeys is empty without one, so k is
    // non-null below.
    if (auto message = CheckKlavSelection()) {
        KeyboardPageAction a;
        a.What = KeyboardPageAction::Kind::Message;
        a.Message = *message;
        return a;
    }
    TKlavesnice *k = Keyboard();
    const int level = k->Level;
    const std::vector<int> selected = SelectedKeys();

    // The register names are read before anything changes: a damaged file leaves all as it was.
    std::vector<std::optional<std::array<std::string, 3>>> captions(selected.size());
    // Captions go into scratch designs first, so a throw returns before PrepareKlavDesigns and no
    // design is added or changed. captions[i] parallels selected[i] and stays nullopt when the
    // register lookup returns false.
    if (button == KeyDesignButton::UpdateCaption) {
        try {
            for (size_t i = 0; i < selected.size(); ++i) {
                TKlavesaDesign scratch;
                if (FillKeyCaptionFromRegister(scratch, level, k->Keys[static_cast<size_t>(selected[i])],
                                               *m_set))
                    captions[i] = std::array<std::string, 3>{scratch.Line1, scratch.Line2, scratch.Line3};
            }
        } catch (const std::exception &e) {
            return ErrorAction(e);
        }
    }
    // A colour button without a colour is checked before any design is added, so cancelling leaves
    // the set unmodified.
    if ((button == KeyDesignButton::TextColour || button == KeyDesignButton::KeyColour) && !colour)
        return RepaintIf(false);

    // Every selected key gets a stored design, so the StoredDesign lookup below normally finds
    // one.
    PrepareKlavDesigns();
    // Keys that share a code share their design: each design changes once.
    std::set<const TKlavesaDesign *> done;
    for (size_t i = 0; i < selected.size(); ++i) {
        const TKlavesa &key = k->Keys[static_cast<size_t>(selected[i])];
        TKlavesaDesign *d = StoredDesign(*m_set, key, level);
        // E.g. three selected receipt-feed keys share one design, and Larger is applied to it
        // once, not three times.
        if (!d || !done.insert(d).second)
            continue;
        switch (button) {
        case KeyDesignButton::Capitals:
            d->Line1 = UpperCaseCz(d->Line1);
            d->Line2 = UpperCaseCz(d->Line2);
            d->Line3 = UpperCaseCz(d->Line3);
            break;
        case KeyDesignButton::SmallLetters:
            d->Line1 = LowerCaseCz(d->Line1);
            d->Line2 = LowerCaseCz(d->Line2);
            d->Line3 = LowerCaseCz(d->Line3);
            break;
        case KeyDesignButton::Normal:
            d->Style1 = d->Style2 = d->Style3 = 0;
            break;
        case KeyDesignButton::Bold:
            d->Style1 = d->Style2 = d->Style3 = 2;
            break;
        case KeyDesignButton::Larger:
            // The font size changes for all three lines, numbered 1 to 3.
            for (int line = 1; line <= 3; ++line)
                d->LargerFont(line);
            break;
        case KeyDesignButton::Smaller:
            for (int line = 1; line <= 3; ++line)
                d->SmallerFont(line);
            break;
        case KeyDesignButton::TextColour:
            d->TextColor = *colour;
            break;
        case KeyDesignButton::KeyColour:
            d->KeyColor = *colour;
            break;
        case KeyDesignButton::UpdateCaption:
            // The continue moves on to the next key, skipping Modified for keys whose register
            // lookup gave no caption.
            if (!captions[i])
                continue;
            d->Line1 = (*captions[i])[0];
            d->Line2 = (*captions[i])[1];
            d->Line3 = (*captions[i])[2];
            // The new lines are re-split for the key's width and the normal key height.
            d->SplitCaption(k->KeyWidth(key.KeyType), k->Height1);
            break;
        }
        m_set->Modified = true;
    }
    // Repaint is returned even if no design changed.
    return RepaintIf(true);
}

void KeyboardPageLogic::HandleMouseDown(int x, int y, bool leftButton, bool ctrl, KeyboardPageHost &host)
{
    // MouseDown only ever returns Repaint or None.
    if (MouseDown(x, y, leftButton, ctrl).What == KeyboardPageAction::Kind::Repaint)
        host.Repaint();
}

void KeyboardPageLogic::HandleMouseMove(int x, int y, KeyboardPageHost &host)
{
    if (MouseMove(x, y).What == KeyboardPageAction::Kind::Repaint)
        host.Repaint();
}

void KeyboardPageLogic::HandleMouseUp(int x, int y, bool leftButton, KeyboardPageHost &host)
{
    // The bracket covers the decision, every dialog and the error box, and resumes on any exit.
    HostClosureBracket bracket(host);
    try {
        Perform(MouseUp(x, y, leftButton), host);
    } catch (const std::exception &e) {
        EndBand();
        host.ShowMessage(ErrorAction(e).Message);
    }
}

void KeyboardPageLogic::Perform(const KeyboardPageAction &action, KeyboardPageHost &host)
{
    switch (action.What) {
    case KeyboardPageAction::Kind::None:
        return;
    case KeyboardPageAction::Kind::Repaint:
        host.Repaint();
        return;
    case KeyboardPageAction::Kind::Message:
        host.ShowMessage(action.Message);
        return;
    case KeyboardPageAction::Kind::Picker: {
        const std::optional<std::string> code = host.PickKeyFunction(*m_set, action.Code, action.Level);
        // Storno, or a write that fails, leaves the file page as it was.
        if (code && ApplyPickedCode(action, *code))
            host.ShowFile();
        return;
    }
    case KeyboardPageAction::Kind::DesignDialog: {
        // The dialog edits a fresh copy, so Storno leaves both action.Design and the stored design
        // untouched.
        TKlavesaDesign edited;
        edited.Assign(*action.Design);
        edited.LoadPicture();
        if (!host.EditKeyDesign(edited, action.Dialog))
            return;
        ApplyKeyDesign(action, edited);
        host.ShowFile();
        return;
    }
    }
}

void KeyboardPageLogic::HandleDesignButton(KeyDesignButton button, KeyboardPageHost &host)
{
    try {
        // The selection is checked before the colour dialog opens, so no colour is asked for with
        // nothing selected; only this branch runs inside the bracket.
        if (button == KeyDesignButton::TextColour || button == KeyDesignButton::KeyColour) {
            HostClosureBracket bracket(host);
            if (auto message = CheckKlavSelection()) {
                host.ShowMessage(*message);
                return;
            }
            const std::optional<WinColor> colour = host.ChooseColour(m_lastColour);
            if (!colour)
                return;
            // The chosen colour is remembered to open the next colour dialog on it; a cancel keeps
            // the old one.
            m_lastColour = *colour;
            Perform(ApplyDesignButton(button, colour), host);
            return;
        }
        // The other buttons get the selection message from ApplyDesignButton itself.
        Perform(ApplyDesignButton(button), host);
    } catch (const std::exception &e) {
        host.ShowMessage(ErrorAction(e).Message);
    }
}

// --- The key cursor ---------------------------------------------------------------------------

namespace {

bool IsKeyCell(const TKlavesnice &k, int index)
{
    // Unlike IsSelectable, this ignores the type range and the shown columns.
    return index >= 0 && index < static_cast<int>(k.Keys.size()) &&
           k.Keys[static_cast<size_t>(index)].KeyType != TKlavesa::NoKey;
}

} // namespace

int KeyboardPageLogic::CursorKey() const
{
    const TKlavesnice *k = Keyboard();
    if (!k || k->KeysPerRow <= 0)
        return -1;
    const int columns = LevelColumns();
    // A cursor still on a key cell in a shown column is kept; otherwise it jumps to the first such
    // key in list order. m_cursor is mutable so this const accessor can repair it after the layout
    // or the level changes, and it stays -1 when there is none.
    if (IsKeyCell(*k, m_cursor) && m_cursor % k->KeysPerRow < columns)
        return m_cursor;
    m_cursor = -1;
    for (int i = 0; i < static_cast<int>(k->Keys.size()); ++i)
        if (IsKeyCell(*k, i) && i % k->KeysPerRow < columns)
            return m_cursor = i;
    return -1;
}

KeyboardPageAction KeyboardPageLogic::MoveCursor(CursorStep step, bool extend)
{
    TKlavesnice *k = Keyboard();
    const int from = CursorKey();
    if (!k || from < 0)
        return RepaintIf(false);
    // Exactly one of dx and dy is non-zero.
    const int dx = step == CursorStep::Left ? -1 : step == CursorStep::Right ? 1 : 0;
    const int dy = step == CursorStep::Up ? -1 : step == CursorStep::Down ? 1 : 0;
    const int columns = LevelColumns();
    const int rows = static_cast<int>(k->Keys.size()) / k->KeysPerRow;
    int column = from % k->KeysPerRow + dx;
    int row = from / k->KeysPerRow + dy;
    int to = from;
    // The cells a double key covers hold no key; the cursor passes over them.
    for (; column >= 0 && column < columns && row >= 0 && row < rows; column += dx, row += dy) {
        if (IsKeyCell(*k, row * k->KeysPerRow + column)) {
            to = row * k->KeysPerRow + column;
            break;
        }
    }
    m_cursor = to;
    bool changed = to != from;
    // The selection belongs to the design mode, as with the mouse.
    if (extend && m_mode == Mode::Design) {
        for (int index : {from, to}) {
            TKlavesa &key = k->Keys[static_cast<size_t>(index)];
            if (IsSelectable(index) && !key.Selected) {
                key.Selected = true;
                changed = true;
            }
        }
    }
    return RepaintIf(changed);
}

KeyboardPageAction KeyboardPageLogic::ToggleCursorKey()
{
    TKlavesnice *k = Keyboard();
    const int index = CursorKey();
    // Toggling works only in design mode on a selectable key.
    if (!k || m_mode != Mode::Design || !IsSelectable(index))
        return RepaintIf(false);
    TKlavesa &key = k->Keys[static_cast<size_t>(index)];
    key.Selected = !key.Selected;
    return RepaintIf(true);
}

QRect KeyboardPageLogic::CursorRect() const
{
    const int index = CursorKey();
    if (index < 0)
        return {};
    const KeyRectangle r = Keyboard()->KeyRect(index, m_zoom, m_zoom);
    // A QRect built from corners is inclusive, so subtracting 1 keeps the width: Left 10 and Right
    // 20 give width 10.
    return QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
}

std::pair<int, int> KeyboardPageLogic::CursorCell() const
{
    const int index = CursorKey();
    if (index < 0)
        return {0, 0};
    const int perRow = Keyboard()->KeysPerRow;
    // With KeysPerRow 10, index 23 gives row 3, column 4.
    return {index / perRow + 1, index % perRow + 1};
}

std::string KeyboardPageLogic::CursorCaption() const
{
    const int index = CursorKey();
    if (index < 0)
        return {};
    const TKlavesa &key = Keyboard()->Keys[static_cast<size_t>(index)];
    TKlavesaDesign scratch;
    // The lines as the painter shows them at PaintLevel; scratch stays in scope while the returned
    // reference is read.
    const TKlavesaDesign &design = KeyboardPainter::DesignOf(*m_set, key, PaintLevel(), scratch);
    std::string caption;
    for (const std::string *line : {&design.Line1, &design.Line2, &design.Line3}) {
        // Lines are trimmed at both ends, blank lines skipped and the rest joined by one space: "
        // Cash ", "", "Out" give "Cash Out".
        const size_t first = line->find_first_not_of(' ');
        if (first == std::string::npos)
            continue;
        if (!caption.empty())
            caption += ' ';
        caption += line->substr(first, line->find_last_not_of(' ') - first + 1);
    }
    return caption.empty() ? key.Code : caption;
}

void KeyboardPageLogic::HandleCursorClick(KeyboardPageHost &host)
{
    HostClosureBracket bracket(host);
    try {
        // Codes are assigned first, so DecideClick sees current codes even with no paint since the
        // last change; a cursor of -1 gives no action.
        AssignCodes();
        Perform(DecideClick(CursorKey()), host);
    } catch (const std::exception &e) {
        host.ShowMessage(ErrorAction(e).Message);
    }
}
