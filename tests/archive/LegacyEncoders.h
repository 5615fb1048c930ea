#pragma once

#include <cstdint>
#include <string>

// Test-side encoders for the old ZIP methods, written from the published ZIP application
// note (Shrinking, Reducing, Imploding). They make the fixtures our decoders are checked
// against; Info-ZIP's unzip judges the shrink and implode output.
namespace legacy {

// Imploding: flags bit 1 = 8 KB dictionary, bit 2 = literal tree. matches false = literals only.
std::string Implode(const std::string &data, std::uint16_t flags, bool matches = true);
// Shrinking. The encoder clears the table partially when fewer than 2000 codes are free (and
// after about clearEvery codes when that is > 0; -1 = never); clears counts them.
std::string Shrink(const std::string &data, int clearEvery = 0, int *clears = nullptr);
// Reducing with factor 1-4; followers = how many followers per set to keep (0 = all sets empty).
std::string Reduce(const std::string &data, int factor, int followers = 32);

// A one-member ZIP archive (stored name "member.bin") around raw member data.
std::string ZipAround(const std::string &member, std::uint16_t method, std::uint16_t flags, std::uint32_t crc,
                      std::uint32_t size);

} // namespace legacy
