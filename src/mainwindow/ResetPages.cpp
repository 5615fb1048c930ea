#include "mainwindow/ResetPages.h"

#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "platform/CodePage.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 8;
constexpr int kLeft = 8;
constexpr int kWidth = 360;

bool LacksHeadWaiterResets(const std::string &model)
{
    return model == "ECR 21T" || model == "ECR 22T/24T" || model == "KX-620/622";
}

} // namespace

std::vector<ResetButtonPlace> ResetButtonPlaces(const std::string &modelName, bool fiscal, int buttonHeight)
{
    std::vector<ResetButtonPlace> places;
    // First page, stacked.
    const std::pair<const char *, int> first[] = {
        {"Res1Button", -1}, {"Res11Button", 0}, {"Res12Button", 1}, {"Res13Button", 2}, {"Res14Button", 17}};
    int top = kGap;
    for (const auto &[name, tag] : first) {
        ResetButtonPlace place{name, tag, true, 0};
        const std::string n = name;
        if (fiscal && (n == "Res1Button" || n == "Res12Button" || n == "Res14Button"))
            place.Visible = false;
        if (place.Visible) {
            place.Top = top;
            top += buttonHeight + kGap;
        }
        places.push_back(place);
    }
    // Second page, in a fixed column.
    places.push_back({"Res2Button", -2, !LacksHeadWaiterResets(modelName), 0});
    for (int k = 3; k <= 16; ++k) {
        const std::string name = "Res2" + std::to_string(k - 2) + "Button";
        bool visible = true;
        if (fiscal && k == 3)
            visible = false;
        if (k == 16 && LacksHeadWaiterResets(modelName))
            visible = false;
        places.push_back({name, k, visible, 0});
    }
    return places;
}

ResetPages::ResetPages(QWidget *parent, std::function<void(int tag)> send, std::function<const TSoubory *()> openSet)
    : QObject(parent), m_openSet(std::move(openSet))
{
    Res1Panel = new QFrame(parent);
    Res1Panel->setObjectName(QStringLiteral("Res1Panel"));
    Res2Panel = new QFrame(parent);
    Res2Panel->setObjectName(QStringLiteral("Res2Panel"));
    auto *column = new QVBoxLayout(Res2Panel);
    column->setContentsMargins(kLeft, kGap, kLeft, kGap);
    column->setSpacing(4);
    for (const ResetButtonPlace &place : ResetButtonPlaces({}, false, 25)) {
        const bool firstPage = place.Tag == -1 || (place.Tag >= 0 && place.Tag <= 2) || place.Tag == 17;
        auto *button = new QPushButton(firstPage ? Res1Panel : Res2Panel);
        button->setObjectName(QString::fromStdString(place.Name));
        button->setProperty("Tag", place.Tag);
        if (firstPage)
            button->setGeometry(kLeft, place.Top, kWidth, 25);
        else
            column->addWidget(button);
        const int tag = place.Tag;
        connect(button, &QPushButton::clicked, this, [send, tag] { send(tag); });
        m_buttons.emplace_back(place.Name, button);
    }
    column->addStretch();
    Res1Panel->installEventFilter(this);
    Res2Panel->installEventFilter(this);
}

bool ResetPages::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && m_openSet)
        if (const TSoubory *set = m_openSet())
            Fill(*set);
    return QObject::eventFilter(watched, event);
}

QPushButton *ResetPages::Button(const std::string &name) const
{
    for (const auto &[n, button] : m_buttons)
        if (n == name)
            return button;
    return nullptr;
}

void ResetPages::Fill(const TSoubory &set)
{
    for (const ResetButtonPlace &place : ResetButtonPlaces(set.ModelName, set.Fiscal, 25)) {
        QPushButton *button = Button(place.Name);
        if (place.Tag == -1 || place.Tag == -2) {
            button->setText(platform::ToQ(set.ResetTitles[place.Tag == -1 ? 0 : 1]));
        } else if (const TSoubor *reset = set.ResetCommand(place.Tag)) {
            button->setText(platform::ToQ(reset->Name));
        }
        button->setVisible(place.Visible);
        if (place.Visible && (place.Tag == -1 || (place.Tag >= 0 && place.Tag <= 2) || place.Tag == 17))
            button->move(kLeft, place.Top);
    }
}
