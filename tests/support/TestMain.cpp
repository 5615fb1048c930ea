#include "support/TestEnvironment.h"

#include "platform/ShippedFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#ifdef VITM_TEST_GUI
#include "support/ModalWatchdog.h"

#include <QApplication>
using TestApplication = QApplication;

namespace {

// Every case of a window library runs under the watchdog: a modal wait that no script answers
// fails that case instead of hanging the program.
class ModalWatchdogListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override { m_watchdog.Start(); }
    void OnTestEnd(const ::testing::TestInfo &) override { m_watchdog.Stop(); }

private:
    ModalWatchdog m_watchdog{ModalWatchdog::DefaultLimitMs()};
};

} // namespace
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
    // A print a test makes goes to a stand-in that ends at once: the print viewer beside the test
    // program is a window of its own, started apart, that would outlive the run and keep CTest
    // waiting on its output. Tests of the viewer's finding name their own.
    if (qEnvironmentVariableIsEmpty("VITM_PRINT_VIEWER"))
        qputenv("VITM_PRINT_VIEWER", "/bin/true");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef VITM_TEST_GUI
    ::testing::TestEventListeners &listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto *watchdog = new ModalWatchdogListener;
    listeners.Append(watchdog);
    const int result = RUN_ALL_TESTS();
    // Its timer goes while the application still exists.
    delete listeners.Release(watchdog);
    return result;
#else
    return RUN_ALL_TESTS();
#endif
}
