#pragma once

#include <QIcon>

namespace widgets {

// The program's icon in the sizes drawn for title bars and task bars; the program and the print
// viewer show it on their windows. The desktop's menu takes the installed copies instead.
QIcon ApplicationIcon();

} // namespace widgets
