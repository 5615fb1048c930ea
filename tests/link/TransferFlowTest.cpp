// A transfer over a scripted register: records and their repeats, the designed stops, Storno,
// the guard around each file, the waits of the protocol and the time-outs of each link kind.

#include "link/PortTestSupport.h"
#include "link/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace transfer_test;

namespace {

// The register's side of one read: the request is answered with the status and the first
// image at once, every acknowledgement with the next image, every repeat request with the
// same image again, the last acknowledgement with the end frame. Shape may change what goes
// out for record k (1-based) on its n-th transmission (1-based).
class RecordServer {
public:
    using Shape = std::function<Replies(int record, int transmission, const std::string &image)>;

    // The drq byte goes into every status and acknowledgement frame the server builds or expects.
    // Images are the finished record images, one per record, in the order they are sent. With an
    // empty shape each image goes out unchanged on every transmission.
    RecordServer(int drq, std::vector<std::string> images, Shape shape = {})
        : m_drq(drq), m_images(std::move(images)), m_shape(std::move(shape))
    {}

    // An unknown write is added as "? " and its hex, so a test that compares Heard also catches
    // any stray frame the engine wrote.
    std::vector<std::string> Heard; // "request", "ack", "repeat", "eof" in order

    // The returned lambda captures this, so the server must outlive every use of the link. All
    // copies of the lambda share the server's index and counts.
    ScriptedLink::Responder Responder()
    {
        return [this](const std::string &written) -> Replies {
            // Any 5-byte write counts as a read request, whatever its bytes. It restarts at the
            // first image, but the per-record transmission counts are not cleared.
            if (written.size() == 5) {
                Heard.push_back("request");
                m_index = 0;
                // A register with nothing to send answers the request with the end frame alone,
                // with no status frame.
                if (m_images.empty())
                    return {{EofFrame()}};
                // The status frame and the first image go out in one reply, so record 1 arrives
                // without waiting for an acknowledgement.
                Replies out = {{Frame(m_drq, 0x20)}};
                for (const Reply &r : Transmit())
                    out.push_back(r);
                return out;
            }
            if (written == EofFrame()) {
                Heard.push_back("eof");
                return {};
            }
            // An acknowledgement moves on by one record. With two images, the first ack sets the
            // index to 1 and sends image 2. The second ack sets it to 2, which is not below 2, so
            // the end frame goes out.
            if (written == Frame(m_drq, 0x06)) {
                Heard.push_back("ack");
                if (++m_index >= m_images.size())
                    return {{EofFrame()}};
                return Transmit();
            }
            // A repeat request does not move the index: the same record goes out again and its
            // transmission count rises by one.
            if (written == Frame(m_drq, 0x15)) {
                Heard.push_back("repeat");
                return Transmit();
            }
            // An unknown write gets no reply, so the engine is left waiting until its time-out.
            Heard.push_back("? " + ToHex(written));
            return {};
        };
    }

private:
    // Turns the 0-based index into the 1-based record number and counts one more transmission of
    // that record before the shape sees it. Record 2 sent a third time reaches the shape as (2, 3,
    // image).
    Replies Transmit()
    {
        const int record = static_cast<int>(m_index) + 1;
        const int n = ++m_transmissions[record];
        if (m_shape)
            return m_shape(record, n, m_images[m_index]);
        return {{m_images[m_index]}};
    }

    int m_drq;
    std::vector<std::string> m_images;
    Shape m_shape;
    // 0-based index of the image being sent; it is reset by each request and advanced by each
    // acknowledgement.
    size_t m_index = 0;
    // Number of times each record (1-based key) has gone out, summed over all requests.
    std::map<int, int> m_transmissions;
};

// A register that takes every row of a send and tells the test about each.
ScriptedLink::Responder Taker(int dtx, std::function<void(int row)> onRow = {})
{
    // The row count sits behind a shared_ptr. The lambda captures it by value and can still raise
    // it without being mutable, and every copy of the responder adds to the same count.
    auto rows = std::make_shared<int>(0);
    return [=](const std::string &written) -> Replies {
        // The read request is answered with the ready status from the dtx address.
        if (written.size() == 5)
            return {{Frame(dtx, 0x20)}};
        if (written == EofFrame())
            return {};
        // Every write that is neither a request nor the end frame is taken as one row, counted
        // from 1 and acknowledged.
        ++*rows;
        if (onRow)
            onRow(*rows);
        return {{Frame(dtx, 0x06)}};
    };
}

// Builds one register image per row text, in the given order, from the file's own layout.
std::vector<std::string> Images(const TSoubor &file, const std::vector<std::string> &rows)
{
    std::vector<std::string> images;
    for (const std::string &row : rows)
        images.push_back(Image(file, row));
    return images;
}

// ---- records -------------------------------------------------------------------------------

TEST(Records, BadImagesAreAskedForAgainUpToTheFifth)
{
    // With 4 bad images the fifth transmission of record 2 is good and the read succeeds after
    // four repeats. With 5 bad images every transmission fails. The engine still sends only four
    // repeats, so it gives up on the fifth bad image without asking again.
    for (int bad : {4, 5}) {
        SCOPED_TRACE(std::to_string(bad) + " bad images");
        auto file = MakeFile(2, "I2 T18", "Skupiny");
        // A row kept from before shows whether a failed read leaves the table untouched.
        file->AddRow(-1, "9|Stary|");
        RecordServer server(0xD9, Images(*file, {"1|Maso|", "2|Zelenina|"}),
                            [&](int record, int n, const std::string &image) -> Replies {
                                // Only record 2 is spoiled, on its first `bad` transmissions;
                                // record 1 always arrives whole.
                                if (record == 2 && n <= bad)
                                    return {{Spoiled(image)}};
                                return {{image}};
                            });
        ScriptedLink link;
        link.Respond = server.Responder();
        TransferJob job = OwnJob(false);
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        if (bad == 4) {
            EXPECT_EQ(r.ErrorCount, 0);
            EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"1|Maso|", "2|Zelenina|"}));
            // After record 1 comes one ack, then four repeats for record 2 and the ack of its good
            // fifth image. The server then sends the end frame, and the engine does not answer it.
            EXPECT_EQ(server.Heard, (std::vector<std::string>{"request", "ack", "repeat", "repeat", "repeat",
                                                              "repeat", "ack"}));
        } else {
            // A failed file's error text is its name, a colon and space, the communication error
            // text, and a carriage return.
            EXPECT_EQ(r.ErrorText, "Skupiny: " + KomErrorText(16) + "\r");
            // The failed read leaves the table as it was.
            EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"9|Stary|"}));
            EXPECT_EQ(std::count(server.Heard.begin(), server.Heard.end(), "repeat"), 4);
        }
    }
}

TEST(Records, RestOfACutSerialImageIsWaitedOutBeforeTheRepeat)
{
    // Half the first image, its rest RestMs later (the time-out is 500 ms).
    const struct {
        const char *Name;
        int RestMs;
        std::int64_t RepeatAt; // when the repeat request goes out, from the read request
    } cases[] = {
        {"rest soon after the time-out", 700, 700 + 500},
        {"rest never comes", -1, 500 + 500},
        {"line that never falls quiet", 0, 500 + 1000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(2, "I2 T18");
        const std::vector<std::string> images = Images(*file, {"1|Maso|", "2|Zelenina|"});
        // Only the first transmission of record 1 is cut after 10 bytes; its repeat and record 2
        // arrive whole.
        RecordServer server(0xD9, images, [&](int record, int n, const std::string &image) -> Replies {
            if (record != 1 || n != 1)
                return {{image}};
            Replies out = {{image.substr(0, 10)}};
            if (c.RestMs > 0)
                out.push_back({image.substr(10), c.RestMs});
            // This loop runs only in the noise case (RestMs 0) and adds fourteen single bytes, 100
            // ms apart.
            for (int ms = 100; c.RestMs == 0 && ms <= 1400; ms += 100)
                out.push_back({"\x55", 100}); // noise every 100 ms
            return out;
        });
        ScriptedLink link;
        link.Timeout = 500;
        std::int64_t requestAt = -1;
        std::int64_t repeatAt = -1;
        // The wrapper notes on the link's clock when the request and the repeat request are
        // written, then hands each write on to the server.
        link.Respond = [&, serve = server.Responder()](const std::string &written) {
            if (written.size() == 5)
                requestAt = link.Now;
            if (written == Frame(0xD9, 0x15))
                repeatAt = link.Now;
            return serve(written);
        };
        TransferJob job = OwnJob(false);
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
        EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"1|Maso|", "2|Zelenina|"}));
        // Only record 1 is repeated. The two acks are for record 1's good repeat and for record 2,
        // after which the server ends the file.
        EXPECT_EQ(server.Heard, (std::vector<std::string>{"request", "repeat", "ack", "ack"}));
        EXPECT_EQ(repeatAt - requestAt, c.RepeatAt);
        const auto flush = std::find(link.Events.begin(), link.Events.end(), "flush");
        const auto repeat =
            std::find(link.Events.begin(), link.Events.end(), "W " + ToHex(Frame(0xD9, 0x15)));
        // Input is discarded before the repeat goes out, so late bytes of the cut image cannot be
        // read as part of the repeated image.
        ASSERT_NE(repeat, link.Events.end());
        EXPECT_LT(flush, repeat);
    }
}

// Over TCP a cut image is not waited out or repeated. The read fails with error text 5 and nothing
// is written after the request.
TEST(Records, ShortImageOverTcpIsAShortAnswer)
{
    auto file = MakeFile(2, "I2 T18", "Skupiny");
    RecordServer server(0xD9, Images(*file, {"1|Maso|"}), [](int, int, const std::string &image) -> Replies {
        return {{image.substr(0, 10)}};
    });
    ScriptedLink link;
    link.LinkType = LinkKind::Tcp;
    link.Respond = server.Responder();
    TransferJob job = OwnJob(false);
    job.Files = {file.get()};
    const TransferResults r = RunTransfer(link, job);
    EXPECT_EQ(r.ErrorText, "Skupiny: " + KomErrorText(5) + "\r");
    EXPECT_EQ(server.Heard, (std::vector<std::string>{"request"}));
}

// A "|" in a text of the register is no character a cell may hold: the row is stored with
// "?" in its place and listed as a data error.
TEST(Records, RecordWithABarIsStoredWithAQuestionMarkAndCounted)
{
    auto file = MakeFile(2, "I2 T18", "Skupiny");
    // The text "Zele|ina" plus ten spaces fills the 18-character field, and the checksums are made
    // valid. The record therefore reaches the data check instead of being asked for again.
    const std::string spoiled = WithChecksums(Hex("02 00") + "Zele|ina" + std::string(10, ' '));
    RecordServer server(0xD9, {Image(*file, "1|Maso|"), spoiled, Image(*file, "3|Ovoce|")});
    ScriptedLink link;
    link.Respond = server.Responder();
    TransferJob job = OwnJob(false);
    job.Files = {file.get()};
    const TransferResults r = RunTransfer(link, job);
    // The bar is a data error, not a transmission error: ErrorCount stays 0 and the row is still
    // stored.
    EXPECT_EQ(r.ErrorCount, 0);
    EXPECT_EQ(r.DataErrorCount, 1);
    EXPECT_NE(r.DataErrorText.find("Skupiny"), std::string::npos);
    // The data error line names the file and the record number, #2 here.
    EXPECT_NE(r.DataErrorText.find("Skupiny - #2 - "), std::string::npos) << r.DataErrorText;
    EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"1|Maso|", "2|Zele?ina|", "3|Ovoce|"}));
}

TEST(Records, DesignedStopsAnswerTheEndFrameAndKeepWhatWasRead)
{
    // Number and Layout build the file, and Rows are the records the register offers. Limit is the
    // journal line limit, with -1 as the value given for files with no limit. Irc adds an end
    // record, and Kept is what the table must hold afterwards.
    struct Case {
        const char *Name;
        int Number;
        std::string Layout;
        std::vector<std::string> Rows;
        int Limit;
        bool Irc;
        std::vector<std::string> Kept;
    };
    // File 85 keeps only its first record. For file 88 with limit 20, the record whose last field
    // is 20 is the last one read, so 10 never arrives; with limit 5 neither 30 nor 20 ends the
    // read. For file 91 the record with 0 in its second field is kept and ends the read.
    const std::vector<Case> cases = {
        {"short financial report after one record",
         85,
         "I2 B4",
         {"1|1234|", "2|5678|"},
         -1,
         false,
         {"1|1234|"}},
        {"journal at the line limit",
         88,
         "I2 H2 I2",
         {"1|0A0B|30|", "2|0C0D|20|", "3|0E0F|10|"},
         20,
         false,
         {"1|0A0B|30|", "2|0C0D|20|"}},
        {"journal above the limit reads on",
         88,
         "I2 H2 I2",
         {"1|0A0B|30|", "2|0C0D|20|"},
         5,
         false,
         {"1|0A0B|30|", "2|0C0D|20|"}},
        {"open table's end item",
         91,
         "I2 B4 H2",
         {"1|1|0005|", "2|0|0000|", "3|1|0007|"},
         -1,
         false,
         {"1|1|0005|", "2|0|0000|"}},
        {"IRC end record of the PLU file", 3, "I2 B2", {"1|1|", "2|2|"}, -1, true, {"1|1|", "2|2|"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(c.Number, c.Layout);
        std::vector<std::string> images = Images(*file, c.Rows);
        // On an IRC net a record of RecordSize() - 2 bytes of 0x30, with checksums added, follows
        // the real records. It is the end record and is not stored as a row.
        if (c.Irc)
            images.push_back(
                WithChecksums(std::string(static_cast<size_t>(file->Interpreter->RecordSize() - 2), '\x30')));
        if (c.Irc)
            images.push_back(Image(*file, "9|9|")); // never asked for
        RecordServer server(0xD9, images);
        ScriptedLink link;
        link.Respond = server.Responder();
        TransferJob job = OwnJob(false);
        job.JournalLineLimit = c.Limit;
        job.IrcNet = c.Irc;
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
        EXPECT_EQ(RowTexts(*file), c.Kept);
        // When the engine stops before the register runs out, it sends the end frame itself, so
        // the server last hears "eof". Otherwise the register ends the file after the last ack.
        const bool stopped = c.Kept.size() < images.size();
        EXPECT_EQ(server.Heard.back(), stopped ? "eof" : "ack");
    }
}

TEST(Records, EveryStepOfAReadGoesToTheCommunicationLog)
{
    port_test::CommLogCapture log("transfer-read.log");
    auto file = MakeFile(2, "I2 T18");
    // The first transmission is spoiled and the second is good. The log must show one repeat and
    // then the accepted record.
    RecordServer server(
        0xD9, Images(*file, {"1|Maso|"}),
        [](int, int n, const std::string &image) -> Replies { return {{n == 1 ? Spoiled(image) : image}}; });
    ScriptedLink link;
    link.Respond = server.Responder();
    TransferJob job = OwnJob(false);
    job.Files = {file.get()};
    ASSERT_EQ(RunTransfer(link, job).ErrorCount, 0);
    // The lines are compared exactly and in order, so any change to the wording or order of the
    // read's log entries breaks this test.
    std::vector<std::string> expected;
    for (const char *line : {"Zahahuji komunikaci",
                             "Test modemoveho spojeni",
                             "Komunikace pres COM port",
                             "Otevirani portu",
                             "Port otevren",
                             "Vyprazdnuji buffery portu",
                             "Komunikace pripravena",
                             "posilam DRQ...",
                             "zahahuji načítání záznamů...",
                             "čekám na 4 byty...",
                             "4 byty přijaty...",
                             "čekám na 18 byty...",
                             "18 byty přijaty...",
                             "zpracovávám záznam...",
                             "posílám 15h - opakování...",
                             "odesláno...",
                             "čekám na 4 byty...",
                             "4 byty přijaty...",
                             "čekám na 18 byty...",
                             "18 byty přijaty...",
                             "zpracovávám záznam...",
                             "data ok",
                             "záznam zpracován...",
                             "posílám ACK...",
                             "odesláno...",
                             "čekám na 4 byty...",
                             "4 byty přijaty...",
                             "přijato EOF...",
                             "oznamuji konec načítání...",
                             "ukončeno načítání záznamů..."})
        expected.push_back(Cp(line));
    EXPECT_EQ(log.TakeLines(), expected);
}

TEST(Records, FirstFileRequestCarriesTheFileDigitsAndCheckBytes)
{
    auto file = MakeFile(85, "I2 B4");
    ScriptedLink link;
    // The scripted answer is the end frame for exactly this request. The read then ends with an
    // empty file and no error, which checks the request bytes built from file 85 and job.Irc = 1.
    link.Respond = Script({{Hex("D9 01 85 5D A1"), {{EofFrame()}}}});
    TransferJob job = OwnJob(false);
    job.Irc = 1;
    job.Files = {file.get()};
    EXPECT_EQ(RunTransfer(link, job).ErrorCount, 0);
}

// ---- the key -------------------------------------------------------------------------------

TEST(Key, ReadingTheShortReportAsksWhenTheKeyIsNotOff)
{
    // Status is the register's status byte: 0x10 has the key in R and 0x20 has it in OFF, as the
    // case names show. Yes is the user's answer, Asked whether a question must appear, and Error
    // the expected error code, with 0 for none.
    struct Case {
        const char *Name;
        int Status;
        bool Yes;
        bool Silent;
        bool Asked;
        int Error;
    };
    const Case cases[] = {
        {"key in R, yes", 0x10, true, false, true, 0},
        {"key in R, no", 0x10, false, false, true, 58},
        {"key in OFF", 0x20, false, false, false, 0},
        {"silent", 0x10, false, true, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto report = MakeFile(85, "I2 B4", "Report");
        auto next = MakeFile(2, "I2 T18");
        RecordServer server(0xD9, Images(*report, {"1|1234|"}));
        ScriptedLink link;
        // Only file 85's request gets a status and one record, and any other file gets the end
        // frame at once. The acks are not answered because file 85 stops after one record on its
        // own.
        link.Respond = [&](const std::string &written) -> Replies {
            if (written.size() == 5 && static_cast<unsigned char>(written[2]) == 0x85)
                return {{Frame(0xD9, c.Status)}, {Image(*report, "1|1234|")}};
            if (written.size() == 5)
                return {{EofFrame()}};
            return {};
        };
        RecordingUi ui;
        ui.AnswerYes = c.Yes;
        TransferJob job = OwnJob(false);
        job.AskKeyNotOff = true;
        job.Silent = c.Silent;
        job.Files = {report.get(), next.get()};
        const TransferResults r = RunTransfer(link, job, &ui);
        EXPECT_EQ(ui.Questions.size(), c.Asked ? 1u : 0u);
        if (c.Error) {
            // The refused read stores nothing. Only one request is written because the second file
            // is never asked for, and the transfer is not finished.
            EXPECT_EQ(r.ErrorText, "Report: " + KomErrorText(58) + "\r");
            EXPECT_EQ(report->RowCount(), 0);
            // The key error ends the transfer, also with ContinueOnError.
            EXPECT_EQ(link.Requests().size(), 1u);
            EXPECT_FALSE(r.Finished);
        } else {
            EXPECT_EQ(r.ErrorCount, 0);
            EXPECT_EQ(report->RowCount(), 1);
            EXPECT_TRUE(r.Finished);
        }
    }
}

TEST(Key, SendWithAKeyRequirementIsRefusedUnlessOff)
{
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "window");
        auto file = MakeFile(2, "I2 T18");
        file->AddRow(-1, "1|Maso|");
        ScriptedLink link;
        // Every write is answered with status 0x10, the key-in-R status, so the send is refused
        // straight after the request.
        link.Respond = [](const std::string &) -> Replies { return {{Frame(0xD0, 0x10)}}; };
        RecordingUi ui;
        TransferJob job = OwnJob(true);
        job.KeyOffRequirement = "Otočte klíč.";
        job.Silent = silent;
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job, &ui);
        EXPECT_EQ(r.ErrorCount, 1);
        // A silent send reports the refusal as failure code 58 with no warning. In window mode the
        // warning carries the requirement text, shown here as its UTF-8 bytes, and the failure
        // code stays 0.
        EXPECT_EQ(r.FailureCode, silent ? 58 : 0);
        EXPECT_EQ(ui.Warnings.size(), silent ? 0u : 1u);
        if (!silent) {
            EXPECT_NE(ui.Warnings[0].find("Oto\xC4\x8Dte"), std::string::npos);
        }
        // Only the request is written; no row goes out, and the key position read from the status
        // is R.
        EXPECT_EQ(link.Writes.size(), 1u);
        EXPECT_EQ(r.KeyPosition, "R");
    }
}

// ---- Storno --------------------------------------------------------------------------------

TEST(Storno, DuringAReadTheRecordIsAnsweredWithTheEndFrame)
{
    auto file = MakeFile(2, "I2 T18");
    auto second = MakeFile(4, "I2 T18");
    file->AddRow(-1, "9|Stary|");
    second->AddRow(-1, "8|Jiny|");
    RecordServer server(0xD9, Images(*file, {"1|A|", "2|B|", "3|C|", "4|D|"}));
    RecordingUi ui;
    ScriptedLink link;
    auto serve = server.Responder();
    // Storno is set when the server hears its first ack, so the engine already has record 2 in
    // hand when it sees Storno.
    link.Respond = [&](const std::string &written) {
        if (written == Frame(0xD9, 0x06))
            ui.Storno = true; // pressed while the first record is being acknowledged
        return serve(written);
    };
    TransferJob job = OwnJob(false);
    job.Files = {file.get(), second.get()};
    const TransferResults r = RunTransfer(link, job, &ui);
    // Record 2 arrived after Storno and is stored, and the old row is replaced. The engine then
    // answers with the end frame instead of an ack.
    EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"1|A|", "2|B|"}));
    EXPECT_EQ(server.Heard, (std::vector<std::string>{"request", "ack", "eof"}));
    EXPECT_EQ(RowTexts(*second), (std::vector<std::string>{"8|Jiny|"})); // never started
    EXPECT_TRUE(r.Stopped);
    EXPECT_FALSE(r.Finished);
    EXPECT_EQ(r.ErrorCount, 1);
    // The stopped transfer counts one error, with text 324 from the language strings and a
    // carriage return.
    EXPECT_EQ(r.ErrorText, LoadLangString(324) + "\r");
}

TEST(Storno, StopsASendBetweenRowsOfAPluFileOnly)
{
    for (bool pluFile : {true, false}) {
        SCOPED_TRACE(pluFile ? "PLU file" : "other file");
        auto file = MakeFile(pluFile ? 3 : 2, "I2 T18");
        file->PluFile = pluFile;
        for (int i = 1; i <= 4; ++i)
            file->AddRow(-1, std::to_string(i) + "|X|");
        auto next = MakeFile(4, "I2 T18");
        next->AddRow(-1, "1|Y|");
        RecordingUi ui;
        ScriptedLink link;
        // Storno is set as the register takes the first row of the first file.
        link.Respond = Taker(0xD0, [&](int row) {
            if (row == 1)
                ui.Storno = true;
        });
        TransferJob job = OwnJob(true);
        job.Files = {file.get(), next.get()};
        const TransferResults r = RunTransfer(link, job, &ui);
        int sent = 0;
        for (int i = 0; i < file->RowCount(); ++i)
            sent += file->Row(i).Sent ? 1 : 0;
        // A PLU file stops after the row in hand. Another file is sent to its end, yet in both
        // cases the next file is not sent. Both files are closed with the end frame.
        EXPECT_EQ(sent, pluFile ? 1 : 4);
        EXPECT_EQ(link.Writes.back(), EofFrame()); // the file is ended properly
        EXPECT_FALSE(next->Row(0).Sent);
        EXPECT_TRUE(r.Stopped);
    }
}

// ---- the guard around each file -------------------------------------------------------------

TEST(FileGuard, ErrorsAreCountedOrLeftAsTheOptionsSay)
{
    struct Case {
        const char *Name;
        // Status byte the register answers the first file's only row with. 0x21 leads to error 14,
        // and 0x16 to error 26, which the cases call memory full.
        int FailingAnswer; // answer to the first file's row
        bool ContinueOnError;
        bool Overflow;
        std::string Tags;
        bool Silent;
        int Errors;
        bool SecondRead;
        std::string Text;
    };
    const std::string first = "Prvni: ";
    // With tag [2] on file 2 the failure is not counted and the transfer goes on. A silent job
    // stops at the first error even with ContinueOnError, and its error text has no file name in
    // front.
    const std::vector<Case> cases = {
        {"go on after an error", 0x21, true, false, "", false, 1, true, first + KomErrorText(14) + "\r"},
        {"stop after an error", 0x21, false, false, "", false, 1, false, first + KomErrorText(14) + "\r"},
        {"tagged file fails quietly", 0x21, true, false, "[43][2]", false, 0, true, ""},
        {"silent transfer ends at the first error", 0x21, true, false, "", true, 1, false,
         KomErrorText(14) + "\r"},
        {"memory full is no error with Overflow", 0x16, true, true, "", false, 0, true, ""},
        {"memory full without Overflow", 0x16, true, false, "", false, 1, true,
         first + KomErrorText(26) + "\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(2, "I2 T18", "Prvni");
        file->AddRow(-1, "1|A|");
        auto second = MakeFile(4, "I2 T18", "Druhy");
        second->AddRow(-1, "1|B|");
        ScriptedLink link;
        // Requests get the ready status and the end frame gets nothing. The first file's row gets
        // the failing answer, and every other row is acknowledged.
        link.Respond = [&](const std::string &written) -> Replies {
            if (written.size() == 5)
                return {{Frame(0xD0, 0x20)}};
            if (written == EofFrame())
                return {};
            if (written == Image(*file, "1|A|"))
                return {{Frame(0xD0, c.FailingAnswer)}};
            return {{Frame(0xD0, 0x06)}};
        };
        TransferJob job = OwnJob(true);
        job.ContinueOnError = c.ContinueOnError;
        job.Overflow = c.Overflow;
        job.ShortTimeoutTags = c.Tags;
        job.Silent = c.Silent;
        job.Files = {file.get(), second.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, c.Errors);
        EXPECT_EQ(r.ErrorText, c.Text);
        EXPECT_EQ(second->Row(0).Sent, c.SecondRead);
        // The transfer counts as finished exactly when the second file was sent, so a counted or
        // quiet failure that goes on still finishes.
        EXPECT_EQ(r.Finished, c.SecondRead);
        // The caller of a silent transfer learns the number of the failure that ended it.
        if (c.Silent) {
            EXPECT_EQ(r.FailureCode, 14);
        }
    }
}

// Each silent transfer reports its own failure in its results; nothing another transfer left
// behind speaks for it.
TEST(FileGuard, SilentFailureCarriesItsNumberInItsResults)
{
    auto file = MakeFile(2, "I2 T18");
    ScriptedLink link;
    TransferJob job = OwnJob(false);
    job.Silent = true;
    job.Files = {file.get()};
    // A link given no responder makes the silent read fail with code 4 and a message. Running the
    // same job again on a link that answers with the end frame must give code 0 and an empty
    // message.
    const TransferResults first = RunTransfer(link, job);
    EXPECT_EQ(first.FailureCode, 4);
    EXPECT_FALSE(first.FailureMessage.empty());
    ScriptedLink answering;
    answering.Respond = [](const std::string &) -> Replies { return {{EofFrame()}}; };
    const TransferResults second = RunTransfer(answering, job);
    EXPECT_EQ(second.FailureCode, 0);
    EXPECT_TRUE(second.FailureMessage.empty());
}

TEST(FileGuard, TcpLinkIsReopenedAndRestsBeforeTheNextFile)
{
    for (LinkKind kind : {LinkKind::Tcp, LinkKind::Serial}) {
        SCOPED_TRACE(kind == LinkKind::Tcp ? "TCP/IP" : "serial");
        auto file = MakeFile(2, "I2 T18");
        auto second = MakeFile(4, "I2 T18");
        ScriptedLink link;
        link.LinkType = kind;
        std::vector<std::int64_t> requestTimes;
        // File 2's request gets status 0x21 and fails. The second file then gets the end frame.
        // The two requests show that the job from OwnJob goes on after an error.
        link.Respond = [&](const std::string &written) -> Replies {
            requestTimes.push_back(link.Now);
            if (written[2] == 0x02)
                return {{Frame(0xD9, 0x21)}};
            return {{EofFrame()}};
        };
        TransferJob job = OwnJob(false);
        job.Files = {file.get(), second.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 1);
        ASSERT_EQ(requestTimes.size(), 2u);
        // Between the failed file and the next request, TCP reopens the link and the clock moves
        // 1600 ms. Serial does not reopen and moves only 100 ms.
        EXPECT_EQ(requestTimes[1] - requestTimes[0], kind == LinkKind::Tcp ? 1600 : 100);
        const bool reopened = std::count(link.Events.begin(), link.Events.end(), "reopen") == 1;
        EXPECT_EQ(reopened, kind == LinkKind::Tcp);
    }
}

// A link that never says bytes are waiting: each turn of the event loop ends when nothing has
// come yet, as the window's transfer does.
class TurnByTurnLink : public ScriptedLink {
public:
    // Always false, so the engine never learns that bytes are waiting. Each Turn must come back
    // instead of waiting for input.
    bool InputReady() override { return false; }
};

// The event loop may come back to a transfer late: a page opened for the first time paints, the
// machine is loaded. The answer that came in time is then waiting on the link and is taken;
// only a register that stayed silent until the time-out fails the file.
TEST(FileGuard, ALateTurnTakesTheAnswerThatCameInTime)
{
    for (LinkKind kind : {LinkKind::Tcp, LinkKind::Serial}) {
        SCOPED_TRACE(kind == LinkKind::Tcp ? "TCP/IP" : "serial");
        auto file = MakeFile(2, "I2 T18", "Skupiny");
        RecordServer server(0xD9, Images(*file, {"1|Maso|"}));
        const ScriptedLink::Responder respond = server.Responder();
        TurnByTurnLink link;
        link.LinkType = kind;
        // The request's answer is held back 100 ms, well inside the time-out, while later answers
        // come at once.
        link.Respond = [&](const std::string &written) {
            Replies replies = respond(written);
            if (written.size() == 5 && !replies.empty())
                replies.front().DelayMs = 100; // the answer comes well within the time-out
            return replies;
        };
        TransferJob job = OwnJob(false);
        job.Files = {file.get()};
        TransferEngine engine(link, link);
        engine.Begin(job);
        // Turns as the event loop gives them until the request is out (a pause passes on the clock).
        for (int turn = 0; turn < 100 && link.Requests().empty(); ++turn) {
            const TransferEngine::Next next = engine.Turn();
            if (next.What == TransferEngine::Next::Kind::Time)
                link.Now += next.InMs;
        }
        ASSERT_EQ(link.Requests().size(), 1u);
        // The clock jumps five time-outs past the request. The answer has been on the link since
        // 100 ms, so the engine must read it instead of failing the file on elapsed time.
        link.Now += 5 * link.Timeout; // the next turn comes long after the answer did
        // The loop turns the engine until it reports Done, with at most 1000 turns.
        for (int turn = 0; turn < 1000 && engine.Turn().What != TransferEngine::Next::Kind::Done; ++turn) {
        }
        const TransferResults r = engine.End();
        EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
        EXPECT_EQ(file->RowCount(), 1);
        EXPECT_EQ(server.Heard, (std::vector<std::string>{"request", "ack"}));
    }
}

TEST(FileGuard, PortThatDoesNotOpenFailsTheTransferWithItsCause)
{
    for (bool silent : {false, true}) {
        auto file = MakeFile(2, "I2 T18");
        ScriptedLink link;
        // The open error text becomes the cause in parentheses after error text 9.
        link.OpenError = "sio_open: -4 (COM1 is in use)";
        TransferJob job = OwnJob(false);
        job.Silent = silent;
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.FailureMessage, KomErrorText(9) + " (sio_open: -4 (COM1 is in use))");
        // A silent transfer does not count the open failure as an error but still reports code 9.
        // Nothing is ever written.
        EXPECT_EQ(r.ErrorCount, silent ? 0 : 1);
        EXPECT_EQ(r.FailureCode, 9);
        EXPECT_TRUE(link.Writes.empty());
    }
}

TEST(FileGuard, WriteThatTimesOutIsNoAnswer)
{
    auto file = MakeFile(2, "I2 T18", "Skupiny");
    ScriptedLink link;
    // A write result of 2 is handled like a missing answer, so the file fails with error text 4.
    link.WriteResult = 2;
    TransferJob job = OwnJob(false);
    job.Files = {file.get()};
    const TransferResults r = RunTransfer(link, job);
    EXPECT_EQ(r.ErrorText, "Skupiny: " + KomErrorText(4) + "\r");
}

// ---- sends ---------------------------------------------------------------------------------

TEST(Send, RowsTakenBeforeAreSkippedUnlessAllRowsAreSent)
{
    for (bool all : {true, false}) {
        auto file = MakeFile(2, "I2 T18");
        for (int i = 1; i <= 3; ++i)
            file->AddRow(-1, std::to_string(i) + "|X|");
        // The second row is marked as taken. Without SendAllRows it is skipped, giving 1 request +
        // 2 rows + end frame = 4 writes instead of 5.
        file->Row(1).Sent = true;
        ScriptedLink link;
        link.Respond = Taker(0xD0);
        TransferJob job = OwnJob(true);
        job.SendAllRows = all;
        job.Files = {file.get()};
        EXPECT_EQ(RunTransfer(link, job).ErrorCount, 0);
        EXPECT_EQ(link.Writes.size(), all ? 5u : 4u); // request, rows, end frame
    }
}

TEST(Send, EndFrameOfTheLastFileIsNotFlushedAway)
{
    auto file = MakeFile(2, "I2 T18");
    file->AddRow(-1, "1|X|");
    ScriptedLink link;
    link.Respond = Taker(0xD0);
    TransferJob job = OwnJob(true);
    job.Files = {file.get()};
    EXPECT_EQ(RunTransfer(link, job).ErrorCount, 0);
    // Only unread input is dropped at either end; the end frame is the last thing written.
    EXPECT_EQ(link.Events, (std::vector<std::string>{"open", "discard input", "W D0 03 02 D1 2B",
                                                     "W " + ToHex(Image(*file, "1|X|")), "W FF FF 00 02",
                                                     "discard input", "close"}));
}

TEST(Send, PluUpdateWaitsOutABusyRegister)
{
    for (bool update : {true, false}) {
        SCOPED_TRACE(update ? "update" : "full");
        auto plu = MakeFile(3, "I2 B2", "PLU");
        plu->PluFile = true;
        plu->AddRow(-1, "1|12|");
        ScriptedLink link;
        int rows = 0;
        std::vector<std::int64_t> times;
        link.Respond = [&](const std::string &written) -> Replies {
            times.push_back(link.Now);
            if (written.size() == 5)
                return {{Frame(0xD0, 0x20)}};
            if (written == EofFrame())
                return {};
            // The first row is answered with 0x0C, the busy answer, and every later row is
            // acknowledged.
            return {{Frame(0xD0, ++rows == 1 ? 0x0C : 0x06)}};
        };
        TransferJob job = OwnJob(true);
        job.PluUpdateMode = update;
        job.Files = {plu.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
        const std::string byte = update ? "03" : "61";
        // In update mode the engine waits 7000 ms after the busy answer, then writes the request
        // again and the row. In full mode the responder is called four times for a single request.
        if (update) {
            EXPECT_EQ(link.Requests(), (std::vector<std::string>{ToHex(RequestFrame(0xD0, 3, 0x03)),
                                                                 ToHex(RequestFrame(0xD0, 3, 0x03))}));
            ASSERT_EQ(times.size(), 5u); // request, row, request again, row, end frame
            EXPECT_EQ(times[2] - times[1], 7000);
        } else {
            EXPECT_EQ(link.Requests(), (std::vector<std::string>{ToHex(RequestFrame(0xD0, 3, 0x61))}));
            EXPECT_EQ(times.size(), 4u);
        }
        EXPECT_TRUE(plu->Row(0).Sent);
    }
}

TEST(Send, ModemIsTakenBackToDataModeBeforeARepeat)
{
    struct Case {
        const char *Name;
        bool Silent;
        bool Recovers;
        int Recoveries;
        int Error;
    };
    const Case cases[] = {
        {"recovered", false, true, 1, 0},
        {"not recovered", false, false, 1, 14},
        {"silent transfer repeats without recovery", true, true, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(2, "I2 T18");
        file->AddRow(-1, "1|X|");
        ScriptedLink link;
        link.LinkType = LinkKind::Modem;
        link.OwnPort = false;
        // Recovers sets whether the link's recovery back to data mode succeeds. The first row is
        // answered with modem text instead of a frame.
        link.Recovers = c.Recovers;
        int rows = 0;
        link.Respond = [&](const std::string &written) -> Replies {
            if (written.size() == 5)
                return {{Frame(0xD0, 0x20)}};
            if (written == EofFrame())
                return {};
            return {{++rows == 1 ? std::string("OK\r\n", 4) : Frame(0xD0, 0x06)}};
        };
        TransferJob job = OwnJob(true);
        job.Silent = c.Silent;
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        // A window transfer tries one recovery before repeating the row. When that recovery fails,
        // the row is not repeated and error 14 is counted. A silent transfer repeats the row
        // without any recovery.
        EXPECT_EQ(std::count(link.Events.begin(), link.Events.end(), "recover"), c.Recoveries);
        EXPECT_EQ(r.ErrorCount, c.Error ? 1 : 0);
        EXPECT_EQ(rows, c.Error ? 1 : 2);
        // The modem connection outlives the transfer.
        EXPECT_EQ(std::count(link.Events.begin(), link.Events.end(), "open"), 0);
    }
}

// ---- what a receive leaves ------------------------------------------------------------------

TEST(Receive, StockFileTakesTheNamesOfThePluFileReadWithIt)
{
    auto plu = MakeFile(3, "I2 B2 T10", "PLU");
    auto stock = MakeFile(65, "I2 B2 D4 T10", "Sklad");
    // The PLU codes in the second column repeat: 11 appears twice, with different names.
    RecordServer pluServer(0xD9, Images(*plu, {"1|11|Rohlik|", "2|22|Chleba|", "3|11|Jiny|"}));
    RecordServer stockServer(0xD9, Images(*stock, {"1|22|1.000||", "2|33|2.000||", "3|11|0.500||"}));
    auto pluSide = pluServer.Responder();
    auto stockSide = stockServer.Responder();
    ScriptedLink link;
    bool stockNow = false;
    // The file number byte of each request picks the server, and every write that follows a
    // request goes to that file's server.
    link.Respond = [&](const std::string &written) {
        if (written.size() == 5)
            stockNow = written[2] == 0x65;
        return stockNow ? stockSide(written) : pluSide(written);
    };
    TransferJob job = OwnJob(false);
    job.Files = {plu.get(), stock.get()};
    const TransferResults r = RunTransfer(link, job);
    EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
    // Each stock row takes the name of the PLU with the same code, and the name lands in cell 3.
    // Code 22 gets Chleba, and code 33 has no PLU so its name stays empty.
    EXPECT_EQ(stock->Row(0).GetCell(3), "Chleba");
    EXPECT_EQ(stock->Row(1).GetCell(3), "");
    EXPECT_EQ(stock->Row(2).GetCell(3), "Rohlik"); // the first PLU with that code
}

TEST(Receive, CompareListsTheDifferencesPerFile)
{
    auto file = MakeFile(2, "I2 T18", "Skupiny");
    for (const char *row : {"1|A|", "2|B|", "3|C|"})
        file->AddRow(-1, row);
    auto same = MakeFile(4, "I2 T18", "Stejny");
    same->AddRow(-1, "1|A|");
    // The register has A and X where the table holds A, B and C, so record 2 differs and record 3
    // is missing. The second file matches its table.
    RecordServer first(0xD9, Images(*file, {"1|A|", "2|X|"}));
    RecordServer second(0xD9, Images(*same, {"1|A|"}));
    auto a = first.Responder();
    auto b = second.Responder();
    bool onSecond = false;
    ScriptedLink link;
    link.Respond = [&](const std::string &written) {
        if (written.size() == 5)
            onSecond = written[2] == 0x04;
        return onSecond ? b(written) : a(written);
    };
    TransferJob job = OwnJob(false);
    job.CompareMode = true;
    job.Files = {file.get(), same.get()};
    const TransferResults r = RunTransfer(link, job);
    // Only the file with differences gets an entry, with one line per record that differs or is
    // missing.
    ASSERT_EQ(r.Compare.size(), 1u);
    EXPECT_EQ(r.Compare[0].FileName, "Skupiny");
    EXPECT_EQ(r.Compare[0].Lines, (std::vector<std::string>{"different record #2", "deleted record #3"}));
}

// ---- time-outs of each link kind -------------------------------------------------------------

TEST(Timeouts, AnAnswerInTwoPiecesIsWholeOrShortByLinkKind)
{
    struct Case {
        const char *Name;
        LinkKind Kind;
        // Gap is the delay of the answer's second half after its first half, which comes 300 ms
        // after the request.
        int Gap;
        int Error; // 0: the answer counts as whole
    };
    // Time-out 500 ms; the answer's second half comes Gap ms after the first, 300 ms after the
    // request.
    const Case cases[] = {
        {"TCP/IP measures the gap", LinkKind::Tcp, 400, 0},
        {"TCP/IP gap too long", LinkKind::Tcp, 600, 5},
        {"serial measures the whole wait", LinkKind::Serial, 400, 5},
        {"serial within the wait", LinkKind::Serial, 100, 0},
        {"modem waits five times more", LinkKind::Modem, 2000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        auto file = MakeFile(2, "I2 T18", "Skupiny");
        file->AddRow(-1, "9|Stary|");
        ScriptedLink link;
        link.LinkType = c.Kind;
        link.OwnPort = c.Kind != LinkKind::Modem;
        link.Timeout = 500;
        const std::string answer = Frame(0xD9, 0x20);
        // Right behind the answer the register ends the file: a whole answer reads an empty file.
        link.Respond =
            Script({{{}, {{answer.substr(0, 2), 300}, {answer.substr(2), c.Gap}, {EofFrame(), 0}}}});
        TransferJob job = OwnJob(false);
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        if (c.Error == 0) {
            EXPECT_EQ(r.ErrorCount, 0) << r.ErrorText;
            EXPECT_EQ(file->RowCount(), 0);
        } else {
            EXPECT_EQ(r.ErrorText, "Skupiny: " + KomErrorText(c.Error) + "\r");
            EXPECT_EQ(RowTexts(*file), (std::vector<std::string>{"9|Stary|"}));
        }
        // Whether the answer counts as whole or short, only the request is written: no repeat and
        // no end frame.
        EXPECT_EQ(link.Writes.size(), 1u);
    }
}

TEST(Timeouts, TaggedFilesWaitBrieflyForTheirAnswer)
{
    for (LinkKind kind : {LinkKind::Serial, LinkKind::Tcp}) {
        auto file = MakeFile(43, "I2 T18");
        ScriptedLink link;
        link.LinkType = kind;
        link.Timeout = 1000;
        std::int64_t asked = -1;
        // The register never answers; the time of the request is kept so the wait can be measured
        // afterwards.
        link.Respond = [&](const std::string &) -> Replies {
            asked = link.Now;
            return {};
        };
        TransferJob job = OwnJob(false);
        job.ShortTimeoutTags = "[43]";
        job.Files = {file.get()};
        const TransferResults r = RunTransfer(link, job);
        EXPECT_EQ(r.ErrorCount, 0);
        // With file 43 tagged, the time-out of 1000 ms gives way to a wait of 100 ms on serial and
        // 3000 ms on TCP. The silent register is not counted as an error.
        EXPECT_EQ(link.Now - asked, kind == LinkKind::Serial ? 100 : 3000);
    }
}

} // namespace
