#pragma once

#include "platform/Path.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TZurnalDialog;

namespace widgets {
struct WindowTexts;
}

// The card-reader journal: what the head of a ".srr" file says, and its conversion into a
// journal file that the journal print and viewer read. Made once; LoadSrrFile fills it before
// each showing and keeps the source until the next load.
class TMMCReaderDialog : public QDialog {
    Q_OBJECT

public:
    // What the dialog needs of the main window.
    struct Services {
        std::function<bool()> CanConvert;           // the user may use register file 87
        std::function<platform::Path()> ProgramFolder; // with its separator
        std::function<std::string()> MainTitle;     // code page 1250
        std::function<void(const std::string &)> CommLog;
    };

    explicit TMMCReaderDialog(QWidget *parent = nullptr);

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyLanguage();

    void SetServices(Services services) { m_services = std::move(services); }
    // The journal viewer the converted journal is shown in.
    void SetViewer(TZurnalDialog *viewer) { m_viewer = viewer; }

    // Reads the head of fileName into the labels; false after a failure it has reported.
    bool LoadSrrFile(const QString &fileName);
    // Converts the loaded file into a journal file the user chooses.
    void PrevestButtonClick();
    // Keeps a copy of the source in the program folder's "SRR_Files"; failures are reported.
    void KeepSrrCopy();
    // Shows the dialog modally (or as tests answer it).
    int ShowModal();

    QLabel *lblSoubor;
    QLabel *lblModel;
    QLabel *lblCislo;
    QLabel *lblVytvoren;
    QLabel *lblPrvni;
    QLabel *lblPosledni;
    QLabel *lblPocet;
    QPushButton *PrevestButton;
    QPushButton *ZavritButton;
    QCheckBox *ZurnalCheck;
    QProgressBar *pgbPrevod;

    // Tests answer the modal run here instead of a human.
    std::function<int(QDialog &)> RunModal;

private:
    void ShowWarning(const std::string &text);

    Services m_services;
    TZurnalDialog *m_viewer = nullptr;
    QString m_source;
    int m_lineCount = 0;
    QLabel *m_captions[7] = {};
};

// MMCReaderMenuClick: asks for a card file in the folder of "MMCReader", loads it and shows the
// dialog; "MMCReader" and "MMCReaderZurnal" are read before and written after.
void RunCardReaderImport(QWidget *parent, TMMCReaderDialog &dialog, const platform::Path &programFolder);
