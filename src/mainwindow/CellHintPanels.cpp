#include "mainwindow/CellHintPanels.h"

#include "model/files/TSoubory.h"
#include "platform/CodePage.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <string>
#include <vector>

CellHintPanels::CellHintPanels(QWidget &area, QWidget &back) : QObject(&area), m_area(area), m_back(back)
{
    // HALO limits on the left, LALO limits beside them, eight of each.
    std::vector<std::vector<const char *>> haloLalo;
    static const std::vector<std::string> haloNames = [] {
        std::vector<std::string> names;
        for (int i = 1; i <= 8; ++i) {
            names.push_back("HALO" + std::to_string(i) + "Label");
            names.push_back("LALO" + std::to_string(i) + "Label");
        }
        return names;
    }();
    for (size_t i = 0; i < haloNames.size(); i += 2)
        haloLalo.push_back({haloNames[i].c_str(), haloNames[i + 1].c_str()});
    m_haloLalo = Build("HALOLALOPanel", "HALOLALOEdit", haloLalo);
    m_objKuch = Build("ObjKuchPanel", "ObjKuchEdit", {{"ObjKuch1Label"}, {"ObjKuch2Label"}});
    static const std::vector<std::string> menaNames = [] {
        std::vector<std::string> names;
        for (int i = 1; i <= 8; ++i)
            names.push_back("MenaStat" + std::to_string(i) + "Label");
        return names;
    }();
    std::vector<std::vector<const char *>> mena;
    for (const std::string &name : menaNames)
        mena.push_back({name.c_str()});
    m_menaStat = Build("MenaStatPanel", "MenaStatEdit", mena);
}

void CellHintPanels::ApplyDescriptions(const TSoubory &set)
{
    auto put = [&set](QFrame *panel, const std::string &label, const std::string &key) {
        if (auto *target = panel->findChild<QLabel *>(QString::fromStdString(label)))
            target->setText(platform::ToQ(set.FindKeyedText(key)));
    };
    auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    for (int i = 1; i <= 8; ++i) {
        put(m_haloLalo.panel, "HALO" + std::to_string(i) + "Label", "HL" + two(2 * i - 1));
        put(m_haloLalo.panel, "LALO" + std::to_string(i) + "Label", "HL" + two(2 * i));
        put(m_menaStat.panel, "MenaStat" + std::to_string(i) + "Label", "MES" + std::to_string(i));
    }
    put(m_objKuch.panel, "ObjKuch1Label", "PLO1");
    put(m_objKuch.panel, "ObjKuch2Label", "PLO2");
}

const widgets::WindowTexts &CellHintPanels::LanguageTexts()
{
    static const widgets::WindowTexts texts;
    return texts;
}

CellHintPanels::Hint CellHintPanels::Build(const char *panelName, const char *editName,
                                           const std::vector<std::vector<const char *>> &rows)
{
    Hint hint;
    hint.panel = new QFrame(&m_area);
    hint.panel->setObjectName(QString::fromLatin1(panelName));
    hint.panel->setFrameShape(QFrame::Box);
    hint.panel->setAutoFillBackground(true);
    hint.panel->setBackgroundRole(QPalette::ToolTipBase);
    hint.panel->setForegroundRole(QPalette::ToolTipText);
    auto *grid = new QGridLayout(hint.panel);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c) {
            auto *label = new QLabel(hint.panel);
            label->setObjectName(QString::fromLatin1(rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
            label->setForegroundRole(QPalette::ToolTipText);
            grid->addWidget(label, r, c);
        }
    }
    // The edit only catches the focus and the keys; it is not to be seen.
    hint.edit = new QLineEdit(hint.panel);
    hint.edit->setObjectName(QString::fromLatin1(editName));
    hint.edit->setReadOnly(true);
    hint.edit->setFrame(false);
    hint.edit->setFixedSize(1, 1);
    hint.edit->move(0, 0);
    hint.edit->installEventFilter(this);
    hint.panel->hide();
    return hint;
}

bool CellHintPanels::Show(ExtDataItems::CellPanel which, const QPoint &point)
{
    const Hint *hint = nullptr;
    switch (which) {
    case ExtDataItems::CellPanel::HaloLalo:
        hint = &m_haloLalo;
        break;
    case ExtDataItems::CellPanel::ObjKuch:
        hint = &m_objKuch;
        break;
    case ExtDataItems::CellPanel::MenaStat:
        hint = &m_menaStat;
        break;
    case ExtDataItems::CellPanel::None:
        return false;
    }
    HideAll();
    hint->panel->adjustSize();
    const QSize size = hint->panel->size();
    const ExtDataItems::PanelOrigin origin =
        ExtDataItems::PlacePanel(point.x(), point.y(), size.width(), size.height(), m_area.width(), m_area.height());
    hint->panel->move(origin.X, origin.Y);
    hint->panel->show();
    hint->panel->raise();
    hint->edit->setFocus(Qt::PopupFocusReason);
    return true;
}

void CellHintPanels::HideAll()
{
    for (Hint *hint : {&m_haloLalo, &m_objKuch, &m_menaStat})
        if (hint->panel->isVisible())
            Hide(*hint, false);
}

void CellHintPanels::Hide(Hint &hint, bool giveFocusBack)
{
    // The table takes the focus first, so that hiding the focused edit moves it nowhere else.
    if (giveFocusBack && m_back.isVisible())
        m_back.setFocus(Qt::OtherFocusReason);
    hint.panel->hide();
}

QFrame *CellHintPanels::Panel(ExtDataItems::CellPanel which) const
{
    switch (which) {
    case ExtDataItems::CellPanel::HaloLalo:
        return m_haloLalo.panel;
    case ExtDataItems::CellPanel::ObjKuch:
        return m_objKuch.panel;
    case ExtDataItems::CellPanel::MenaStat:
        return m_menaStat.panel;
    case ExtDataItems::CellPanel::None:
        break;
    }
    return nullptr;
}

QLineEdit *CellHintPanels::Edit(ExtDataItems::CellPanel which) const
{
    QFrame *panel = Panel(which);
    return panel != nullptr ? panel->findChild<QLineEdit *>() : nullptr;
}

bool CellHintPanels::eventFilter(QObject *watched, QEvent *event)
{
    for (Hint *hint : {&m_haloLalo, &m_objKuch, &m_menaStat}) {
        if (watched != hint->edit)
            continue;
        // Any key only closes the explanation: no shortcut of the window takes it first.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            if (hint->panel->isVisible())
                Hide(*hint, true);
            return true;
        }
        if (event->type() == QEvent::FocusOut && hint->panel->isVisible())
            Hide(*hint, false);
        return false;
    }
    return QObject::eventFilter(watched, event);
}
