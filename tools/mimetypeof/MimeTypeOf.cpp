// mimetypeof FILE: prints the MIME type the desktop's shared-mime-info database gives FILE (by
// name and content, as a file manager asks), so the installation test can check our file types.
#include "../common/ToolUsage.h"

#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

namespace {

constexpr char kUsageText[] = "usage: mimetypeof FILE\n";

} // namespace

int main(int argc, char **argv)
{
    if (tool_usage::AsksForHelp(argc, argv))
        return tool_usage::Help(kUsageText);
    if (argc != 2 || argv[1][0] == '-')
        return tool_usage::WrongCall(kUsageText);
    QCoreApplication app(argc, argv);
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromLocal8Bit(argv[1]));
    std::puts(type.name().toUtf8().constData());
    return 0;
}
