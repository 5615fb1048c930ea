/*
 * Checks the byte-level helpers for register data: frame check bytes, hex and nibble text, BCD
 * fields, amount text, and conversion between code page 1250 and the register's text with euro
 * handling. Each function is free and is tested on its own. Input bytes are built with Bytes from
 * the register file fixture.
 */
#include "model/text/RegisterData.h"

#include "model/RegisterFileFixture.h"

#include <gtest/gtest.h>

namespace {

using register_file_fixture::Bytes;

} // namespace

TEST(RegisterData, CheckBytesOfFrames)
{
    EXPECT_EQ(XorChecksum(Bytes({0xFF, 0xFF})), 0x00);
    // The bytes sum to 0x1FE, whose low byte 0xFE negated modulo 256 is 0x02. The XOR of two equal
    // bytes is 0, which gives EofFrame's last two bytes.
    EXPECT_EQ(NegSumChecksum(Bytes({0xFF, 0xFF})), 0x02);
    EXPECT_EQ(EofFrame(), Bytes({0xFF, 0xFF, 0x00, 0x02}));
    EXPECT_TRUE(CheckFrameChecksums(EofFrame()));
    EXPECT_EQ(XorChecksum(""), 0);
    EXPECT_EQ(NegSumChecksum(""), 0);
    // Only the low byte of the sum counts, so 0x80 + 0x80 = 0x100 gives 0.
    EXPECT_EQ(NegSumChecksum(Bytes({0x80, 0x80})), 0); // sum 0 modulo 256

    // A record and its check bytes; any changed byte is caught.
    const std::string frame = WithChecksums(Bytes({0x01, 0x00, 0x12, 0x34, 0x41, 0x42}));
    // WithChecksums appends the XOR byte and then the negated-sum byte. Here the XOR is 0x24, and
    // the sum 202 gives 256 - 202 = 0x36. The 0x00 byte changes neither value.
    EXPECT_EQ(frame.substr(6),
              Bytes({0x01 ^ 0x12 ^ 0x34 ^ 0x41 ^ 0x42, (256 - (0x01 + 0x12 + 0x34 + 0x41 + 0x42)) & 0xFF}));
    EXPECT_TRUE(CheckFrameChecksums(frame));
    // Flipping bit 0x10 of any single byte must be caught, including a flip in the two check bytes
    // themselves.
    for (size_t i = 0; i < frame.size(); ++i) {
        std::string bad = frame;
        bad[i] = static_cast<char>(bad[i] ^ 0x10);
        EXPECT_FALSE(CheckFrameChecksums(bad)) << "byte " << i;
    }
    EXPECT_FALSE(CheckFrameChecksums(Bytes({0x00})));
}

TEST(RegisterData, HexPairsAndNibbles)
{
    EXPECT_EQ(HexPairToByte("A5"), 0xA5);
    EXPECT_EQ(HexPairToByte("a5"), 0xA5);
    EXPECT_EQ(HexPairToByte("G5"), 0x05); // a foreign character counts as 0
    EXPECT_EQ(ByteToHexPair(0x0F), "0F");
    EXPECT_EQ(HexToBytes(BytesToHex(Bytes({0, 0x7F, 0x80, 0xFF}))), Bytes({0, 0x7F, 0x80, 0xFF}));
    EXPECT_EQ(NibbleStrToInt("85"), 0x85);
    EXPECT_EQ(NibbleStrToInt("7"), 7);
    // A character counts as its code minus '0', so ':' gives 10 and '?' gives 15.
    EXPECT_EQ(NibbleStrToInt(":?"), 0xAF);
}

TEST(RegisterData, BcdFields)
{
    const struct {
        std::string bytes;
        bool isSigned;
        std::int64_t value;
    } cases[] = {
        {Bytes({0x00, 0x12, 0x34}), false, 1234},
        {Bytes({0x99, 0x99, 0x99, 0x99, 0x99}), false, 9999999999LL},
        {Bytes({0x00, 0x00, 0x12, 0x34}), true, 1234},
        {Bytes({0x01, 0x00, 0x12, 0x34}), true, -1234},
        {Bytes({0x80, 0x00, 0x00, 0x05}), true, -5},
        {Bytes({0x00}), false, 0},
    };
    // In a signed field the first byte is the sign: 0x00 is positive, and both 0x01 and 0x80 are
    // negative. The remaining bytes hold two BCD digits each.
    for (const auto &c : cases)
        EXPECT_EQ(BcdToInt64(c.bytes, c.isSigned), c.value) << BytesToHex(c.bytes);

    // A nibble A-F, an empty field or too many digits is a conversion error.
    EXPECT_THROW(BcdToInt64(Bytes({0x12, 0x3A}), false), EConvertError);
    EXPECT_THROW(BcdToInt64(Bytes({0x00, 0xF0}), true), EConvertError);
    EXPECT_THROW(BcdToInt64("", false), EConvertError);
    // A signed field of one byte has a sign but no digits, so it is refused.
    EXPECT_THROW(BcdToInt64(Bytes({0x01}), true), EConvertError);
    // Ten bytes hold 20 digits, more than any int64 can take, while five bytes of 99 still
    // convert.
    EXPECT_THROW(BcdToInt64(std::string(10, '\x99'), false), EConvertError);
}

TEST(RegisterData, AmountAndDigitTexts)
{
    const struct {
        const char *in, *out;
    } amounts[] = {{"12345", "12.345"}, {"-5", "-0.005"}, {"0", "0.000"}, {"-1234", "-1.234"}, {"", "0.000"}};
    // The last three digits become the decimals, and shorter texts are zero-padded: "-5" gives
    // "-0.005", and an empty text reads as 0.
    for (const auto &a : amounts)
        EXPECT_EQ(FormatAmountText(a.in), a.out) << a.in;
    // An empty text counts as all zeros.
    EXPECT_TRUE(IsAllZeroDigits(""));
    EXPECT_TRUE(IsAllZeroDigits("000"));
    EXPECT_FALSE(IsAllZeroDigits("010"));
    EXPECT_TRUE(IsAllDigits("0123456789"));
    EXPECT_FALSE(IsAllDigits("12a"));
}

TEST(RegisterData, RegisterCodePageAndEuro)
{
    // "Příliš žluťoučký kůň úpěl ďábelské ódy" in code page 1250.
    const std::string win = "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2 \xFAp\xECl \xEF\xE1\x62\x65lsk\xE9 \xF3\x64y";
    const std::string reg = WinToRegisterText(win);
    EXPECT_EQ(reg, "P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5 \xA3p\xD8l \xD4\xA0\x62\x65lsk\x82 \xA2\x64y");
    EXPECT_EQ(RegisterToWinText(reg), win);
    EXPECT_EQ(WinToRegisterStr("ABC xyz 123"), "ABC xyz 123");

    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // The round trip holds over all 256 byte values in both directions, so each conversion is a
    // one-to-one byte mapping that the other undoes.
    EXPECT_EQ(RegisterToWinText(WinToRegisterText(all)), all);
    EXPECT_EQ(WinToRegisterText(RegisterToWinText(all)), all);

    EXPECT_EQ(EuroToText("10 \x80"), "10 EUR");
    EXPECT_EQ(TextToEuro("EUREUR"), "\x80\x80");
    EXPECT_EQ(TextToEuro("EU"), "EU");
    // The scan finds "EUR" starting at the second character, so the leading 'E' and the trailing
    // '5' stay.
    EXPECT_EQ(TextToEuro("EEUR5"), "E\x80" "5");
}
