#include "support/EnvironmentScope.h"
#include "support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

TEST(FileDialog, WindowsFiltersBecomeQtNameFilters)
{
    struct Case {
        QString windows;
        QStringList qt;
    };
    const Case cases[] = {
        // Patterns the description lists already are shown once.
        {QStringLiteral("data files (*.zfd, *.mrd, *.wvt)|*.zfd;*.wvt;*.mrd|all files (*.*)|*.*"),
         {QStringLiteral("data files (*.zfd *.wvt *.mrd)"), QStringLiteral("all files (*.*)")}},
        {QString::fromUtf8("datové soubory - nefiskální (*.zfd)|*.zfd|datové soubory - fiskální (*.zfd)|*.zfd"),
         {QString::fromUtf8("datové soubory - nefiskální (*.zfd)"), QString::fromUtf8("datové soubory - fiskální (*.zfd)")}},
        // Brackets that say something else stay part of the description.
        {QStringLiteral("pictures (256 colours)|*.bmp"), {QStringLiteral("pictures (256 colours) (*.bmp)")}},
        {QStringLiteral("logs (*.txt)|*.log"), {QStringLiteral("logs (*.txt) (*.log)")}},
        {QStringLiteral("nonfiscal|*.zfd|fiscal|*.zfd"),
         {QStringLiteral("nonfiscal (*.zfd)"), QStringLiteral("fiscal (*.zfd)")}},
        {QStringLiteral("odd"), {QStringLiteral("odd (*)")}},
        {QStringLiteral("empty pattern|"), {QStringLiteral("empty pattern (*)")}},
        {QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(widgets::QtNameFilters(c.windows), c.qt) << c.windows.toStdString();
}

TEST(FileDialog, TheExtensionFollowsTheChosenFilter)
{
    struct Case {
        const char *filter;
        int index;
        const char *fallback;
        const char *suffix;
    };
    const Case cases[] = {
        {"nonfiscal|*.zfd|fiscal|*.zfd", 2, "wvt", "zfd"},
        {"nonfiscal|*.zfd|fiscal|*.zfd", 1, "wvt", "zfd"},
        {"data|*.zfd;*.wvt;*.mrd", 1, "wvt", "wvt"}, // the default, when the filter has it
        {"data|*.zfd;*.mrd", 1, "wvt", "zfd"},
        {"all files|*.*", 1, "wvt", "wvt"},           // no extension named: the default
        {"all|*", 1, "txt", "txt"},
        {"nonfiscal|*.zfd|fiscal|*.zfd", 0, "wvt", "wvt"}, // no filter chosen
        {"nonfiscal|*.zfd", 3, "wvt", "wvt"},
        {"", 1, "wvt", "wvt"},
        {"CSV|*.csv", 1, "", "csv"},
        {"archives|*.tar.gz", 1, "zip", "zip"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(widgets::SuffixForFilter(QString::fromLatin1(c.filter), c.index, QString::fromLatin1(c.fallback)),
                  QString::fromLatin1(c.suffix))
            << c.filter << " " << c.index;

    // A name without an extension gets the chosen filter's; one with an extension keeps it.
    ScriptedFileDialogs script;
    script.Choose(QStringLiteral("/tmp/shop"), 2);
    script.Choose(QStringLiteral("/tmp/shop.wvt"), 2);
    widgets::FileDialogRequest request;
    request.save = true;
    request.filter = QStringLiteral("nonfiscal|*.zfd|fiscal|*.zfd");
    request.defaultSuffix = QStringLiteral("wvt");
    EXPECT_EQ(platform::PathToQ(widgets::ShowFileDialog(nullptr, request).path), QStringLiteral("/tmp/shop.zfd"));
    EXPECT_EQ(platform::PathToQ(widgets::ShowFileDialog(nullptr, request).path), QStringLiteral("/tmp/shop.wvt"));
    // An open dialog leaves the name alone.
    script.Choose(QStringLiteral("/tmp/shop"), 1);
    request.save = false;
    EXPECT_EQ(platform::PathToQ(widgets::ShowFileDialog(nullptr, request).path), QStringLiteral("/tmp/shop"));
}

TEST(FileDialog, ScriptAnswersAndRecordsRequests)
{
    ScriptedFileDialogs script;
    script.Choose(QStringLiteral("/tmp/a.zfd"), 2);
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save as");
    const widgets::FileDialogResult first = widgets::ShowFileDialog(nullptr, request);
    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.path, platform::Path("/tmp/a.zfd"));
    EXPECT_EQ(first.filterIndex, 2);
    EXPECT_FALSE(widgets::ShowFileDialog(nullptr, request).accepted); // script used up: cancelled
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(script.asked[0].title, QStringLiteral("Save as"));
}

// The real dialog: the chosen filter index comes back, the filter's extension is added.
TEST(FileDialog, RealDialogReturnsFilterIndexAndAddsSuffix)
{
    QTemporaryDir dir;
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save as");
    request.folder = platform::PathFromQ(dir.path());
    request.filter = QStringLiteral("nonfiscal|*.zfd|fiscal|*.zfd");
    request.filterIndex = 2;
    request.defaultSuffix = QStringLiteral("wvt");
    QTimer::singleShot(100, [] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->selectedNameFilter(), QStringLiteral("fiscal (*.zfd)"));
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("shop"));
        static_cast<QDialog *>(dialog)->accept();
    });
    QTimer::singleShot(3000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    const widgets::FileDialogResult result = widgets::ShowFileDialog(nullptr, request);
    EXPECT_TRUE(result.accepted);
    EXPECT_EQ(result.filterIndex, 2);
    EXPECT_EQ(platform::PathToQ(result.path), QDir(dir.path()).filePath(QStringLiteral("shop.zfd")));
}

// Qt's own dialog in a folder with Czech letters: it opens there and the name typed in comes
// back as the path of a file in that folder, with the letters the file system uses.
TEST(FileDialog, RealDialogOpensInAFolderWithCzechLettersAndAnswersThere)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Účetnictví/Žluťoučký kůň"));
    ASSERT_TRUE(QDir().mkpath(folder));
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save as");
    request.folder = platform::PathFromQ(folder);
    request.filter = QStringLiteral("CSV|*.csv");
    request.defaultSuffix = QStringLiteral("csv");
    QString shownFolder;
    QTimer::singleShot(100, [&shownFolder] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("daně"));
        static_cast<QDialog *>(dialog)->accept();
    });
    QTimer::singleShot(3000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    const widgets::FileDialogResult result = widgets::ShowFileDialog(nullptr, request);
    EXPECT_EQ(shownFolder.toStdString(), folder.toStdString());
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.path, platform::PathFromQ(folder + QStringLiteral("/daně.csv")));
    EXPECT_EQ(result.path.Native(), (folder + QStringLiteral("/daně.csv")).toStdString());
}

// The program folder keeps the program's own files: a dialog that would open there, or propose a
// name there, opens in the documents folder; every other folder stays as asked.
TEST(FileDialog, DialogsThatWouldStartInTheProgramFolderStartInDocuments)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("share/Ferrovant/VIT-Manager"));
    const QString documents = dir.filePath(QStringLiteral("Dokumenty"));
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Uzaverky")));
    ASSERT_TRUE(QDir().mkpath(documents));
    struct Case {
        QString requested;
        QString start;
    };
    const Case cases[] = {
        {program + QLatin1Char('/'), documents},
        {program, documents},
        {program + QStringLiteral("/./"), documents},
        {program + QStringLiteral("/Zaloha_uctenky_2026.zip"),
         documents + QStringLiteral("/Zaloha_uctenky_2026.zip")},
        {program + QStringLiteral("/tisk.pdf"), documents + QStringLiteral("/tisk.pdf")},
        // The program's own sub-folders, existing or not yet, and folders the user chose.
        {program + QStringLiteral("/Uzaverky"), program + QStringLiteral("/Uzaverky")},
        {program + QStringLiteral("/zalohy/"), program + QStringLiteral("/zalohy/")},
        {dir.filePath(QStringLiteral("Účetnictví/")), dir.filePath(QStringLiteral("Účetnictví/"))},
        {dir.filePath(QStringLiteral("share/Ferrovant/shop.zfd")),
         dir.filePath(QStringLiteral("share/Ferrovant/shop.zfd"))},
        {QString(), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::PathToQ(widgets::DialogStartFolder(
                      platform::PathFromQ(c.requested), platform::PathFromQ(program + QLatin1Char('/')),
                      platform::PathFromQ(documents))),
                  c.start)
            << c.requested.toStdString();

    // The real dialog asked for the program folder opens in the documents folder.
    const EnvironmentScope programDir("VITM_PROGRAM_DIR", QFile::encodeName(program));
    widgets::FileDialogRequest request;
    request.title = QStringLiteral("Open");
    request.folder = platform::PathFromQ(program + QLatin1Char('/'));
    request.filter = QStringLiteral("data|*.zfd");
    QString shownFolder;
    QTimer::singleShot(100, [&shownFolder] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        dialog->reject();
    });
    QTimer::singleShot(3000, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    EXPECT_FALSE(widgets::ShowFileDialog(nullptr, request).accepted);
    EXPECT_EQ(shownFolder, QDir(platform::PathToQ(widgets::DocumentsFolder())).absolutePath());
    EXPECT_NE(shownFolder, QDir(program).absolutePath());
}
