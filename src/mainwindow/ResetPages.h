#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QFrame;
class QPushButton;
class QWidget;
class TSoubory;

// Where each reset button of the two reset pages stands for a model and fiscal flag: hidden
// buttons are left out, the others are stacked from the top, 8 pixels apart.
struct ResetButtonPlace {
    std::string Name;
    int Tag = 0;
    bool Visible = true;
    int Top = 0; // only for the stacked buttons of the first page
};
std::vector<ResetButtonPlace> ResetButtonPlaces(const std::string &modelName, bool fiscal, int buttonHeight);

// The pages of the reset commands: Res1Panel (programming area, all reports, all PLU, journal,
// and Res1Button for all of them) and Res2Panel (the report resets one by one and Res2Button for
// all). Each button calls the send command with its tag.
class ResetPages : public QObject {
    Q_OBJECT

public:
    // openSet gives the set the pages show; each page fills itself when it is shown.
    ResetPages(QWidget *parent, std::function<void(int tag)> send, std::function<const TSoubory *()> openSet);

    QFrame *Res1Panel;
    QFrame *Res2Panel;
    QPushButton *Button(const std::string &name) const;
    // Captions from the set's reset commands, visibility and stacking for its model.
    void Fill(const TSoubory &set);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<const TSoubory *()> m_openSet;
    std::vector<std::pair<std::string, QPushButton *>> m_buttons;
};
