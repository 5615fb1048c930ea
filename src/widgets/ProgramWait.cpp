#include "widgets/ProgramWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace widgets {

void ProgramWait(int ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace widgets
