#pragma once

#include "keyboard/TKlavesaDesign.h"
#include "keyboard/TKlavesnice.h"
#include "keyboard/WinColor.h"
#include "model/files/RegisterFileNo.h"

#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPainter;
class TSoubory;

// A message box the keyboard page shows. Text ids are joined by two carriage returns; a failed
// register-name lookup shows its error text instead. Every box of the page has the warning icon
// except the error, which has the critical one.
struct KeyboardPageMessage {
    enum class TitleKind {
        Keyboard,    // UI string 124
        MainCaption, // the main window's caption
    };
    std::vector<int> TextIds;
    std::string ErrorText; // code page 1250; not empty for a failed lookup
    TitleKind Title = TitleKind::Keyboard;

    bool IsError() const { return !ErrorText.empty(); }
    // The text of the box (code page 1250).
    std::string Text() const;
    bool operator==(const KeyboardPageMessage &) const = default;
};

// What the design dialog is opened with: the key's label and the SetKey arguments (sizes in
// tenths of a millimetre, H the height of a normal key).
struct KeyDesignDialogRequest {
    std::string Label; // code page 1250
    int Width = 0;
    bool Rounded = false;
    int H = 0;
    int Height = 0;
    bool operator==(const KeyDesignDialogRequest &) const = default;
};

// What the page has to do after a mouse event or a button: nothing, repaint the keyboard, show
// a message, open the key-function picker or open the design dialog.
struct KeyboardPageAction {
    enum class Kind { None, Repaint, Message, Picker, DesignDialog };
    Kind What = Kind::None;

    KeyboardPageMessage Message; // Message

    // Picker and design dialog: the key (after a covered cell was resolved to its double key).
    int KeyIndex = -1;
    // Picker: preset to this code on this level; the choice goes to ApplyPickedCode.
    std::string Code;
    int Level = 0;

    // Design dialog: the design to edit (a copy of the stored one, or the default look with the
    // register names; its picture loaded) and how the dialog shows the key. The edited design
    // goes to ApplyKeyDesign.
    std::shared_ptr<TKlavesaDesign> Design;
    KeyDesignDialogRequest Dialog;
};

// The nine design buttons of the page.
enum class KeyDesignButton {
    Capitals,      // KlavKapitalkyButton
    SmallLetters,  // KlavMaleButton
    Normal,        // KlavNormalButton
    Bold,          // KlavTucneButton
    Larger,        // KlavVetsiButton
    Smaller,       // KlavMensiButton
    TextColour,    // KlavBarvaPismoButton
    KeyColour,     // KlavBarvaButton
    UpdateCaption, // KlavAktualButton
};

// Everything the page's handlers need of the window around them: the closure bracket, the file
// page, the repaint, the message boxes and the three dialogs. The page implements it with the
// real windows; tests with fakes.
class KeyboardPageHost {
public:
    virtual ~KeyboardPageHost() = default;

    virtual void SuspendAutoClosure() = 0;
    virtual void ResumeAutoClosure() = 0;
    // Shows the file page again (the keyboard after a change of file 15 or of a design).
    virtual void ShowFile() = 0;
    virtual void Repaint() = 0;
    virtual void ShowMessage(const KeyboardPageMessage &message) = 0;

    // The key-function picker filled for the set and preset to code on level (the four-digit PLU
    // mode on levels 1 and 2), shown modally: the chosen code, nullopt after Storno.
    virtual std::optional<std::string> PickKeyFunction(const TSoubory &set, const std::string &code,
                                                       int level) = 0;
    // The design dialog: copies design in (with its picture), loads the picture list, calls
    // SetKey with the request and shows itself modally. On OK design takes the dialog's design
    // and the result is true; after Storno design is untouched.
    virtual bool EditKeyDesign(TKlavesaDesign &design, const KeyDesignDialogRequest &request) = 0;
    // The colour dialog opened on initial: the chosen colour, nullopt when cancelled.
    virtual std::optional<WinColor> ChooseColour(WinColor initial) = 0;
};

// The keyboard designer page without its window: the mode, the level, the zoom, the hit test,
// the rubber band and the selection, the decisions of mouse down, move and up, the results of
// the picker and the design dialog, and the nine design buttons. The keyboard, the key designs
// and file 15 belong to the file set (never owned here); the logic keeps the zoom, the level
// and mode buttons and the gesture. The page paints through Paint and draws the band from
// Band().
class KeyboardPageLogic {
public:
    enum class Mode { KeyFunctions, Design };

    static constexpr double MinZoom = 0.01; // pixels per tenth of a millimetre
    static constexpr double MaxZoom = 10.0;
    static constexpr double ZoomStep = 1.25;
    // A drag of more than this many pixels in either direction is a band, not a click.
    static constexpr int DragThreshold = 5;
    // The register file whose text holds the key codes.
    static constexpr int KeyCodeFile = FileNo(RegisterFile::Keyboard);

    using LogLine = std::function<void(const std::string &)>;

    // The communication log by default.
    KeyboardPageLogic();
    explicit KeyboardPageLogic(LogLine log);

    // The set shown; null without a data set. The page sets it whenever the set changes.
    void SetFileSet(TSoubory *set) { m_set = set; }
    TSoubory *FileSet() const { return m_set; }
    // The set's keyboard, null without set or keyboard.
    TKlavesnice *Keyboard() const;

    // --- Mode and level ---
    void SetMode(Mode mode) { m_mode = mode; }
    Mode CurrentMode() const { return m_mode; }
    // The nine design buttons are enabled exactly in the design mode.
    bool DesignButtonsEnabled() const { return m_mode == Mode::Design; }
    // The level button that is down (0, 1 or 2).
    void SetLevelButton(int level);
    int LevelButton() const { return m_levelButton; }
    // The level a paint shows: 0 on a keyboard without upper levels, else the level button.
    int PaintLevel() const;

    // --- Zoom (pixels per tenth of a millimetre) ---
    double Zoom() const { return m_zoom; }
    // Kept within MinZoom and MaxZoom.
    void SetZoom(double zoom);
    // A stored zoom outside MinZoom..MaxZoom (or not a number) gives the default.
    static double StoredZoomOrDefault(double stored, double defaultZoom);
    // x 1.25 and / 1.25, stopping at the limits; true size = the screen's zoom scale (pixels per
    // inch / 254). The page calls SetKeyboardSize after each.
    void ZoomIn();
    void ZoomOut();
    void TrueSize(double zoomScale);

    // --- Size of the picture ---
    struct PageSize {
        bool HasKeyboard = false;
        bool ToolPanelShown = false; // KlavExToolPanel: only for keyboards with upper levels
        QSize PaintSize;             // KlavPaintBox
        bool operator==(const PageSize &) const = default;
    };
    // Logs the keyboard's grid ("Klavesnice je nil" without one) and gives what the page shows.
    PageSize SetKeyboardSize() const;

    // --- Painting ---
    // Paints the level of PaintLevel at the zoom; the keys take their codes from file 15 as they
    // are drawn and the keyboard keeps the level. Nothing without a keyboard.
    void Paint(QPainter &painter) const;
    // Gives the keys their codes exactly as a paint does, without drawing (no log lines).
    void AssignCodes() const;

    // --- Hit test, band, selection ---
    // The first key in list order whose rectangle at the zoom contains the point, edges
    // included; only the columns of the level shown count. -1 for none or without keyboard.
    int KeyboardHitTest(int x, int y) const;
    bool IsOverKey(int x, int y) const { return KeyboardHitTest(x, y) >= 0; }
    // Whether a key can be selected: types 1 to 4 in a column of the level shown.
    bool IsSelectable(int index) const;
    // True when the rectangle touches or overlaps the (normalised) band.
    static bool KlavKeyInRect(const KeyRectangle &key, const QRect &band);
    // The selected indices in list order, joined by ",".
    std::string GetSelectedKeysText() const;
    std::vector<int> SelectedKeys() const;
    // Selects exactly the listed keys (those that can be selected); false when nothing changed.
    bool SelectKeys(const std::vector<int> &indices);

    bool KlavClickPending() const { return m_clickPending; }
    bool HasBand() const { return m_dragStartX >= 0; }
    // The band normalised, its corners included; an invalid rectangle when there is none.
    QRect Band() const;
    int KlavDragStartX() const { return m_dragStartX; }
    int KlavDragStartY() const { return m_dragStartY; }
    int KlavDragX() const { return m_dragX; }
    int KlavDragY() const { return m_dragY; }
    // More than DragThreshold pixels between the band's corners in either direction.
    bool KlavMovedBeyondThreshold() const;

    // --- Mouse ---
    // Repaint when the selection changed, else nothing.
    KeyboardPageAction MouseDown(int x, int y, bool leftButton, bool ctrl);
    // Repaint when the selection changed, else nothing (the page redraws the band itself).
    KeyboardPageAction MouseMove(int x, int y);
    // Ends the band and decides what a click means: a message, the picker, the design dialog or
    // nothing.
    KeyboardPageAction MouseUp(int x, int y, bool leftButton);
    // What a click on the key means in the current mode (index of any cell, -1 for none).
    KeyboardPageAction DecideClick(int index) const;

    // --- Results ---
    // Writes the chosen code into file 15 at the key's position and marks the set modified;
    // false when nothing was written (an empty code, no file 15, no such key).
    bool ApplyPickedCode(const KeyboardPageAction &picker, const std::string &code);
    // Adds the edited design, or replaces the stored one, reloads its picture and marks the set
    // modified.
    void ApplyKeyDesign(const KeyboardPageAction &dialog, const TKlavesaDesign &edited);

    // --- Design buttons ---
    // The message when no key is selected, nullopt otherwise.
    std::optional<KeyboardPageMessage> CheckKlavSelection() const;
    // Gives every selected key without a stored design its default one; the designs added.
    int PrepareKlavDesigns();
    // A design button on every selected key (colour: the colour chosen for the two colour
    // buttons). Repaint; the selection message when nothing is selected; an error message (and
    // nothing changed) when a register name cannot be read.
    KeyboardPageAction ApplyDesignButton(KeyDesignButton button, std::optional<WinColor> colour = {});

    // --- Keyboard use: a key cursor that the arrows move over the keys of the level shown ---
    enum class CursorStep { Left, Right, Up, Down };
    // The key under the cursor: the first key of the level shown until the cursor is moved,
    // -1 without keys.
    int CursorKey() const;
    // To the next key in that direction (the cursor stays at the edge); with extend (Shift) in
    // the design mode the key left and the key reached are selected too. Repaint when the
    // cursor or the selection moved.
    KeyboardPageAction MoveCursor(CursorStep step, bool extend);
    // Space in the design mode: the cursor key into or out of the selection.
    KeyboardPageAction ToggleCursorKey();
    // The cursor key's rectangle at the zoom; empty without a cursor key.
    QRect CursorRect() const;
    // The cursor key's row and column (1-based), {0, 0} without one.
    std::pair<int, int> CursorCell() const;
    // The text the cursor key is drawn with (its lines joined), else its code (CP1250).
    std::string CursorCaption() const;

    // --- The handlers, each with everything it shows through the host ---
    void HandleMouseDown(int x, int y, bool leftButton, bool ctrl, KeyboardPageHost &host);
    void HandleMouseMove(int x, int y, KeyboardPageHost &host);
    // Inside the closure bracket: the decision, then the message or dialog and its result.
    void HandleMouseUp(int x, int y, bool leftButton, KeyboardPageHost &host);
    // Runs one click decision through the host (the dialogs and their results).
    void Perform(const KeyboardPageAction &action, KeyboardPageHost &host);
    // Enter on the cursor key: what a click on it means, inside the closure bracket.
    void HandleCursorClick(KeyboardPageHost &host);
    // The colour buttons run inside the closure bracket and ask the colour first.
    void HandleDesignButton(KeyDesignButton button, KeyboardPageHost &host);

private:
    bool DeselectAll();
    void EndBand();
    int LevelColumns() const;

    LogLine m_log;
    TSoubory *m_set = nullptr;
    Mode m_mode = Mode::KeyFunctions;
    int m_levelButton = 0;
    double m_zoom = 96.0 / 254.0;
    int m_dragStartX = -1, m_dragStartY = -1, m_dragX = -1, m_dragY = -1;
    bool m_clickPending = false;
    mutable int m_cursor = -1;
    WinColor m_lastColour = 0;
};
