#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace widgets {

// What a window does with a dialog of its own that is made after the window: the current
// language, the dialog's place among the window's dialogs.
using DialogMadeHook = std::function<void(QWidget &dialog)>;

// A dialog made when it is first asked for instead of with its owner: make builds it (a child
// of the owner, named), made then gives it what the owner gives a dialog made late. A dialog
// deleted since is made again at the next request.
template <class D> class LateDialog {
public:
    void Prepare(std::function<D *()> make, DialogMadeHook made = {})
    {
        m_make = std::move(make);
        m_made = std::move(made);
    }
    void SetMadeHook(DialogMadeHook made) { m_made = std::move(made); }

    // The dialog, made now where it was not yet (nullptr only before Prepare).
    D *Get()
    {
        if (m_dialog.isNull() && m_make) {
            m_dialog = m_make();
            if (m_made)
                m_made(*m_dialog);
        }
        return m_dialog.data();
    }
    // The dialog where it was made, else nullptr.
    D *Made() const { return m_dialog.data(); }

private:
    std::function<D *()> m_make;
    DialogMadeHook m_made;
    QPointer<D> m_dialog;
};

// A window part made the first time it is asked for, as a child of owner, and kept in slot.
template <class W> W &MadeOnce(W *&slot, QWidget *owner)
{
    if (slot == nullptr)
        slot = new W(owner);
    return *slot;
}

} // namespace widgets
