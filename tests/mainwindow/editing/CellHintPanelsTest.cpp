/*
 * Checks that CellHintPanels fills its labels from a set's keyed help texts, and empties them
 * again for a set without those keys. Each text is a key followed by a space and the shown text.
 * HL01 to HL16 go alternately to the HALO and LALO labels, MES1 to MES8 to the MenaStat labels,
 * and PLO1 and PLO2 to the kitchen-printer labels. Only the text after the key appears in a label.
 */
#include "mainwindow/CellHintPanels.h"

#include "model/files/TSoubory.h"

#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using ExtDataItems::CellPanel;

// Finds a label by object name inside the chosen panel. A label that does not exist yields
// "(missing)", so its comparison fails instead of matching an empty text.
QString LabelText(const CellHintPanels &panels, CellPanel which, const QString &name)
{
    const auto *label = panels.Panel(which)->findChild<QLabel *>(name);
    return label == nullptr ? QStringLiteral("(missing)") : label->text();
}

TEST(CellHintPanels, LabelsTakeTheKeyedTextsOddKeysToHaloEvenKeysToLalo)
{
    QWidget area;
    QWidget back(&area);
    CellHintPanels panels(area, back);
    TSoubory set;
    // Keys below 10 are zero-padded to two digits: i = 3 gives "HL03 limit 3", and i = 12 gives
    // "HL12 limit 12".
    for (int i = 1; i <= 16; ++i)
        set.HelpTexts.push_back((i < 10 ? "HL0" : "HL") + std::to_string(i) + " limit " + std::to_string(i));
    for (int i = 1; i <= 8; ++i)
        set.HelpTexts.push_back("MES" + std::to_string(i) + " status " + std::to_string(i));
    set.HelpTexts.push_back("PLO1 printer one");
    set.HelpTexts.push_back("PLO2 printer two");
    panels.ApplyDescriptions(set);

    // Odd keys feed HALO and even keys feed LALO. For i = 3, HALO3Label shows "limit 5" (HL05) and
    // LALO3Label shows "limit 6" (HL06).
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(LabelText(panels, CellPanel::HaloLalo, QStringLiteral("HALO%1Label").arg(i)),
                  QStringLiteral("limit %1").arg(2 * i - 1));
        EXPECT_EQ(LabelText(panels, CellPanel::HaloLalo, QStringLiteral("LALO%1Label").arg(i)),
                  QStringLiteral("limit %1").arg(2 * i));
        EXPECT_EQ(LabelText(panels, CellPanel::MenaStat, QStringLiteral("MenaStat%1Label").arg(i)),
                  QStringLiteral("status %1").arg(i));
    }
    EXPECT_EQ(LabelText(panels, CellPanel::ObjKuch, QStringLiteral("ObjKuch1Label")), QStringLiteral("printer one"));
    EXPECT_EQ(LabelText(panels, CellPanel::ObjKuch, QStringLiteral("ObjKuch2Label")), QStringLiteral("printer two"));

    // A set without these keys empties the labels of the one before.
    panels.ApplyDescriptions(TSoubory{});
    // An empty set carries none of the keys, so labels filled by the first call are cleared rather
    // than left stale.
    EXPECT_EQ(LabelText(panels, CellPanel::HaloLalo, QStringLiteral("LALO8Label")), QString());
    EXPECT_EQ(LabelText(panels, CellPanel::ObjKuch, QStringLiteral("ObjKuch1Label")), QString());
}

} // namespace
