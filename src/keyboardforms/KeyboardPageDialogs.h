#pragma once

#include "keyboardforms/KeyboardPageLogic.h"

#include <QPointer>

#include <functional>

#include <optional>
#include <string>

class QWidget;
class TKlavFunkceDialog;
class TKlavesaDesignDialog;
class TSoubory;

// The key-function picker as the keyboard page opens it, so that tests answer it.
class KeyFunctionPicker {
public:
    virtual ~KeyFunctionPicker() = default;
    // The picker filled for the set, preset to code on level and shown modally: the chosen code,
    // nullopt after Storno.
    virtual std::optional<std::string> Pick(QWidget *parent, const TSoubory &set, const std::string &code,
                                            int level) = 0;
};

// The real one over TKlavFunkceDialog; levels 1 and 2 use the four-digit PLU codes. The dialog
// is built on first use as a child of the parent given then.
class DialogKeyFunctionPicker : public KeyFunctionPicker {
public:
    std::optional<std::string> Pick(QWidget *parent, const TSoubory &set, const std::string &code,
                                    int level) override;

private:
    QPointer<TKlavFunkceDialog> m_dialog;
};

// The key-design dialog as the keyboard page opens it, so that tests answer it.
class KeyDesignDialogRunner {
public:
    virtual ~KeyDesignDialogRunner() = default;
    // Opens the dialog on a copy of design for the key of request; on OK design takes the
    // edited design and the result is true, after Storno design is untouched.
    virtual bool Edit(QWidget *parent, TKlavesaDesign &design, const KeyDesignDialogRequest &request) = 0;
};

// The real one over TKlavesaDesignDialog: the main window's dialog when it gives one (asked for
// at the first edit), else one built on first use as a child of the parent given then.
class DialogKeyDesignRunner : public KeyDesignDialogRunner {
public:
    explicit DialogKeyDesignRunner(std::function<TKlavesaDesignDialog *()> dialog = {});
    bool Edit(QWidget *parent, TKlavesaDesign &design, const KeyDesignDialogRequest &request) override;

private:
    std::function<TKlavesaDesignDialog *()> m_windowDialog;
    QPointer<TKlavesaDesignDialog> m_dialog;
};
