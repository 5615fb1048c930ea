#pragma once

#include "records/closures/ClosureProgressRules.h"
#include "records/closures/ClosureRunner.h"

#include <QDialog>
#include <QSize>

#include <array>
#include <map>
#include <string>

class QLabel;
class QTimer;

namespace widgets {
struct WindowTexts;
}

// The small window an unattended closure shows while it runs: which register, the steps with
// the one under way and the ones done, and a picture that keeps moving. It stays on top, has
// no buttons in its frame and asks nothing; the closure drives it through IClosureProgress.
class TUzaverkaForm : public QDialog, public IClosureProgress {
    Q_OBJECT

public:
    explicit TUzaverkaForm(QWidget *parent = nullptr);
    ~TUzaverkaForm() override;

    static const widgets::WindowTexts &LanguageTexts();

    // Step n (0..7) reached and under way; 0 starts afresh, 8 shows every reached step done.
    void SetStep(int step) override;
    void StartAnimation() override;
    void StopAnimation() override;
    // One tick of ImageTimer: the next picture.
    void ImageTimerTimer();
    // Gathers the step labels and their marks into the step arrays.
    void FormCreate();

    // The texts of the language, then the step captions the closure has set.
    void ApplyTexts();

    void SetRegisterName(const std::string &name) override;
    void SetStepCaption(int step, const std::string &caption) override;
    // Placed by ClosureProgressRules::Placement on the screen the window is on, shown without
    // waiting, pending events run.
    void Show(bool detail) override;
    void Hide() override;
    void Pump() override;
    void SetBusyCursor(bool busy) override;

    // The size of the transfer window that stands beside this one with details.
    void SetTransferWindowSize(const QSize &size) { m_transferSize = size; }
    // The picture now shown (0..3) and the animation's state.
    int Picture() const { return m_picture; }
    const ClosureProgressRules::Animation &AnimationState() const { return m_animation; }

    QLabel *AnimationImage;
    QLabel *HeadingLabel;
    QLabel *PokladnaLabel;
    QLabel *WaitLabel;
    std::array<QLabel *, ClosureProgressRules::StepCount> StepLabels{};
    std::array<QLabel *, ClosureProgressRules::StepCount> CurrentMarks{};
    std::array<QLabel *, ClosureProgressRules::StepCount> DoneMarks{};
    QTimer *ImageTimer;

private:
    void ShowPicture(int picture);

    std::array<bool, ClosureProgressRules::StepCount> m_reached{};
    std::map<int, std::string> m_stepCaptions; // set by the closure, code page 1250
    ClosureProgressRules::Animation m_animation;
    int m_picture = 0;
    QSize m_transferSize{420, 260};
    bool m_busyCursor = false;
};
