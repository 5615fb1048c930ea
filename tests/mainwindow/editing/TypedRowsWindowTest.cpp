// Rows typed into the empty PLU table of a new set, as a new user types them: each row has its
// record number in the set at once, so a send straight after typing puts records 1..n on the
// wire (checked against the simulated register's capture, record by record); and the page's
// commands follow the typed rows without the table being drawn again.

#include "link/RegSim.h"
#include "link/TNastaveni.h"
#include "link/TPripojeni.h"
#include "linkforms/TKomDialog.h"
#include "mainwindow/LoggedInUser.h"
#include "mainwindow/MainControlIds.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/table/DataArea.h"
#include "mainwindow/file/FileCommands.h"
#include "mainwindow/table/CommandAvailability.h"
#include "mainwindow/table/FileTreeNavigator.h"
#include "mainwindow/table/GridCommands.h"
#include "mainwindow/transfer/TransferCommands.h"
#include "model/files/TRadek.h"
#include "model/files/TSoubor.h"
#include "model/files/TSoubory.h"
#include "model/interpreters/TTlumocnik.h"
#include "support/AllRights.h"
#include "support/LanguageScope.h"
#include "support/ScriptedMessages.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest> // qt_sendShortcutOverrideEvent: QtGui's own dispatch of a key to the shortcuts
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class TypedRows : public ::testing::Test {
protected:
    LanguageScope m_language{12000};
    void SetUp() override
    {
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
        form = std::make_unique<TMainForm>();
        form->resize(1100, 600);
        form->Users().Current = UserWithAllRights();
        form->SetFileTreeUser(AllRights());
        // The table print as the records library installs it in the program.
        form->SetPrintCommands([] {}, [] {});
        form->SetOpenSet(FileCommands::BuildNewSet("ECR 707T/707TF", false, {}));
        form->BuildFileTree();
        form->show();
        QApplication::setActiveWindow(form.get());
        form->FileTree().FileTreeChange(form->FileTree().FileNode(3));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        sim.reset();
        QFile::remove(QString::fromStdString(TNastaveni::IniFileName()));
    }

    TSoubor &Plu() const { return *form->GetSoubor(3); }
    QTableView *Grid() const { return form->findChild<QTableView *>(QStringLiteral("DataGrid")); }
    QLineEdit *Editor() const { return form->TableEditor().Edit.CellEditor(); }
    void Select(int gridRow, int gridColumn)
    {
        // Column 0 of the PLU table is the vertical header: model column c is grid column c+1.
        Grid()->setCurrentIndex(Grid()->model()->index(gridRow - 1, gridColumn - 1));
        Grid()->setFocus();
    }
    static void Key(QWidget *target, int key, const QString &text = {})
    {
        if (qt_sendShortcutOverrideEvent(target, 0, key, Qt::NoModifier, text))
            return;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    // Types text over a cell and ends with Enter, as a user does.
    void TypeCell(int gridRow, int gridColumn, const QString &text)
    {
        Select(gridRow, gridColumn);
        Key(Grid(), 0, text.left(1));
        ASSERT_NE(Editor(), nullptr);
        for (QChar c : text.mid(1))
            Key(Editor(), 0, QString(c));
        Key(Editor(), Qt::Key_Return);
    }
    // Three PLU typed into the empty row and the one below it each time.
    void TypeThreePlu()
    {
        ASSERT_EQ(Plu().RowCount(), 0);
        const char *rows[][3] = {{"101", "ROHLIK", "3"}, {"102", "CHLEBA", "25"}, {"103", "MLEKO", "19"}};
        for (int r = 0; r < 3; ++r) {
            TypeCell(r + 1, 1, QString::fromLatin1(rows[r][0]));
            TypeCell(r + 1, 2, QString::fromLatin1(rows[r][1]));
            TypeCell(r + 1, PriceColumn(), QString::fromLatin1(rows[r][2]));
        }
        ASSERT_EQ(Plu().RowCount(), 3);
    }
    // The first numeric column after the name: the price.
    int PriceColumn() const
    {
        for (int c = 3; c < Plu().ColumnCount(); ++c)
            if (Plu().GetColumn(c)->Type != TSloupec::TypeText)
                return c;
        return 3;
    }
    QObject *Control(const std::string &name) const
    {
        const QString id = QString::fromStdString(name);
        if (QAction *action = form->findChild<QAction *>(id))
            return action;
        return form->findChild<QAbstractButton *>(id);
    }
    bool Enabled(const std::string &name) const
    {
        QObject *control = Control(name);
        if (auto *action = qobject_cast<QAction *>(control))
            return action->isEnabled();
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            return button->isEnabled();
        ADD_FAILURE() << "no control " << name;
        return false;
    }

    std::unique_ptr<TMainForm> form;
    std::unique_ptr<transfer_test::RegSim> sim;
};

TEST_F(TypedRows, RecordsTypedIntoANewSetAreSentAsRecordsOneToN)
{
    TypeThreePlu();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(Plu().Row(r).GetCell(0), std::to_string(r + 1))
            << "record number of row " << r << " in the set";
    EXPECT_EQ(Grid()->model()->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"))
        << "and on screen";

    // Sent at once, without saving or choosing another node first.
    const std::string dir = transfer_test::MakeDataDir("typed-rows-send");
    transfer_test::WriteModels(dir + "/models.json", *form->OpenSet(), 18, 19);
    sim = std::make_unique<transfer_test::RegSim>(
        dir, std::vector<std::string>{"--model", form->OpenSet()->ModelName, "--models", dir + "/models.json",
                                      "--capture", dir + "/capture.jsonl"});
    ASSERT_TRUE(sim->Ready()) << sim->StartError();
    transfer_test::UseRegisterOverTcp(form->Nastaveni(), sim->Port());
    form->Transfers().AskPluSendMode = [](bool &update) {
        update = false; // overwrite
        return true;
    };
    ScriptedMessages messages;
    form->Transfers().OdeslatButtonClick();
    EXPECT_EQ(form->KomDialog()->Results().ErrorCount, 0) << form->KomDialog()->Results().ErrorText;
    ASSERT_EQ(sim->Stop(), 0) << sim->Stderr();

    // The records the register received, decoded by the file's own interpreter.
    QFile capture(QString::fromStdString(dir + "/capture.jsonl"));
    ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
    std::vector<std::unique_ptr<TRadek>> received;
    std::vector<QByteArray> images;
    while (!capture.atEnd()) {
        const QJsonObject frame = QJsonDocument::fromJson(capture.readLine()).object();
        if (frame.value(QStringLiteral("dir")).toString() != QStringLiteral("rx") ||
            frame.value(QStringLiteral("kind")).toString() != QStringLiteral("record") ||
            frame.value(QStringLiteral("file")).toInt() != 3)
            continue;
        const QByteArray image =
            QByteArray::fromHex(frame.value(QStringLiteral("hex")).toString().toLatin1());
        images.push_back(image);
        received.push_back(Plu().MakeRow(Plu().Interpreter->RecordToRow(image.toStdString())));
    }
    ASSERT_EQ(received.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("record " + std::to_string(k + 1));
        EXPECT_EQ(received[k]->GetCell(0), std::to_string(k + 1));
        EXPECT_NE(images[k].left(2), QByteArray(2, '\0')) << "no record 0 on the wire";
        for (int c = 1; c < Plu().ColumnCount(); ++c)
            EXPECT_EQ(received[k]->GetCell(c), Plu().Row(k).GetCell(c)) << "column " << c;
    }
}

TEST_F(TypedRows, ThePagesCommandsFollowTheTypedRows)
{
    // The empty table's columns are as wide as the header needs to show their whole titles
    // ("Název", not "Na…"): wider than the title's text and the cell padding alone.
    const QHeaderView *header = Grid()->horizontalHeader();
    for (int c = 0; c < Grid()->model()->columnCount(); ++c) {
        const QString title = Grid()->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_GE(Grid()->columnWidth(c), header->sectionSizeHint(c)) << title.toStdString();
    }

    // Before: an empty table allows inserting (typing) only.
    EXPECT_FALSE(Enabled("OdebratMenu"));
    EXPECT_FALSE(Enabled("TiskMenu"));
    TypeThreePlu();
    Select(2, 2);

    // Every command as the rules give it for the table's rows now, and the ones a user reaches
    // for enabled.
    const CommandAvailability expected = CommandAvailability::ForTable(
        CommandAvailability::InputFor(Plu(), true, form->Data().ClipboardEmpty(), false));
    for (const auto &[control, on] : expected.EnabledItems()) {
        const std::string name(ControlName(control));
        EXPECT_EQ(Enabled(name), on) << name;
    }
    for (const char *name : {"OdebratMenu", "OdebratButton", "NahoruMenu", "DoluMenu", "CutMenu", "CopyMenu",
                             "VymazatMenu", "HledatMenu", "SetriditMenu", "TiskMenu", "VlozitMenu"})
        EXPECT_TRUE(Enabled(name)) << name;
    auto *print = qobject_cast<QAction *>(Control("TiskMenu"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T)) << "Ctrl+T prints the table";

    // Paste once something was copied; bold while a text cell is edited.
    qobject_cast<QAction *>(Control("CopyMenu"))->trigger();
    EXPECT_TRUE(Enabled("PasteMenu"));
    Select(1, 2);
    Key(Grid(), Qt::Key_F2);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Enabled("TucneMenu"));
    Key(Editor(), Qt::Key_Return);

    // The row just typed can be deleted at once, and the commands follow it away again.
    Select(1, 2);
    qobject_cast<QAction *>(Control("OdebratMenu"))->trigger();
    EXPECT_EQ(Plu().RowCount(), 2);
    for (int r = 0; r < 2; ++r)
        EXPECT_EQ(Plu().Row(r).GetCell(0), std::to_string(r + 1));

    // Esc on the empty row takes a record it made back: the commands follow that too.
    Plu().ClearRows();
    form->ShowFile();
    Select(1, 2);
    Key(Grid(), 0, QStringLiteral("X"));
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Enabled("OdebratMenu"));
    Key(Editor(), Qt::Key_Escape);
    EXPECT_EQ(Plu().RowCount(), 0);
    EXPECT_FALSE(Enabled("OdebratMenu"));
    EXPECT_FALSE(Enabled("TiskMenu"));
}

} // namespace
