// The register and connection windows on the screen they open on: CTest runs these cases on
// 1024 x 768 and on 1920 x 1080 at 200 % (QT_SCALE_FACTOR=2), too.

#include "linkforms/TPokladnaDialog.h"
#include "support/LanguageScope.h"
#include "widgets/ScreenPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The width combo needs to show its longest choice whole, as the style draws it.
int TextWidth(const QComboBox &combo)
{
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i)
        widest = std::max(widest, combo.fontMetrics().boundingRect(combo.itemText(i)).width());
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    return combo.style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, combo.fontMetrics().height()), &combo)
        .width();
}

// In each language and with each link type (the modem's panels are the highest) the window with
// the window manager's frame fits the usable area, and OK and Cancel show whole in it; the fields
// scroll where they need more room than the screen has, never sideways; every combo shows its
// choice whole.
TEST(LinkWindowsOnScreen, OkAndCancelShowOnEveryScreen)
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<std::string> faults;
    for (int base : {12000, 27000, 39000, 51000}) {
        LanguageScope language(base);
        // Made over the settings window, as the program makes them (a window with a parent
        // starts small, not at 640 pixels).
        QWidget settings;
        std::unique_ptr<TLinkDialog> windows[] = {std::make_unique<TPokladnaDialog>(&settings),
                                                  std::make_unique<TPripojeniDialog>(&settings)};
        for (const std::unique_ptr<TLinkDialog> &window : windows) {
            for (int link : {0, 1, 2}) {
                const std::string where = std::to_string(base) + " " + window->metaObject()->className() +
                                          " link " + std::to_string(link) + ": ";
                window->TypKomCombo->setCurrentIndex(link);
                window->show();
                QApplication::processEvents();
                const QRect outer = window->geometry().marginsAdded(widgets::FrameAllowance());
                if (outer.height() > available.height() || outer.width() > available.width())
                    faults.push_back(where + "window " + std::to_string(outer.width()) + "x" +
                                     std::to_string(outer.height()));
                for (QPushButton *button : {window->OKButton, window->StornoButton}) {
                    const QRect inWindow(button->mapTo(window.get(), QPoint(0, 0)), button->size());
                    if (button->visibleRegion() != QRegion(button->rect()) ||
                        !window->rect().contains(inWindow))
                        faults.push_back(where + button->objectName().toStdString() + " cut");
                }
                // Each choice shows whole when chosen: "ungerade", not "ungerad".
                for (QComboBox *combo : window->findChildren<QComboBox *>()) {
                    if (combo->isVisible() && combo->width() < TextWidth(*combo))
                        faults.push_back(where + combo->objectName().toStdString() + " " +
                                         std::to_string(combo->width()) + " < " +
                                         std::to_string(TextWidth(*combo)));
                }
                const auto *fields = window->findChild<QScrollArea *>(QStringLiteral("FieldsScroll"));
                if (fields == nullptr || fields->horizontalScrollBar()->isVisible())
                    faults.push_back(where + "the fields scroll sideways");
                window->hide();
            }
        }
    }
    EXPECT_EQ(faults, std::vector<std::string>{}) << available.width() << "x" << available.height();
}

} // namespace
