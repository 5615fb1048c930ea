#pragma once

#include <QIcon>

namespace widgets {

// The program's icon in the sizes drawn for title bars, task bars and window switchers, up to
// 128 pixels (64 at 200 %); the program and the print viewer show it on their windows. The
// desktop's menu and larger pictures take the installed copies instead.
QIcon ApplicationIcon();

} // namespace widgets
