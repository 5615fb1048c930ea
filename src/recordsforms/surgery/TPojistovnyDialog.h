#pragma once

#include "records/surgery/InsurerList.h"

#include <QDialog>

#include <functional>
#include <string>

class QPushButton;
class QTableWidget;
class TPojistovnaDialog;

namespace widgets {
struct WindowTexts;
}

// The insurers of the surgery folder as a list (code, name), to which the user adds new ones;
// they cannot be edited or removed here. Every addition rewrites the file whole and reloads it.
class TPojistovnyDialog : public QDialog {
    Q_OBJECT

public:
    explicit TPojistovnyDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();

    // Remembers the folder (ending with '/') and fills the list from its insurer file; a file
    // that cannot be read is named in a warning and what was read stays.
    void LoadFromFile(const std::string &folder);
    // Adds one insurer through the entry dialog and rewrites the file.
    void NovaButtonClick();
    // Shows the dialog modally.
    void Show();

    // The rows shown, as they stand (none while the blank row shows).
    std::vector<Insurer> Rows() const;
    const std::string &Folder() const { return m_folder; }

    QTableWidget *SeznamGrid;
    QPushButton *NovaButton;
    QPushButton *StornoButton;
    TPojistovnaDialog *Entry; // the entry dialog, owned

    // Tests answer the modal run here instead of a human.
    std::function<int(QDialog &)> RunModal;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::string m_folder;
};
