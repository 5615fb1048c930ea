/*
 * Drives the main window's status bar: a text panel and a progress bar that is positioned by hand
 * rather than by the bar's layout. BeginProgress saves the panel's text and shows the command's
 * caption; EndProgress puts the saved text back. A second BeginProgress before EndProgress
 * replaces the saved text. An event filter on the bar keeps the panel's width and the progress
 * bar's place in step with resizes.
 */
#include "mainwindow/shell/MainStatusBar.h"

#include "mainwindow/StatusBarLayout.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

using platform::ToQ;

MainStatusBar::MainStatusBar(QStatusBar &bar) : m_bar(bar)
{
    bar.setObjectName(QStringLiteral("StatusBar"));
    bar.setSizeGripEnabled(false);
    m_statusPanel0 = new QLabel(&bar);
    m_statusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    m_statusPanel0->setFrameShape(QFrame::StyledPanel);
    bar.addWidget(m_statusPanel0);
    // The progress bar is not added with addWidget, so the bar's layout never moves it;
    // PlaceProgressBar gives its geometry.
    m_progressBar = new QProgressBar(&bar);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setVisible(false);
    m_progressBar->setTextVisible(false);
    bar.installEventFilter(this);
}

void MainStatusBar::ShowModel(const std::string &modelName, bool fiscal)
{
    m_statusPanel0->setText(ToQ(StatusBarLayout::ModelText(modelName, fiscal)));
}

void MainStatusBar::PlaceProgressBar()
{
    m_progressBar->setGeometry(StatusBarLayout::ProgressRect(QRect(QPoint(0, 0), m_bar.size()), m_statusPanel0->width()));
}

void MainStatusBar::BeginProgress(const std::string &text, int max)
{
    m_savedStatusText = platform::FromQ(m_statusPanel0->text());
    m_statusPanel0->setText(ToQ(text));
    // A negative max is clamped to 0. A range of 0 to 0 makes QProgressBar show a busy indicator
    // instead of a fraction.
    m_progressBar->setRange(0, std::max(0, max));
    m_progressBar->setValue(0);
    // It is placed before it is shown because the resize filter only repositions a visible bar.
    PlaceProgressBar();
    m_progressBar->setVisible(true);
    // Raised so that it lies over the panel and the other widgets of the bar.
    m_progressBar->raise();
    m_progressBar->repaint();
}

void MainStatusBar::EndProgress()
{
    m_statusPanel0->setText(ToQ(m_savedStatusText));
    m_progressBar->setRange(0, 0);
    m_progressBar->setValue(0);
    m_progressBar->setVisible(false);
}

void MainStatusBar::SetProgress(int position)
{
    m_progressBar->setValue(position);
    // Painted at once: the work runs on, and no other event may be handled in its middle.
    m_progressBar->repaint();
}

void MainStatusBar::SetBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// For example, ("Reading", 0, 100) starts progress at 0 of 100, ("", 40, 100) only moves it to 40,
// and any max of -1 or below ends it.
void MainStatusBar::StatusProgress(const std::string &caption, int position, int max)
{
    if (max < 0) {
        EndProgress();
        return;
    }
    if (!caption.empty())
        BeginProgress(caption, max);
    m_progressBar->setValue(position);
}

bool MainStatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_bar && event->type() == QEvent::Resize) {
        // The panel's width follows the bar's width on every resize, whether or not progress is
        // shown.
        m_statusPanel0->setFixedWidth(StatusBarLayout::PanelWidth(m_bar.width()));
        if (m_progressBar->isVisible())
            PlaceProgressBar();
    }
    return QObject::eventFilter(watched, event);
}
