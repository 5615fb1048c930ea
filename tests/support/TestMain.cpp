#include "support/TestEnvironment.h"

#include "platform/ShippedFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#ifdef VITM_TEST_GUI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv)
{
    // Settings, registry and logs of the run go to a temporary folder.
    const QString root = testing_env::RunDir().path();
    QDir().mkpath(root + QStringLiteral("/program"));
    QDir().mkpath(root + QStringLiteral("/config"));
    qputenv("VITM_PROGRAM_DIR", (root + QStringLiteral("/program")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("HOME", root.toUtf8());
    // The build's own data folder holds the users file of a new installation: a start-up in a
    // test takes a users file only from where the test put one.
    platform::ShippedFiles::SetDataFolderForTesting((root + QStringLiteral("/share/vit-manager")).toStdString());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
