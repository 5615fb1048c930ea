// The viewer program from the outside: its command line, the text dump, the PDF (judged by
// poppler's pdfinfo and pdftotext) and its exit codes.
#include "printview/PrintLayout.h"
#include "printview/PrintMarkupParser.h"
#include "printview/ViewerArguments.h"

#include "platform/CodePage.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using printview::ViewerArguments;

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

Result RunTiskomat(const QStringList &args, const QString &workingDir = QString())
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(QStringLiteral(VITM_BINARY_DIR "/bin/Tiskomat"), args);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

Result Tool(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString WriteCp1250(const QDir &dir, const QString &name, const QString &markup)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const std::string bytes = platform::FromQ(markup);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

QString FiveColumnTablePrint(int rows)
{
    QString m = QStringLiteral(
        "TSKS1\r\nPH\r\n[VIT-Manager - PLU][TB0W100[CCW100]PF-01[[Vytisknuto programem VIT-Manager][#PP/#PT][#DT "
        "#TM]]\r\n[[~+04B~PLU]]\r\n[[ ]]\r\n[[[TB2W100H[RCW010,LCW040,RCWMIN,RCWMIN,LCWMAX000]\r\n[RC,LC,RC,RC,LC]"
        "D[FTFBW050]\r\n[H0[~I~Číslo][~I~Název][~I~Cena][~I~Skupina][~I~Poznámka]]\r\n");
    for (int i = 1; i <= rows; ++i)
        m += QStringLiteral("[%1[%2][Žluťoučký kůň %2][%3,50][%4][]]\r\n")
                 .arg(i == 1 ? QStringLiteral("D") : QString())
                 .arg(i)
                 .arg(i * 3)
                 .arg(i % 7);
    return m + QStringLiteral("]]]\r\n]\r\n");
}

} // namespace

TEST(ViewerArguments, CommandLines)
{
    struct Case {
        QStringList args;
        ViewerArguments::Mode mode;
        const char *file;
        const char *output;
        bool error;
    };
    using M = ViewerArguments::Mode;
    const Case cases[] = {
        {{QStringLiteral("FILE"), QStringLiteral("tisk.tmp")}, M::Window, "tisk.tmp", "", false},
        {{QStringLiteral("FILE tisk.tmp")}, M::Window, "tisk.tmp", "", false},
        {{QStringLiteral("FILE C:\\zefatisk.tmp")}, M::Window, "C:\\zefatisk.tmp", "", false},
        {{QStringLiteral("FILE /tmp/a b.tmp")}, M::Window, "/tmp/a b.tmp", "", false},
        {{QStringLiteral("FILE"), QStringLiteral("x"), QStringLiteral("--pdf"), QStringLiteral("o.pdf")}, M::Pdf, "x",
         "o.pdf", false},
        {{QStringLiteral("--dump"), QStringLiteral("FILE x")}, M::Dump, "x", "", false},
        {{QStringLiteral("FILE x"), QStringLiteral("--screenshot"), QStringLiteral("s.png")}, M::Screenshot, "x",
         "s.png", false},
        {{}, M::Window, "", "", true},
        {{QStringLiteral("FILE")}, M::Window, "", "", true},
        {{QStringLiteral("FILE x"), QStringLiteral("--pdf")}, M::Pdf, "x", "", true},
        {{QStringLiteral("x.tmp")}, M::Window, "", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char('|')).toStdString());
        const ViewerArguments a = ViewerArguments::Parse(c.args);
        EXPECT_EQ(!a.error.isEmpty(), c.error);
        if (c.error)
            continue;
        EXPECT_EQ(a.mode, c.mode);
        EXPECT_EQ(a.file, QString::fromUtf8(c.file));
        EXPECT_EQ(a.output, QString::fromUtf8(c.output));
    }
}

// A relative name is looked for beside the viewer first, then in the working folder.
TEST(ViewerArguments, RelativePathsResolve)
{
    QTemporaryDir viewer;
    QTemporaryDir work;
    QFile(QDir(viewer.path()).filePath(QStringLiteral("tisk.tmp"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(ViewerArguments::Resolve(QStringLiteral("tisk.tmp"), viewer.path(), work.path()),
              QDir(viewer.path()).filePath(QStringLiteral("tisk.tmp")));
    EXPECT_EQ(ViewerArguments::Resolve(QStringLiteral("jiny.tmp"), viewer.path(), work.path()),
              QDir(work.path()).filePath(QStringLiteral("jiny.tmp")));
    EXPECT_EQ(ViewerArguments::Resolve(QStringLiteral("/abs/x.tmp"), viewer.path(), work.path()),
              QStringLiteral("/abs/x.tmp"));
}

// --dump of a 300-row table print: several pages, each with the heading row and the footer
// "page/pages"; the print file itself is left as it was.
TEST(Tiskomat, DumpOfALongTablePrint)
{
    QTemporaryDir dir;
    const QString path = WriteCp1250(QDir(dir.path()), QStringLiteral("tisk.tmp"), FiveColumnTablePrint(300));
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray original = before.readAll();
    before.close();
    const QDateTime modified = QFileInfo(path).lastModified();

    // The one-argument form, relative to the working folder.
    const Result r = RunTiskomat({QStringLiteral("FILE tisk.tmp"), QStringLiteral("--dump")}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("TSKS1 PH")));
    const QRegularExpression pageLine(QStringLiteral("^page (\\d+)/(\\d+)$"));
    const QRegularExpression run(QStringLiteral("^(\\d+\\.\\d) (\\d+\\.\\d) ([\\d.]+) ([BIX-]+) (.*)$"));
    int pages = 0;
    int total = 0;
    std::vector<int> headings;
    std::vector<QString> footers;
    for (const QString &line : lines) {
        const auto m = pageLine.match(line);
        if (m.hasMatch()) {
            ++pages;
            EXPECT_EQ(m.captured(1).toInt(), pages);
            total = m.captured(2).toInt();
            headings.push_back(0);
            footers.emplace_back();
            continue;
        }
        if (pages == 0)
            continue;
        const auto t = run.match(line);
        if (!t.hasMatch())
            continue;
        if (t.captured(5) == QStringLiteral("Název") && t.captured(4) == QStringLiteral("BI"))
            ++headings.back();
        if (t.captured(2).toDouble() > 190 && t.captured(5).contains(QLatin1Char('/')))
            footers.back() = t.captured(5);
    }
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pages, total);
    for (int p = 0; p < pages; ++p) {
        EXPECT_EQ(headings[static_cast<size_t>(p)], 1) << "page " << p + 1;
        EXPECT_EQ(footers[static_cast<size_t>(p)], QStringLiteral("%1/%2").arg(p + 1).arg(pages));
    }
    EXPECT_TRUE(r.out.contains(QStringLiteral(" Žluťoučký kůň 300\n")));

    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), original);
    EXPECT_EQ(QFileInfo(path).lastModified(), modified);
}

// --pdf: the pages, paper and orientation as pdfinfo reads them, the texts as pdftotext does.
TEST(Tiskomat, PdfPagesOrientationAndTexts)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QString markup;
        QStringList texts;
        bool landscape;
    };
    const QString samples = QStringLiteral(VITM_SAMPLES_DIR);
    auto sample = [&](const char *name) {
        QFile f(QDir(samples).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return platform::ToQ(f.readAll().toStdString());
    };
    const Case cases[] = {
        {"table", FiveColumnTablePrint(120),
         {QStringLiteral("Žluťoučký kůň 1"), QStringLiteral("Žluťoučký kůň 120"), QStringLiteral("Poznámka"),
          QStringLiteral("Vytisknuto programem VIT-Manager")},
         true},
        {"receipts", sample("receipt-copies-3.txt"),
         {QStringLiteral("PRODEJ č. 4"), QStringLiteral("Kopie účtenek"), QStringLiteral("1/1")}, false},
        {"labels", sample("label-sheet.txt"), {QStringLiteral("Rohlík"), QStringLiteral("59,90 Kč")}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = WriteCp1250(QDir(dir.path()), QString::fromLatin1(c.name) + QStringLiteral(".tmp"), c.markup);
        const QString pdf = QDir(dir.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        const Result r = RunTiskomat({QStringLiteral("FILE"), in, QStringLiteral("--pdf"), pdf});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const printview::PrintDocument doc = printview::PrintMarkupParser::Parse(platform::FromQ(c.markup));
        const printview::QtTextMeasure measure(printview::FontFamilyFor(platform::ToQ(doc.fontName)));
        const int pages = printview::PrintLayout(doc, measure).PageCount();
        if (std::string(c.name) == "table") {
            EXPECT_GE(pages, 3);
        }

        const Result info = Tool(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_EQ(info.exitCode, 0) << "pdfinfo (poppler-utils) must be installed";
        EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));
        EXPECT_TRUE(info.out.contains(c.landscape ? QStringLiteral("842 x 595 pts (A4)")
                                                  : QStringLiteral("595 x 842 pts (A4)")))
            << info.out.toStdString();
        const Result text = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_EQ(text.exitCode, 0);
        for (const QString &expected : c.texts)
            EXPECT_TRUE(text.out.contains(expected)) << expected.toStdString();
    }
}

// The console error for a print file that cannot be read speaks the language the program
// stored, as the window's message does.
TEST(Tiskomat, TheConsoleErrorSpeaksTheStoredLanguage)
{
    const struct {
        int stored; // registry value "Jazyk"
        const char *error;
    } cases[] = {{5000, "Nemohu přečíst tiskový soubor"},
                 {15000, "Nemôžem prečítať tlačový súbor"},
                 {10000, "Cannot read the print file"},
                 {20000, "Die Druckdatei"}};
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        platform::Registry("Ver2").WriteInteger("Jazyk", c.stored);
        const Result missing =
            RunTiskomat({QStringLiteral("FILE"), QDir(dir.path()).filePath(QStringLiteral("neni.tmp")), QStringLiteral("--dump")});
        EXPECT_EQ(missing.exitCode, 2);
        EXPECT_TRUE(missing.err.contains(QString::fromUtf8(c.error))) << missing.err.toStdString();
    }
    platform::Registry("Ver2").DeleteValue("Jazyk");
}

// A print file that cannot be read gives exit code 2 and says why; bad arguments too.
TEST(Tiskomat, MissingFileAndBadArguments)
{
    QTemporaryDir dir;
    const Result missing = RunTiskomat({QStringLiteral("FILE"), QDir(dir.path()).filePath(QStringLiteral("neni.tmp")),
                                QStringLiteral("--pdf"), QDir(dir.path()).filePath(QStringLiteral("o.pdf"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("neni.tmp"))) << missing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("o.pdf"))));
    EXPECT_EQ(RunTiskomat({QStringLiteral("--dump")}).exitCode, 2);

    // A PDF that cannot be written: exit 1, no file left behind.
    const QString in = WriteCp1250(QDir(dir.path()), QStringLiteral("a.tmp"), QStringLiteral("TSKS1[T]"));
    const Result unwritable = RunTiskomat({QStringLiteral("FILE"), in, QStringLiteral("--pdf"),
                                   QDir(dir.path()).filePath(QStringLiteral("chybi/o.pdf"))});
    EXPECT_EQ(unwritable.exitCode, 1);
}
