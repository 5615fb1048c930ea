/*
 * Runs the real modal dialogs behind the page's picker and design-editor interfaces. Each runner
 * builds its dialog once, refills it on every call and returns a result only when the dialog is
 * accepted.
 */
#include "keyboardforms/KeyboardPageDialogs.h"

#include "keyboardforms/TKlavFunkceDialog.h"
#include "keyboardforms/TKlavesaDesignDialog.h"
#include "platform/CodePage.h"

std::optional<std::string> DialogKeyFunctionPicker::Pick(QWidget *parent, const TSoubory &set,
                                                         const std::string &code, int level)
{
    if (m_dialog == nullptr)
        m_dialog = new TKlavFunkceDialog(parent);
    // Any level but 0 uses four-digit codes, both when presetting the dialog and when reading the
    // choice.
    const bool fourDigit = level != 0;
    m_dialog->FillLists(set);
    m_dialog->SelectFunction(code, fourDigit);
    if (m_dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return m_dialog->GetSelectedFunction(fourDigit);
}

DialogKeyDesignRunner::DialogKeyDesignRunner(std::function<TKlavesaDesignDialog *()> dialog)
    : m_windowDialog(std::move(dialog))
{
}

bool DialogKeyDesignRunner::Edit(QWidget *parent, TKlavesaDesign &design,
                                 const KeyDesignDialogRequest &request)
{
    // The QPointer clears if the dialog is destroyed, so the next edit builds or asks for one
    // again.
    if (m_dialog == nullptr)
        m_dialog = m_windowDialog ? m_windowDialog() : new TKlavesaDesignDialog(parent);
    m_dialog->Design().Assign(design);
    m_dialog->Design().LoadPicture();
    m_dialog->LoadBitmapList();
    m_dialog->SetKey(platform::ToQ(request.Label), request.Width, request.Rounded, request.H, request.Height);
    if (m_dialog->exec() != QDialog::Accepted)
        return false;
    // Only an accepted dialog writes back into design.
    design.Assign(m_dialog->Design());
    return true;
}
