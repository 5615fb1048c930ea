/*
 * Pins the protocol tables of LinkProtocolRules one row per case: the key position for each single
 * status bit in the ECR 21T table and in the table used for other models, the model codes each
 * model name accepts, and the file byte of a request. Files come from ScriptedLink's MakeFile, and
 * request and answer frames are compared as hex text through ToHex.
 */
#include "link/LinkProtocolRules.h"
#include "link/ScriptedLink.h"

#include <gtest/gtest.h>

using transfer_test::MakeFile;
using transfer_test::ToHex;

namespace {

TEST(LinkProtocolRules, KeyPositionOfEveryStatusInBothTables)
{
    struct Case {
        int Status;
        const char *Ecr21;
        const char *Other;
    };
    // Only a single set bit gives a position; 0x00 and combined bits such as 0x21 or 0x30 give an
    // empty text. The ECR 21T table sits one bit lower than the other, so 0x02 has a position only
    // there and 0x80 only in the other.
    const Case cases[] = {
        {0x02, "Z", ""},  {0x04, "X", "Z"}, {0x08, "REG", "XT"}, {0x10, "OFF", "R"}, {0x20, "P", "OFF"},
        {0x40, "S", "P"}, {0x80, "", "S"},  {0x00, "", ""},      {0x21, "", ""},     {0x30, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Status);
        EXPECT_EQ(KeyPositionFromStatus("ECR 21T", static_cast<uint8_t>(c.Status)), c.Ecr21);
        EXPECT_EQ(KeyPositionFromStatus("ECR 707T/707TF", static_cast<uint8_t>(c.Status)), c.Other);
        EXPECT_EQ(KeyPositionFromStatus("KX-620/622", static_cast<uint8_t>(c.Status)), c.Other);
    }
}

TEST(LinkProtocolRules, ModelCodesAcceptedPerModel)
{
    struct Case {
        const char *Model;
        bool Meridan;
        std::vector<int> Accepted;
    };
    const std::vector<Case> cases = {
        {"ECR 511T", false, {1, 2}},
        {"ECR 21T", false, {13}},
        {"ECR 22T/24T", false, {15}},
        {"ECR 512T/512TF", false, {11, 12}},
        {"ECR 514T/514TF", false, {16, 17}},
        {"ECR 707T/707TF", false, {18, 19, 22, 23}},
        {"ECR 702T/702TF", false, {18, 19, 22, 23}},
        {"ECR 708T/708TF", false, {20, 21}},
        {"ECR 538F", false, {7, 8, 9}},
        {"ECR 903F", false, {7, 8, 9}},
        {"ECR 904F", false, {7, 8, 9}},
        {"ECR 815", false, {3}},
        {"ECR 841/841R", false, {5, 6}},
        {"ECR 906F", false, {10}},
        {"ECR 841F", false, {14}},
        {"KX-620/622", true, {8}},
        {"KX-2748F", true, {1}},
        {"KX-2736F", true, {2}},
        {"KX-2730F", true, {3}},
        {"KX-2730S", true, {4}},
        {"KX-2736S", true, {5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Model);
        // Every code from 1 to 23 is tried, so an unlisted code must be refused, not only the
        // listed ones accepted.
        for (int code = 1; code <= 23; ++code) {
            const bool accepted = std::find(c.Accepted.begin(), c.Accepted.end(), code) != c.Accepted.end();
            EXPECT_EQ(ModelCodeMatches(c.Model, c.Meridan, code), accepted) << code;
        }
    }
    // A model name found in neither table accepts every code, with either value of the Meridan
    // flag.
    for (int code = 1; code <= 23; ++code) {
        EXPECT_TRUE(ModelCodeMatches("ECR 999", false, code));
        EXPECT_TRUE(ModelCodeMatches("KX-9999", true, code));
    }
}

TEST(LinkProtocolRules, FileBytesOfRequests)
{
    auto plu = MakeFile(3, "I2");
    auto messages = MakeFile(28, "I2");
    auto reset = MakeFile(17, "I2");
    reset->ResetFlag = true;
    // File 3 gives 0x03 normally and 0x61 with the second flag, unless the third flag is also set.
    // File 28 keeps 0x28. A file with ResetFlag gives 0x56 whatever the second flag.
    EXPECT_EQ(RequestFileByte(*plu, false, false), 0x03);
    EXPECT_EQ(RequestFileByte(*plu, true, false), 0x61);
    EXPECT_EQ(RequestFileByte(*plu, true, true), 0x03);
    EXPECT_EQ(RequestFileByte(*messages, true, false), 0x28);
    EXPECT_EQ(RequestFileByte(*reset, true, false), 0x56);
    EXPECT_EQ(RequestFileByte(*reset, false, false), 0x56);
    EXPECT_EQ(ToHex(RequestFrame(0xD9, 1, PlainFileByte(85))), "D9 01 85 5D A1");
    EXPECT_EQ(ToHex(AnswerFrame(0xD9, 0x06)), "D9 06 DF 21");
}

} // namespace
