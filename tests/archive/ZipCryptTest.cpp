#include "ArcTestUtil.h"

#include "archive/ZipCrypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

using namespace archive;

namespace {

// Traditional PKWARE encryption as the published ZIP format text describes it, written
// independently in Python: keys 0x12345678, 0x23456789, 0x34567890; crc32 update through the
// reflected 0xEDB88320 table; key1 = (key1 + (key0 & 0xff)) * 134775813 + 1; key2 takes the
// high byte of key1; keystream byte from key2 | 2.
const char *const PythonReference = R"(
T=[]
for n in range(256):
    c=n
    for k in range(8):
        c = (c>>1)^0xEDB88320 if c&1 else c>>1
    T.append(c)
def crc(k,b): return T[(k^b)&0xff]^(k>>8)
class Z:
    def __init__(s,pw):
        s.k=[0x12345678,0x23456789,0x34567890]
        for b in pw: s.upd(b)
    def upd(s,b):
        k=s.k
        k[0]=crc(k[0],b)
        k[1]=((k[1]+(k[0]&0xff))*134775813+1)&0xffffffff
        k[2]=crc(k[2],k[1]>>24)
    def enc(s,data):
        out=bytearray()
        for b in data:
            t=(s.k[2]&0xffff)|2
            out.append(b^(((t*(t^1))>>8)&0xff))
            s.upd(b)
        return bytes(out)
)";

} // namespace

TEST(ZipCrypt, KnownAnswersFromAnIndependentReference)
{
    struct Case {
        std::string password, plain;
    } cases[] = {{"secret", "0123456789ab" + std::string("Hello, world!")},
                 {"P\xF8\xEDli\x9A", arctest::RandomBytes(1000, 7)},
                 {"x", std::string(300, '\0')}};
    std::string script = PythonReference;
    for (const Case &c : cases)
        script += "print(Z(bytes.fromhex('" + arctest::Hex(c.password) + "')).enc(bytes.fromhex('" +
                  arctest::Hex(c.plain) + "')).hex())\n";
    std::istringstream answers(arctest::Python(script));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        ZipCryptKeys keys;
        ZipCryptInitKeys(keys, c.password);
        std::string mine = c.plain;
        ZipCryptEncodeBuffer(keys, mine.data(), mine.size());
        std::string py;
        ASSERT_TRUE(std::getline(answers, py)) << "Python did not answer";
        EXPECT_EQ(arctest::Hex(mine), py);

        ZipCryptKeys back;
        ZipCryptInitKeys(back, c.password);
        ZipCryptDecodeBuffer(back, mine.data(), mine.size());
        EXPECT_EQ(mine, c.plain);
    }
}

TEST(ZipCrypt, HeadersCheckByCrcOrByDosTimeAndDifferInTheirRandomBytes)
{
    const std::uint32_t crc = 0xA1B2C3D4;
    ZipCryptKeys k1, k2;
    const std::string h1 = ZipCryptMakeHeader(k1, "pw", crc);
    const std::string h2 = ZipCryptMakeHeader(k2, "pw", crc);
    ASSERT_EQ(h1.size(), 12u);
    EXPECT_NE(h1.substr(0, 10), h2.substr(0, 10)) << "random bytes repeat";

    auto check = [](const std::string &header, std::uint16_t flags, std::uint32_t c, const std::string &pw,
                    std::uint32_t dosTime, std::string *plain = nullptr) {
        std::uint8_t buf[24] = {};
        std::memcpy(buf + 12, header.data(), 12);
        ZipCryptKeys keys;
        const bool ok = ZipCryptCheckHeader(keys, buf, flags, c, pw, dosTime);
        if (plain)
            plain->assign(reinterpret_cast<const char *>(buf), 12);
        return ok;
    };
    std::string p1, p2;
    EXPECT_TRUE(check(h1, 0, crc, "pw", 0, &p1));
    EXPECT_TRUE(check(h2, 0, crc, "pw", 0, &p2));
    EXPECT_EQ(p1.substr(10), "\xB2\xA1");
    EXPECT_EQ(p1.substr(10), p2.substr(10));
    EXPECT_FALSE(check(h1, 0, crc, "", 0)) << "no password";
    EXPECT_FALSE(check(h1, 0, crc ^ 0xFF000000u, "pw", 0)) << "wrong CRC";

    // With flag bit 3 the check byte is the high byte of the DOS time.
    const std::uint32_t dosTime = 0x5D8C7A26;
    std::string plain = arctest::RandomBytes(10, 3) + std::string("\x00\x7A", 2);
    ZipCryptKeys enc;
    ZipCryptInitKeys(enc, "pw");
    ZipCryptEncodeBuffer(enc, plain.data(), 12);
    EXPECT_TRUE(check(plain, 0x08, 0, "pw", dosTime));
    EXPECT_FALSE(check(plain, 0x00, 0, "pw", dosTime));
    EXPECT_FALSE(check(plain, 0x08, 0, "pw", dosTime + 0x100));

    // The keys after MakeHeader are ready for the data: they match a fresh decryption.
    std::string data = "member data";
    ZipCryptEncodeBuffer(k1, data.data(), data.size());
    std::uint8_t buf[24] = {};
    std::memcpy(buf + 12, h1.data(), 12);
    ZipCryptKeys reader;
    ASSERT_TRUE(ZipCryptCheckHeader(reader, buf, 0, crc, "pw", 0));
    ZipCryptDecodeBuffer(reader, data.data(), data.size());
    EXPECT_EQ(data, "member data");
}
