// mimetypeof FILE: prints the MIME type the desktop's shared-mime-info database gives FILE (by
// name and content, as a file manager asks), so the installation test can check our file types.
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: mimetypeof FILE\n", stderr);
        return 2;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromLocal8Bit(argv[1]));
    std::puts(type.name().toUtf8().constData());
    return 0;
}
