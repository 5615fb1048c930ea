/*
 * Checks three codecs of system files: NetConfigCodec converting between the edit texts and the
 * byte cells of file 21, RightsMask converting between switches and the hex mask of file 26, and
 * MacroKeys writing key codes into the record of file 27. MacroKeys keeps the progress of an entry
 * in the MacroKeys::Entry passed to Start and Enter, so Enter writes nothing before Start.
 */
#include "model/files/TSoubory.h"
#include "model/sysflags/MacroKeys.h"
#include "model/sysflags/NetConfigCodec.h"
#include "model/sysflags/RightsMask.h"
#include "model/text/LangStrings.h"
#include "platform/CodePage.h"
#include "support/FileSets.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// --- File 21 --------------------------------------------------------------------------------

TEST(NetConfigCodec, OctetEditTexts)
{
    struct Case {
        const char *text;
        std::array<const char *, 4> cells;
        int error;
    };
    // ReadOctets splits at the dots, drops blanks and leading zeros, and leaves a cell blank for
    // each octet it refuses; the cases pair an octet above 255 with 1059 and a blank or non-digit
    // one with 1058.
    const Case cases[] = {
        {"192.168.  1.  5", {"192", "168", "1", "5"}, 0},
        {"192.168.300.  5", {"192", "168", "", "5"}, 1059},
        {"192.   .  1.  5", {"192", "", "1", "5"}, 1058},
        {"1  .01 .  0.255", {"1", "1", "0", "255"}, 0},
        {"   .999.   .  1", {"", "", "", "1"}, 1058}, // the last fault wins
        {"   .   .   .999", {"", "", "", ""}, 1059},
        {"", {"", "", "", ""}, 1058},
        {"12x.  1.  1.  1", {"", "1", "1", "1"}, 1058},
    };
    for (const Case &c : cases) {
        const auto octets = NetConfigCodec::ReadOctets(c.text);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(octets.Cells[i], c.cells[i]) << c.text << " octet " << i;
        EXPECT_EQ(octets.Error, c.error) << c.text;
    }
}

TEST(NetConfigCodec, PortEditTexts)
{
    struct Case {
        const char *text;
        const char *high;
        const char *low;
        int error;
    };
    // ReadPort splits the number into high and low byte, as in 4660 = 18 * 256 + 52; 14000 to
    // 14010 are refused though both neighbours pass, and anything above 65535 gives 1061.
    const Case cases[] = {
        {"4660", "18", "52", 0},     {"13999", "54", "175", 0}, {"14011", "54", "187", 0},
        {"65535", "255", "255", 0},  {"0", "0", "0", 0},        {" 80 ", "0", "80", 0},
        {"14000", "", "", 1060},     {"14005", "", "", 1060},   {"14010", "", "", 1060},
        {"65536", "", "", 1061},     {"99999999999999", "", "", 1061},
        {"", "", "", 1058},          {"80a", "", "", 1058},     {"-1", "", "", 1058},
    };
    for (const Case &c : cases) {
        const auto port = NetConfigCodec::ReadPort(c.text);
        EXPECT_EQ(port.High, c.high) << c.text;
        EXPECT_EQ(port.Low, c.low) << c.text;
        EXPECT_EQ(port.Error, c.error) << c.text;
    }
}

TEST(NetConfigCodec, RecordsGiveTheEditTexts)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor *file = set->GetSoubor(21);
    ASSERT_NE(file, nullptr);
    TRadek &row = file->AddRow(-1, "");
    // Cell 0 is the record number, cells 1 to 12 are three groups of four octets, and cells 13 and
    // 14 are the port's high and low byte.
    const char *cells[] = {"1", "192", "168", "1", "5", "255", "255", "255", "0", "10", "0", "0", "138", "18", "52"};
    for (int c = 0; c < 15; ++c)
        row.SetCell(c, cells[c]);
    // OctetsText right-aligns each of the four cells from the given index to three places.
    EXPECT_EQ(NetConfigCodec::OctetsText(row, 1), "192.168.  1.  5");
    EXPECT_EQ(NetConfigCodec::OctetsText(row, 5), "255.255.255.  0");
    EXPECT_EQ(NetConfigCodec::OctetsText(row, 9), " 10.  0.  0.138");
    EXPECT_EQ(NetConfigCodec::PortText(row), "4660");
    row.SetCell(13, "x");
    EXPECT_EQ(NetConfigCodec::PortText(row), "52") << "a column that is no number counts 0";
}

// --- File 26 --------------------------------------------------------------------------------

TEST(RightsMask, SwitchesAndDigits)
{
    // Write packs 56 switches into 14 hex digits, four to a digit, with the lower index on the
    // higher bit: switches 0 and 3 give 8 + 1 = 9.
    std::vector<bool> on(RightsMask::Switches, false);
    on[0] = on[3] = true;
    EXPECT_EQ(RightsMask::Write(on), "90000000000000");
    on.assign(RightsMask::Switches, true);
    EXPECT_EQ(RightsMask::Write(on), "FFFFFFFFFFFFFF");
    on.assign(RightsMask::Switches, false);
    on[1] = on[54] = true; // bit 4 of digit 0, bit 2 of digit 13
    EXPECT_EQ(RightsMask::Write(on), "40000000000002");

    // Read always yields 56 switches, so digits past the 14th are lost on the round trip.
    for (const char *mask : {"90000000000000", "0123456789ABCDEF", "FFFFFFFFFFFFFF", "A5C300000000E1"}) {
        const auto read = RightsMask::Read(mask);
        ASSERT_EQ(read.size(), 56u);
        EXPECT_EQ(RightsMask::Write(read), std::string(mask).substr(0, 14)) << mask;
    }
    const auto nine = RightsMask::Read("9");
    EXPECT_TRUE(nine[0]);
    EXPECT_FALSE(nine[1]);
    EXPECT_FALSE(nine[2]);
    EXPECT_TRUE(nine[3]);
    EXPECT_EQ(std::count(nine.begin(), nine.end(), true), 2) << "a short mask leaves the rest off";
    EXPECT_EQ(RightsMask::Write(RightsMask::Read("G?zz")), "00000000000000") << "no hex digit sets nothing";
}

TEST(RightsMask, ExtendingAddsAllOffMasksUpToTheClerk)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor *file = set->GetSoubor(26);
    ASSERT_NE(file, nullptr);
    file->ClearRows();
    for (int i = 1; i <= 3; ++i) {
        TRadek &row = file->AddRow(-1, "");
        row.SetCell(0, std::to_string(i));
        row.SetCell(1, "11111111111111");
    }
    // ExtendTo appends rows numbered after their index with an all-zero mask and leaves the
    // existing rows as they are.
    ASSERT_TRUE(RightsMask::ExtendTo(*file, 6));
    ASSERT_EQ(file->RowCount(), 6);
    EXPECT_EQ(file->Row(2).GetCell(1), "11111111111111");
    for (int r = 3; r < 6; ++r) {
        EXPECT_EQ(file->Row(r).GetCell(1), "00000000000000");
        EXPECT_EQ(file->Row(r).GetCell(0), std::to_string(r + 1));
    }
    // A count that is already reached succeeds without adding rows; a count past MaxRows fails and
    // adds none.
    EXPECT_TRUE(RightsMask::ExtendTo(*file, 2));
    EXPECT_EQ(file->RowCount(), 6);
    ASSERT_GT(file->MaxRows, 0);
    EXPECT_FALSE(RightsMask::ExtendTo(*file, file->MaxRows + 1));
    EXPECT_EQ(file->RowCount(), 6);
}

// --- File 27 --------------------------------------------------------------------------------

TEST(MacroKeys, EnteringASequence)
{
    LanguageScope language(12000);
    auto set = NewSet("ECR 707T/707TF");
    TSoubor &file = *set->GetSoubor(27);
    file.ClearRows();
    MacroKeys::Entry entry;
    EXPECT_FALSE(MacroKeys::Enter(file, entry, '1')) << "no sequence being entered";
    EXPECT_EQ(file.RowCount(), 0);

    // Start on an empty file adds record 1 holding 64 zeros, which is four sequences of 16 codes,
    // and aims the entry at sequence 1, digits 16 to 31.
    MacroKeys::Start(file, entry, 1);
    ASSERT_EQ(file.RowCount(), 1);
    EXPECT_EQ(file.Row(0).GetCell(0), "1");
    EXPECT_EQ(file.Row(0).GetCell(1), std::string(64, '0'));
    const std::string keys = "1234567890ABCDE";
    // Each key becomes the next digit, so the 15 keys fill digits 16 to 30 and F lands on digit
    // 31.
    for (char key : keys)
        EXPECT_TRUE(MacroKeys::Enter(file, entry, key));
    EXPECT_FALSE(entry.Active()) << "END follows the 15th code by itself";
    EXPECT_EQ(file.Row(0).GetCell(1), std::string(16, '0') + "1234567890ABCDEF" + std::string(32, '0'));
    EXPECT_FALSE(MacroKeys::Enter(file, entry, '7')) << "after the end a key writes nothing";
    EXPECT_EQ(file.Row(0).GetCell(1).substr(32, 16), std::string(16, '0'));
    // Without a count, SequenceText names the codes up to the last non-zero one, each followed by
    // a blank.
    EXPECT_EQ(platform::ToQ(MacroKeys::SequenceText(MacroKeys::Record(file), 1)),
              QString::fromUtf8("1 2 3 4 5 6 7 8 9 0 NAHORU DOLŮ POKLADNA OŘEZ BEZPRODEJ KONEC "));

    // END ends a sequence early; starting again clears only that sequence.
    MacroKeys::Start(file, entry, 0);
    MacroKeys::Enter(file, entry, 'C');
    EXPECT_EQ(MacroKeys::SequenceText(MacroKeys::Record(file), 0, entry.Count), LoadLangString(855) + " ");
    MacroKeys::Enter(file, entry, 'F');
    EXPECT_FALSE(entry.Active());
    // The early F follows C directly, and sequence 1 is untouched.
    EXPECT_EQ(file.Row(0).GetCell(1).substr(0, 32), "CF00000000000000" "1234567890ABCDEF");
    MacroKeys::Start(file, entry, 1);
    EXPECT_EQ(file.Row(0).GetCell(1).substr(0, 32), "CF00000000000000" + std::string(16, '0'));
    EXPECT_EQ(MacroKeys::SequenceText(MacroKeys::Record(file), 1), "") << "nothing up to the last code";
    EXPECT_EQ(MacroKeys::SequenceText(MacroKeys::Record(file), 1, 2), "0 0 ");

    MacroKeys::Clear(file);
    EXPECT_EQ(file.Row(0).GetCell(1), std::string(64, '0'));
    EXPECT_FALSE(MacroKeys::Enter(file, entry, 'x'));
}

TEST(MacroKeys, AShortOrMissingRecordReadsAsZeros)
{
    auto set = NewSet("ECR 707T/707TF");
    TSoubor &file = *set->GetSoubor(27);
    file.ClearRows();
    EXPECT_EQ(MacroKeys::Record(file), "");
    EXPECT_EQ(MacroKeys::SequenceText(MacroKeys::Record(file), 0), "");
    TRadek &row = file.AddRow(-1, "");
    row.SetCell(0, "1");
    row.SetCell(1, "12");
    // Record pads a short cell with zeros to 64 digits.
    EXPECT_EQ(MacroKeys::Record(file), "12" + std::string(62, '0'));
    EXPECT_EQ(MacroKeys::SequenceText(MacroKeys::Record(file), 3), "");
    MacroKeys::Entry entry;
    // Sequence 3 starts at digit 3 * 16 = 48, and the write stores the record padded to 64 digits.
    MacroKeys::Start(file, entry, 3);
    MacroKeys::Enter(file, entry, '5');
    EXPECT_EQ(file.Row(0).GetCell(1), "12" + std::string(46, '0') + "5" + std::string(15, '0'));
}

} // namespace
