#pragma once

#include "widgets/TTiskForm.h"

#include <QApplication>
#include <QProgressBar>

#include <algorithm>

// The hourglass and the progress window while a print text is built; both go on every way out.
class BuildingPrint {
public:
    BuildingPrint(TTiskForm &form, int rows, bool showForm) : m_form(form)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_form.ProgressBar()->setRange(0, std::max(rows, 1));
        m_form.ProgressBar()->setValue(0);
        // Painted at once: the text is built on, and no other event may be handled in its
        // middle (the bar repaints itself as it moves).
        if (showForm) {
            m_form.show();
            m_form.repaint();
        }
    }
    ~BuildingPrint()
    {
        m_form.hide();
        QApplication::restoreOverrideCursor();
    }
    BuildingPrint(const BuildingPrint &) = delete;
    BuildingPrint &operator=(const BuildingPrint &) = delete;

private:
    TTiskForm &m_form;
};
