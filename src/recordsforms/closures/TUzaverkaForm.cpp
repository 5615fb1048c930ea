/*
 * Builds the non-modal progress window that a closure drives through IClosureProgress: the
 * register name, a column of step labels each with a current mark and a done mark, and an animated
 * picture. The constructor creates every widget with an object name, and FormCreate finds them
 * again by those names to fill StepLabels, CurrentMarks and DoneMarks. The names from kStepNames
 * and Indexed must therefore match on both sides and in LanguageTexts.
 * ClosureProgressRules::SetStep decides which marks show and which labels are bold, using the
 * reached steps kept here. Each ImageTimer tick advances the animation state, and Show places the
 * window through ClosureProgressRules::Placement and paints it at once.
 */
#include "recordsforms/closures/TUzaverkaForm.h"

#include "platform/CodePage.h"
#include "recordsforms/closures/ClosurePictures.h"
#include "widgets/WindowTexts.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using ClosureProgressRules::StepCount;

constexpr int kHiddenStep = 6; // the price-list step: shown by no closure

// These names are also the keys in LanguageTexts, so ApplyWindowTexts reaches the labels through
// them, and FormCreate looks them up with findChild.
const char *const kStepNames[StepCount] = {"StepLabel0", "StepLabel1", "StepLabel2", "StepLabel3",
                                           "StepLabel4", "StepLabel5", "StepLabel6", "StepLabel7"};

// The widget is parented, so Qt deletes it with its parent; its object name is what findChild and
// ApplyWindowTexts look for.
template <typename W> W *Named(QWidget *parent, const QString &name)
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

// For example, Indexed("CurrentMark", 3) gives "CurrentMark3".
QString Indexed(const char *prefix, int i)
{
    return QString::fromLatin1(prefix) + QString::number(i);
}

} // namespace

TUzaverkaForm::TUzaverkaForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("UzaverkaForm"));
    setModal(false);

    AnimationImage = Named<QLabel>(this, QStringLiteral("AnimationImage"));
    HeadingLabel = Named<QLabel>(this, QStringLiteral("HeadingLabel"));
    PokladnaLabel = Named<QLabel>(this, QStringLiteral("PokladnaLabel"));
    WaitLabel = Named<QLabel>(this, QStringLiteral("WaitLabel"));
    QFont bold = PokladnaLabel->font();
    bold.setBold(true);
    PokladnaLabel->setFont(bold);
    // The picture label keeps the size of picture 0, whatever picture ShowPicture sets later.
    AnimationImage->setFixedSize(ClosurePictures::Animation(0).size());

    auto *steps = new QGridLayout;
    steps->setHorizontalSpacing(6);
    steps->setVerticalSpacing(4);
    // Column 0 holds the marks. Its minimum width keeps the labels in column 1 lined up when no
    // mark is visible.
    steps->setColumnMinimumWidth(0, 16);
    for (int i = 0; i < StepCount; ++i) {
        auto *label = Named<QLabel>(this, QString::fromLatin1(kStepNames[i]));
        auto *current = Named<QLabel>(this, Indexed("CurrentMark", i));
        auto *done = Named<QLabel>(this, Indexed("DoneMark", i));
        current->setPixmap(ClosurePictures::CurrentMark());
        done->setPixmap(ClosurePictures::DoneMark());
        // Both marks share the place before the label; at most one of them shows.
        steps->addWidget(current, i, 0, Qt::AlignCenter);
        steps->addWidget(done, i, 0, Qt::AlignCenter);
        steps->addWidget(label, i, 1);
        current->hide();
        done->hide();
        if (i == kHiddenStep)
            label->hide();
    }
    // Spare width goes to the label column, not to the mark column.
    steps->setColumnStretch(1, 1);

    auto *texts = new QVBoxLayout;
    texts->addWidget(HeadingLabel);
    texts->addWidget(PokladnaLabel);
    texts->addWidget(WaitLabel);
    texts->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(AnimationImage, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(texts, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 18, 14);
    layout->addLayout(top);
    layout->addSpacing(10);
    layout->addLayout(steps);
    // The window takes the layout's size hint. It grows or shrinks with the captions, and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ImageTimer = new QTimer(this);
    ImageTimer->setObjectName(QStringLiteral("ImageTimer"));
    // The timer only gets its interval here; StartAnimation starts it.
    ImageTimer->setInterval(ClosureProgressRules::AnimationIntervalMs);
    connect(ImageTimer, &QTimer::timeout, this, &TUzaverkaForm::ImageTimerTimer);

    // FormCreate fills the step arrays that ApplyTexts and SetStep index, so it must run before
    // either of them.
    FormCreate();
    ApplyTexts();
    ShowPicture(0);
}

TUzaverkaForm::~TUzaverkaForm()
{
    // If the window goes away while SetBusyCursor(true) is in force, this restores the override
    // cursor, so setOverrideCursor and restoreOverrideCursor stay paired.
    SetBusyCursor(false);
}

const widgets::WindowTexts &TUzaverkaForm::LanguageTexts()
{
    // ui: 1753-1763
    static const widgets::WindowTexts texts{
        1753,
        {{"HeadingLabel", 1754},
         {"WaitLabel", 1755},
         {"StepLabel0", 1756},
         {"StepLabel1", 1757},
         {"StepLabel2", 1758},
         {"StepLabel3", 1759},
         {"StepLabel4", 1760},
         {"StepLabel5", 1761},
         {"StepLabel6", 1762},
         {"StepLabel7", 1763}},
    };
    return texts;
}

void TUzaverkaForm::ApplyTexts()
{
    widgets::ApplyWindowTexts(*this, LanguageTexts());
    // Captions set by the closure replace the language's step texts. They are written again after
    // the language texts, so a new language does not overwrite them.
    for (const auto &[step, caption] : m_stepCaptions)
        StepLabels[static_cast<size_t>(step)]->setText(platform::ToQ(caption));
}

void TUzaverkaForm::FormCreate()
{
    for (int i = 0; i < StepCount; ++i) {
        const auto at = static_cast<size_t>(i);
        StepLabels[at] = findChild<QLabel *>(QString::fromLatin1(kStepNames[i]), Qt::FindDirectChildrenOnly);
        CurrentMarks[at] = findChild<QLabel *>(Indexed("CurrentMark", i), Qt::FindDirectChildrenOnly);
        DoneMarks[at] = findChild<QLabel *>(Indexed("DoneMark", i), Qt::FindDirectChildrenOnly);
    }
}

void TUzaverkaForm::SetStep(int step)
{
    // m_reached carries over from one call to the next, so the marks reflect every step reached so
    // far. The rules return both the new reached state and the flags for each label.
    const ClosureProgressRules::StepMarks marks = ClosureProgressRules::SetStep(m_reached, step);
    m_reached = marks.Reached;
    for (size_t i = 0; i < static_cast<size_t>(StepCount); ++i) {
        // The label's own font is copied and only its weight changes, so its size and family stay
        // as they were.
        QFont font = StepLabels[i]->font();
        font.setBold(marks.Bold[i]);
        StepLabels[i]->setFont(font);
        CurrentMarks[i]->setVisible(marks.Current[i]);
        DoneMarks[i]->setVisible(marks.Done[i]);
    }
}

void TUzaverkaForm::StartAnimation()
{
    // Each start resets the animation state and shows picture 0 before the first tick.
    m_animation = ClosureProgressRules::StartAnimation();
    ShowPicture(0);
    ImageTimer->start();
}

void TUzaverkaForm::StopAnimation()
{
    // Stopping leaves the window on picture 0, not on whatever phase the animation was in.
    ShowPicture(0);
    ImageTimer->stop();
}

void TUzaverkaForm::ImageTimerTimer()
{
    // ClosureProgressRules maps the phase to a picture index; the phase and the picture can
    // differ.
    m_animation = ClosureProgressRules::NextPhase(m_animation);
    ShowPicture(ClosureProgressRules::PictureOfPhase(m_animation.Phase));
}

void TUzaverkaForm::ShowPicture(int picture)
{
    m_picture = picture;
    AnimationImage->setPixmap(ClosurePictures::Animation(picture));
}

void TUzaverkaForm::SetRegisterName(const std::string &name)
{
    PokladnaLabel->setText(platform::ToQ(name));
}

void TUzaverkaForm::SetStepCaption(int step, const std::string &caption)
{
    // A step outside 0..StepCount-1 is ignored and nothing is stored.
    if (step < 0 || step >= StepCount)
        return;
    // The caption is kept so that ApplyTexts can write it again after the language texts.
    m_stepCaptions[step] = caption;
    StepLabels[static_cast<size_t>(step)]->setText(platform::ToQ(caption));
}

void TUzaverkaForm::Show(bool detail)
{
    // adjustSize first, so the size matches the current texts before the window is placed.
    adjustSize();
    // Shown first, so that the size counts the frame the window system puts around it.
    show();
    // The window's screen can be null, so the primary screen is used instead. With no screen at
    // all, the window keeps its position.
    QScreen *screen = this->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr)
        move(ClosureProgressRules::Placement(screen->geometry(), frameGeometry().size(), m_transferSize,
                                             detail));
    Pump();
}

void TUzaverkaForm::Hide()
{
    hide();
}

void TUzaverkaForm::Pump()
{
    // Painted at once: the closure runs on, and no other event may be handled in its middle.
    repaint();
}

void TUzaverkaForm::SetBusyCursor(bool busy)
{
    // A repeated call with the same value does nothing, so each setOverrideCursor is matched by
    // exactly one restoreOverrideCursor.
    if (busy == m_busyCursor)
        return;
    m_busyCursor = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
