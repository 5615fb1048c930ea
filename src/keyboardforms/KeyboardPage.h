#pragma once

#include "keyboardforms/KeyColorChooser.h"
#include "keyboardforms/KeyboardPageDialogs.h"
#include "keyboardforms/KeyboardPageLogic.h"
#include "widgets/WindowTexts.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class IClosureBracket;
class IKeyboardZoom;
class IOpenFileSet;
class QButtonGroup;
class QFrame;
class QScrollArea;
class QToolButton;
class KeyboardPage;

// The drawing of the keyboard page (KlavPaintBox): the keyboard is drawn into a picture kept
// until something changes it, so moving the rubber band only copies that picture and draws the
// dotted band over it.
class KeyboardPaintBox : public QWidget {
    Q_OBJECT

public:
    KeyboardPaintBox(KeyboardPage &page, QWidget *parent);
    // The keyboard is drawn anew at the next paint.
    void Invalidate();
    // Repaints where the band was and where it is now.
    void UpdateBand(const QRect &before, const QRect &after);
    // How often the keyboard itself was drawn.
    int KeyboardPaintCount() const { return m_paintCount; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    KeyboardPage &m_page;
    QPixmap m_picture;
    bool m_stale = true;
    int m_paintCount = 0;
};

// The page of the main window that shows file 15 as the register's keyboard (KlavPanel): read,
// send, default keyboard and CSV buttons, the print, the two modes, the zoom, the nine design
// buttons and the level buttons, and the keyboard in a scroll box. The decisions live in
// KeyboardPageLogic; the page shows what it asks for and runs the picker, the design dialog and
// the colour dialog (each replaceable for tests). The file set belongs to the main window: the
// page asks for it at every event and keeps only the zoom, the buttons and the gesture.
class KeyboardPage : public QWidget, private KeyboardPageHost {
    Q_OBJECT

public:
    explicit KeyboardPage(QWidget *parent = nullptr);
    ~KeyboardPage() override;

    static const widgets::WindowTexts &LanguageTexts();
    // Applies the texts and sizes the text buttons to their captions.
    void ApplyTexts();

    // The main window's roles: closure bracket, file page, zoom. Without them the page keeps
    // its own zoom and repaints itself after a change.
    void SetServices(IClosureBracket *closures, IOpenFileSet *files, IKeyboardZoom *zoom)
    {
        m_closures = closures;
        m_files = files;
        m_zoom = zoom;
    }
    // Where the page finds the open file set (null without one).
    void SetFileSetSource(std::function<TSoubory *()> source) { m_fileSet = std::move(source); }

    // The commands of the read, send, default-keyboard, CSV and print buttons; a button without
    // its command stays disabled.
    struct Commands {
        std::function<void()> Read;
        std::function<void()> Send;
        std::function<void()> DefaultKeyboard;
        std::function<void()> ImportCSV;
        std::function<void()> ExportCSV;
        std::function<void()> Print;
    };
    void SetCommands(Commands commands);

    // Replace the dialogs (tests); null goes back to the real one.
    void SetPicker(std::unique_ptr<KeyFunctionPicker> picker);
    void SetDesignDialog(std::unique_ptr<KeyDesignDialogRunner> dialog);
    void SetColorChooser(std::unique_ptr<KeyColorChooser> chooser);

    // Takes the zoom of the main window, logs the keyboard's grid, shows the level buttons for a
    // keyboard with upper levels, sizes the drawing and repaints it.
    void SetKeyboardSize();

    KeyboardPageLogic &Logic() { return m_logic; }
    KeyboardPaintBox *PaintBox() const { return KlavPaintBox; }

    QFrame *KlavToolPanel = nullptr;
    QToolButton *NacistKlavButton = nullptr;
    QToolButton *OdeslatKlavButton = nullptr;
    QToolButton *KlavVychoziButton = nullptr;
    QToolButton *KlavImportCSVButton = nullptr;
    QToolButton *KlavExportCSVButton = nullptr;
    QToolButton *KlavTiskButton = nullptr;
    QToolButton *KlavKlavesyButton = nullptr;
    QToolButton *KlavDesignButton = nullptr;
    QToolButton *KlavLupaPusButton = nullptr;
    QToolButton *KlavLupaMinusButton = nullptr;
    QToolButton *KlavLupa11Button = nullptr;
    QToolButton *KlavKapitalkyButton = nullptr;
    QToolButton *KlavMaleButton = nullptr;
    QToolButton *KlavNormalButton = nullptr;
    QToolButton *KlavTucneButton = nullptr;
    QToolButton *KlavVetsiButton = nullptr;
    QToolButton *KlavMensiButton = nullptr;
    QToolButton *KlavBarvaPismoButton = nullptr;
    QToolButton *KlavBarvaButton = nullptr;
    QToolButton *KlavAktualButton = nullptr;
    QFrame *KlavExToolPanel = nullptr;
    QToolButton *Klav0Button = nullptr;
    QToolButton *Klav1Button = nullptr;
    QToolButton *Klav2Button = nullptr;
    QScrollArea *KlavScrollBox = nullptr;
    KeyboardPaintBox *KlavPaintBox = nullptr;

private:
    friend class KeyboardPaintBox;

    // Handlers of the paint box.
    void PaintKeyboard(QPainter &painter);
    void KlavPaintBoxMouseDown(QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void KlavPaintBoxMouseMove(QPoint at);
    void KlavPaintBoxMouseUp(QPoint at, Qt::MouseButton button);
    // The arrows, Shift+arrows, Space and Enter on the drawing; false for other keys.
    bool KlavPaintBoxKey(int key, Qt::KeyboardModifiers modifiers);
    // The drawing's name for a screen reader: the cursor key's caption and place.
    void NameCursorKey();
    // The band as it is drawn: normalised, an empty rectangle when there is none.
    QRect BandRect() const;

    void Klav0ButtonClick();
    void KlavKlavesyButtonClick();
    void KlavLupaPusButtonClick();
    void KlavLupaMinusButtonClick();
    void KlavLupa11ButtonClick();
    void DesignButtonClick(KeyDesignButton button);
    // Points the logic at the open set; false without one.
    bool RefreshFileSet();
    // Runs a handler; an error that escapes it ends in a message box.
    void Guarded(const std::function<void()> &handler);

    // KeyboardPageHost
    void SuspendAutoClosure() override;
    void ResumeAutoClosure() override;
    void ShowFile() override;
    void Repaint() override;
    void ShowMessage(const KeyboardPageMessage &message) override;
    std::optional<std::string> PickKeyFunction(const TSoubory &set, const std::string &code,
                                               int level) override;
    bool EditKeyDesign(TKlavesaDesign &design, const KeyDesignDialogRequest &request) override;
    std::optional<WinColor> ChooseColour(WinColor initial) override;

    KeyboardPageLogic m_logic;
    IClosureBracket *m_closures = nullptr;
    IOpenFileSet *m_files = nullptr;
    IKeyboardZoom *m_zoom = nullptr;
    std::function<TSoubory *()> m_fileSet;
    Commands m_commands;
    std::unique_ptr<KeyFunctionPicker> m_picker;
    std::unique_ptr<KeyDesignDialogRunner> m_designDialog;
    std::unique_ptr<KeyColorChooser> m_chooser;
    QButtonGroup *m_levelGroup = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
};
