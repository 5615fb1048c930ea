#pragma once

#include "mainwindow/CommandLine.h"
#include "mainwindow/ControlRegistry.h"
#include "widgets/ToolbarLayout.h"
#include "widgets/WindowTexts.h"

#include <QObject>

#include <vector>

struct TPripojeni;
class QComboBox;
class QEvent;
class QFrame;
class QLabel;
class QToolButton;
class QWidget;

// The main window's tool bar: the buttons of the file, table-exchange, transfer and
// configuration commands, the connection choice, the modem panel, and the closure and fiscal
// indicators at its right edge. It makes the controls, registers each button under its id and
// places them left to right whenever the bar changes size or a control is shown or hidden; the
// window connects the buttons to its commands. The widgets belong to the bar's frame (Qt
// parents), which the window puts in its layout.
class MainToolBar : public QObject {
public:
    using Buttons = ControlRegistry<ButtonId, QToolButton>;

    // window gives the font the captions are measured with.
    MainToolBar(QWidget &window, Buttons &buttons);

    QFrame *Panel() const { return m_toolPanel; }
    QLabel *PripojeniLabel() const { return m_pripojeniLabel; }
    QComboBox *PripojeniCombo() const { return m_pripojeniCombo; }
    QFrame *ModemPanel() const { return m_modemPanel; }
    QFrame *ModemPopisPanel() const { return m_modemPopisPanel; }
    QLabel *ModemLabel() const { return m_modemLabel; }
    // "Automatické uzávěrky...": closures are scheduled and may start.
    QFrame *AutoUzavPanel() const { return m_autoUzavPanel; }
    // "FISKÁL": the open set is a fiscal one.
    QFrame *FiskalPanel() const { return m_fiskalPanel; }

    // The taller bar of the "/LOGMOD" run.
    void UseLogModHeight();
    // What the command line asks of the bar: its height, the buttons of the memory dump, the
    // journal import and the raw file send, and no bar at all in a journal-only run.
    void ApplyOptions(const StartOptions &options);
    // The closure indicator shown or hidden, and the bar placed again.
    void ShowAutoClosureIndicator(bool shown);
    // The names of the connections in the connection choice, selected the one chosen.
    void ShowConnections(const std::vector<TPripojeni> &connections, int selected);
    // Places the controls: every registered button as wide as its caption needs, the shown
    // controls of the row left to right, onto further lines where the bar is too narrow (the
    // bar grows with them), the indicators at the right edge.
    void LayoutToolBar();
    // The connection label's caption and the users button's hint (hintId, for the logged-in
    // user) in the current language.
    void ApplyTexts();
    void SetUsersHint(int hintId);

    // A text-only button named after id, on parent, registered in buttons.
    static QToolButton *AddButton(Buttons &buttons, ButtonId id, QWidget *parent);
    // Captions and hints of the buttons the window registers: the tool bar's, and the print and
    // CSV buttons of the table's tool row.
    static const widgets::WindowTexts &LanguageTexts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *Add(ButtonId id);
    void AddSeparator();
    QFrame *AddIndicator(const char *name, const char *style);

    struct ToolRowItem {
        QWidget *widget; // nullptr for a group gap
        widgets::ToolKind kind;
    };

    QWidget &m_window;
    Buttons &m_buttons;
    std::vector<ToolRowItem> m_toolRow; // the tool bar's controls from left to right
    int m_usersButtonHintId = 736;
    int m_minimumHeight = 40; // the bar's height with one line of controls, or the "/LOGMOD" one
    QFrame *m_toolPanel = nullptr;
    QLabel *m_pripojeniLabel = nullptr;
    QComboBox *m_pripojeniCombo = nullptr;
    QFrame *m_modemPanel = nullptr;
    QFrame *m_modemPopisPanel = nullptr;
    QLabel *m_modemLabel = nullptr;
    QFrame *m_autoUzavPanel = nullptr;
    QFrame *m_fiskalPanel = nullptr;
};
