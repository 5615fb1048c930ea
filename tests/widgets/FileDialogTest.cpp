#include "support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

TEST(FileDialog, WindowsFiltersBecomeQtNameFilters)
{
    struct Case {
        QString windows;
        QStringList qt;
    };
    const Case cases[] = {
        {QStringLiteral("data files (*.zfd, *.mrd, *.wvt)|*.zfd;*.wvt;*.mrd|all files (*.*)|*.*"),
         {QStringLiteral("data files (*.zfd, *.mrd, *.wvt) (*.zfd *.wvt *.mrd)"), QStringLiteral("all files (*.*) (*.*)")}},
        {QStringLiteral("nonfiscal|*.zfd|fiscal|*.zfd"),
         {QStringLiteral("nonfiscal (*.zfd)"), QStringLiteral("fiscal (*.zfd)")}},
        {QStringLiteral("odd"), {QStringLiteral("odd (*)")}},
        {QStringLiteral("empty pattern|"), {QStringLiteral("empty pattern (*)")}},
        {QString(), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(widgets::QtNameFilters(c.windows), c.qt) << c.windows.toStdString();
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
    EXPECT_EQ(first.path, QStringLiteral("/tmp/a.zfd"));
    EXPECT_EQ(first.filterIndex, 2);
    EXPECT_FALSE(widgets::ShowFileDialog(nullptr, request).accepted); // script used up: cancelled
    ASSERT_EQ(script.asked.size(), 2u);
    EXPECT_EQ(script.asked[0].title, QStringLiteral("Save as"));
}

// The real dialog: the chosen filter index comes back, the default suffix is added.
TEST(FileDialog, RealDialogReturnsFilterIndexAndAddsSuffix)
{
    QTemporaryDir dir;
    widgets::FileDialogRequest request;
    request.save = true;
    request.title = QStringLiteral("Save as");
    request.folder = dir.path();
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
    EXPECT_EQ(result.path, QDir(dir.path()).filePath(QStringLiteral("shop.wvt")));
}
