#pragma once

#include "keyboard/TKlavesaDesign.h"
#include "keyboardforms/KeyColorChooser.h"
#include "keyboardforms/KeyDesignEditor.h"
#include "widgets/WindowTexts.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Edits the look of one key with a live preview: three caption lines with size, style and
// alignment, rules under lines 1 and 2, text and key colour, an arrow or a bitmap from the key
// picture folder. The dialog owns the design it edits: the caller copies the key's design into
// Design(), calls LoadBitmapList and SetKey, shows the dialog and on OK copies Design() back;
// after Storno it simply ignores it. Created once and reused.
class TKlavesaDesignDialog : public QDialog {
    Q_OBJECT

public:
    explicit TKlavesaDesignDialog(QWidget *parent = nullptr);
    ~TKlavesaDesignDialog() override;

    static const widgets::WindowTexts &LanguageTexts();
    void ApplyTexts();

    TKlavesaDesign &Design() { return m_design; }
    bool PreviewRounded() const { return m_preview.Rounded; }
    int PreviewH() const { return m_preview.H; }

    // Refills the picture list from the key picture folder.
    void LoadBitmapList();
    // Shows the key: label (with '|' as a blank), the preview at half the key's width x height
    // (tenths of a millimetre) centred in UkazkaGroup, H the keyboard's normal key height; every
    // control is set from Design().
    void SetKey(const QString &label, int width, bool rounded, int h, int height);

    // Replaces the colour dialog (tests); null goes back to Qt's.
    void SetColorChooser(std::unique_ptr<KeyColorChooser> chooser);
    // How often the preview was painted (tests see that a control repainted it).
    int PreviewPaintCount() const { return m_paintCount; }

    QLabel *Label4;
    QLabel *KlavesaLabel;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label5;
    std::array<QLineEdit *, 3> RadekEdit;
    std::array<QComboBox *, 3> VelikostCombo;
    std::array<QComboBox *, 3> TypCombo;
    std::array<QComboBox *, 3> ZarovCombo;
    QCheckBox *Radek1Check;
    QCheckBox *Radek2Check;
    QPushButton *KapitalkyButton;
    QPushButton *MaleButton;
    QGroupBox *GroupBox2;
    QLabel *Label6;
    QComboBox *GrafikaCombo;
    QLabel *GrafikaZarovLabel;
    QComboBox *GrafikaZarovCombo;
    QPushButton *BitmapButton;
    QPushButton *BarvaPismaButton;
    QPushButton *BarvaKlavButton;
    QGroupBox *UkazkaGroup;
    QWidget *KlavesaPaint;
    QListWidget *BitmapListBox;
    QPushButton *OKButton;
    QPushButton *StornoButton;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillControls();
    void Changed();
    void GrafikaComboClick();
    void BitmapButtonClick();
    void BitmapListBoxPick();
    void ChooseColour(WinColor &colour);
    void ChangeCase(bool upper);
    void PaintPreview();

    TKlavesaDesign m_design;
    KeyDesignEditor m_editor{m_design};
    KeyDesignEditor::Preview m_preview;
    std::unique_ptr<KeyColorChooser> m_chooser;
    int m_paintCount = 0;
};
