#pragma once

#include "model/editing/ExtDataItems.h"
#include "widgets/WindowTexts.h"

#include <QObject>

class QFrame;
class QLineEdit;
class QPoint;
class QWidget;
class TSoubory;

// The explanation panels laid over the table for some columns: HALOLALOPanel (the value
// limits of HALO/LALO columns), ObjKuchPanel (kitchen printers of a PLU) and MenaStatPanel
// (the status digits of a foreign currency). Their labels (HALO1Label .. LALO8Label,
// ObjKuch1Label, ObjKuch2Label, MenaStat1Label .. MenaStat8Label) take the data set's keyed
// texts when the file tree is built. Each panel holds an edit that takes the focus; leaving
// that edit or any key in it hides the panel and gives the focus back to the table.
class CellHintPanels : public QObject {
    Q_OBJECT

public:
    // The panels are children of area (the data panel); back takes the focus when one hides.
    CellHintPanels(QWidget &area, QWidget &back);

    // Shows the panel at point (area coordinates), moved left and up to stay inside the area,
    // and focuses its edit. False for CellPanel::None.
    bool Show(ExtDataItems::CellPanel which, const QPoint &point);
    void HideAll();
    QFrame *Panel(ExtDataItems::CellPanel which) const;
    QLineEdit *Edit(ExtDataItems::CellPanel which) const;

    // The labels' texts from the set's keyed texts: "HL01" .. "HL16" to HALO1Label, LALO1Label,
    // HALO2Label .. (odd keys HALO, even keys LALO), "PLO1", "PLO2" to ObjKuch1Label and
    // ObjKuch2Label, "MES1" .. "MES8" to MenaStat1Label .. MenaStat8Label.
    void ApplyDescriptions(const TSoubory &set);

    // The labels hold the data set's texts, not UI strings: nothing to bind.
    static const widgets::WindowTexts &LanguageTexts();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hint {
        QFrame *panel = nullptr;
        QLineEdit *edit = nullptr;
    };
    Hint Build(const char *panelName, const char *editName, const std::vector<std::vector<const char *>> &rows);
    void Hide(Hint &hint, bool giveFocusBack);

    QWidget &m_area;
    QWidget &m_back;
    Hint m_haloLalo;
    Hint m_objKuch;
    Hint m_menaStat;
};
