#include "LegacyEncoders.h"

#include <algorithm>
#include <map>
#include <queue>
#include <vector>

namespace legacy {

namespace {

class BitWriter {
public:
    void Put(std::uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i) {
            acc_ |= ((value >> i) & 1u) << count_;
            if (++count_ == 8) {
                out_.push_back(static_cast<char>(acc_));
                acc_ = 0;
                count_ = 0;
            }
        }
    }
    void Byte(std::uint8_t b) { Put(b, 8); }
    std::string Finish()
    {
        if (count_ > 0)
            out_.push_back(static_cast<char>(acc_));
        acc_ = 0;
        count_ = 0;
        return out_;
    }

private:
    std::string out_;
    std::uint32_t acc_ = 0;
    int count_ = 0;
};

// Huffman code lengths for every symbol (each counted at least once), at most 16 bits; a
// flat code when the tree gets deeper.
std::vector<int> CodeLengths(std::vector<std::uint64_t> freq)
{
    const std::size_t n = freq.size();
    for (auto &f : freq)
        f += 1;
    struct Node {
        std::uint64_t weight;
        int index;
    };
    auto cmp = [](const Node &a, const Node &b) { return a.weight > b.weight || (a.weight == b.weight && a.index > b.index); };
    std::priority_queue<Node, std::vector<Node>, decltype(cmp)> heap(cmp);
    std::vector<int> parent(2 * n, -1);
    for (std::size_t i = 0; i < n; ++i)
        heap.push({freq[i], static_cast<int>(i)});
    int next = static_cast<int>(n);
    while (heap.size() > 1) {
        const Node a = heap.top();
        heap.pop();
        const Node b = heap.top();
        heap.pop();
        parent[static_cast<std::size_t>(a.index)] = next;
        parent[static_cast<std::size_t>(b.index)] = next;
        heap.push({a.weight + b.weight, next++});
    }
    std::vector<int> lengths(n);
    int maxLen = 0;
    for (std::size_t i = 0; i < n; ++i) {
        int d = 0;
        for (int p = parent[i]; p != -1; p = parent[static_cast<std::size_t>(p)])
            ++d;
        lengths[i] = d;
        maxLen = std::max(maxLen, d);
    }
    if (maxLen > 16) {
        int flat = 0;
        while ((1u << flat) < n)
            ++flat;
        std::fill(lengths.begin(), lengths.end(), flat);
    }
    return lengths;
}

// Shannon-Fano codes of the application note: the complement of the canonical code that
// gives shorter codes smaller values, sent most significant bit first.
struct ShannonFano {
    std::vector<int> Length;
    std::vector<std::uint32_t> Code;

    explicit ShannonFano(const std::vector<int> &lengths) : Length(lengths), Code(lengths.size())
    {
        std::uint32_t code = 0;
        for (int len = 1; len <= 16; ++len) {
            for (std::size_t s = 0; s < lengths.size(); ++s) {
                if (lengths[s] == len)
                    Code[s] = ~code++ & ((1u << len) - 1);
            }
            code <<= 1;
        }
    }
    void Write(BitWriter &w, int symbol) const
    {
        const int len = Length[static_cast<std::size_t>(symbol)];
        const std::uint32_t code = Code[static_cast<std::size_t>(symbol)];
        for (int i = len - 1; i >= 0; --i)
            w.Put((code >> i) & 1u, 1);
    }
    void WriteTree(BitWriter &w) const
    {
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < Length.size();) {
            std::size_t run = 1;
            while (i + run < Length.size() && Length[i + run] == Length[i] && run < 16)
                ++run;
            bytes.push_back(static_cast<std::uint8_t>(((run - 1) << 4) | static_cast<std::size_t>(Length[i] - 1)));
            i += run;
        }
        w.Byte(static_cast<std::uint8_t>(bytes.size() - 1));
        for (std::uint8_t b : bytes)
            w.Byte(b);
    }
};

struct Token {
    bool literal;
    std::uint8_t byte;
    int length, distance;
};

// Greedy LZ77 over a window, with hash chains.
std::vector<Token> Match(const std::string &data, int window, int minMatch, int maxMatch, bool matches)
{
    std::vector<Token> tokens;
    std::map<std::uint32_t, std::vector<int>> heads;
    const int n = static_cast<int>(data.size());
    auto key = [&](int i) {
        return (static_cast<std::uint32_t>(static_cast<std::uint8_t>(data[static_cast<std::size_t>(i)])) << 8) |
               static_cast<std::uint8_t>(data[static_cast<std::size_t>(i + 1)]);
    };
    for (int i = 0; i < n;) {
        int bestLen = 0, bestDist = 0;
        if (matches && i + minMatch <= n) {
            auto &chain = heads[key(i)];
            int tries = 0;
            for (auto it = chain.rbegin(); it != chain.rend() && tries < 32; ++it, ++tries) {
                const int j = *it;
                if (i - j > window)
                    break;
                int len = 0;
                while (i + len < n && len < maxMatch && data[static_cast<std::size_t>(j + len)] == data[static_cast<std::size_t>(i + len)])
                    ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = i - j;
                }
            }
        }
        const int step = bestLen >= minMatch ? bestLen : 1;
        if (bestLen >= minMatch)
            tokens.push_back({false, 0, bestLen, bestDist});
        else
            tokens.push_back({true, static_cast<std::uint8_t>(data[static_cast<std::size_t>(i)]), 0, 0});
        for (int k = 0; k < step; ++k, ++i)
            if (matches && i + 1 < n)
                heads[key(i)].push_back(i);
    }
    return tokens;
}

} // namespace

std::string Implode(const std::string &data, std::uint16_t flags, bool matches)
{
    const bool big = (flags & 2) != 0;
    const bool litTree = (flags & 4) != 0;
    const int lowBits = big ? 7 : 6;
    const int minMatch = litTree ? 3 : 2;
    const std::vector<Token> tokens = Match(data, big ? 8192 : 4096, minMatch, minMatch + 63 + 255, matches);
    std::vector<std::uint64_t> litFreq(256), lenFreq(64), distFreq(64);
    for (const Token &t : tokens) {
        if (t.literal) {
            ++litFreq[t.byte];
        } else {
            ++lenFreq[static_cast<std::size_t>(std::min(t.length - minMatch, 63))];
            ++distFreq[static_cast<std::size_t>((t.distance - 1) >> lowBits)];
        }
    }
    const ShannonFano lit(CodeLengths(litFreq)), len(CodeLengths(lenFreq)), dist(CodeLengths(distFreq));
    BitWriter w;
    if (litTree)
        lit.WriteTree(w);
    len.WriteTree(w);
    dist.WriteTree(w);
    for (const Token &t : tokens) {
        if (t.literal) {
            w.Put(1, 1);
            if (litTree)
                lit.Write(w, t.byte);
            else
                w.Byte(t.byte);
            continue;
        }
        w.Put(0, 1);
        const int d = t.distance - 1;
        w.Put(static_cast<std::uint32_t>(d & ((1 << lowBits) - 1)), lowBits);
        dist.Write(w, d >> lowBits);
        const int code = std::min(t.length - minMatch, 63);
        len.Write(w, code);
        if (code == 63)
            w.Byte(static_cast<std::uint8_t>(t.length - minMatch - 63));
    }
    return w.Finish();
}

std::string Shrink(const std::string &data, int clearEvery, int *clears)
{
    if (clears)
        *clears = 0;
    // The encoder keeps the very table the decoder builds: an entry (previous code, first
    // character of the current string) is added after each code, so it never sends a code
    // the decoder does not know yet.
    const int maxCode = 8191;
    std::vector<int> parent(maxCode + 1, -1);
    std::vector<std::uint8_t> chr(maxCode + 1, 0), used(maxCode + 1, 0);
    std::map<std::pair<int, int>, int> child;
    for (int c = 0; c < 256; ++c)
        used[static_cast<std::size_t>(c)] = 1;
    int nextFree = 257, codeSize = 9, prev = -1, sinceClear = 0;
    BitWriter w;
    auto advance = [&] {
        while (nextFree <= maxCode && used[static_cast<std::size_t>(nextFree)])
            ++nextFree;
    };
    auto partialClear = [&] {
        std::vector<std::uint8_t> isParent(maxCode + 1, 0);
        for (int c = 257; c <= maxCode; ++c)
            if (used[static_cast<std::size_t>(c)] && parent[static_cast<std::size_t>(c)] >= 257)
                isParent[static_cast<std::size_t>(parent[static_cast<std::size_t>(c)])] = 1;
        for (int c = 257; c <= maxCode; ++c) {
            if (used[static_cast<std::size_t>(c)] && !isParent[static_cast<std::size_t>(c)]) {
                used[static_cast<std::size_t>(c)] = 0;
                child.erase({parent[static_cast<std::size_t>(c)], chr[static_cast<std::size_t>(c)]});
            }
        }
        nextFree = 257;
        advance();
    };
    const std::size_t n = data.size();
    for (std::size_t i = 0; i < n;) {
        int code = static_cast<std::uint8_t>(data[i]);
        std::size_t j = i + 1;
        for (; j < n; ++j) {
            const auto it = child.find({code, static_cast<std::uint8_t>(data[j])});
            if (it == child.end())
                break;
            code = it->second;
        }
        while (code >= (1 << codeSize)) {
            w.Put(256, codeSize);
            w.Put(1, codeSize);
            ++codeSize;
        }
        w.Put(static_cast<std::uint32_t>(code), codeSize);
        if (prev >= 0 && nextFree <= maxCode) {
            parent[static_cast<std::size_t>(nextFree)] = prev;
            chr[static_cast<std::size_t>(nextFree)] = static_cast<std::uint8_t>(data[i]);
            used[static_cast<std::size_t>(nextFree)] = 1;
            child[{prev, static_cast<std::uint8_t>(data[i])}] = nextFree;
            advance();
        }
        prev = code;
        i = j;
        ++sinceClear;
        // Info-ZIP's unzip refuses a table that fills up, so the clear comes while codes are
        // still free; and only after a literal code, so that the entry the decoder adds next
        // hangs on a code that no clear can free.
        const bool nearlyFull = nextFree > maxCode - 2000;
        if (clearEvery >= 0 && prev < 256 && (nearlyFull || (clearEvery > 0 && sinceClear >= clearEvery))) {
            w.Put(256, codeSize);
            w.Put(2, codeSize);
            partialClear();
            if (clears)
                ++*clears;
            sinceClear = 0;
        }
    }
    return w.Finish();
}

std::string Reduce(const std::string &data, int factor, int followers)
{
    // First stage: repeated sequences as DLE (0x90) copies.
    const int lowBits = 8 - factor;
    const int lengthMask = (1 << lowBits) - 1;
    const int maxDistance = (1 << factor) * 256;
    std::vector<std::uint8_t> stage;
    auto literal = [&](std::uint8_t b) {
        stage.push_back(b);
        if (b == 0x90)
            stage.push_back(0);
    };
    std::size_t pos = 0;
    for (const Token &t : Match(data, maxDistance, 3, 3 + lengthMask + 255, true)) {
        if (t.literal) {
            literal(t.byte);
            ++pos;
            continue;
        }
        const int len = t.length - 3;
        const int d = t.distance - 1;
        const int v = ((d >> 8) << lowBits) | std::min(len, lengthMask);
        if (v == 0) { // would read as a literal DLE: send these bytes as literals
            for (int k = 0; k < t.length; ++k)
                literal(static_cast<std::uint8_t>(data[pos + static_cast<std::size_t>(k)]));
        } else {
            stage.push_back(0x90);
            stage.push_back(static_cast<std::uint8_t>(v));
            if (len >= lengthMask)
                stage.push_back(static_cast<std::uint8_t>(len - lengthMask));
            stage.push_back(static_cast<std::uint8_t>(d & 0xFF));
        }
        pos += static_cast<std::size_t>(t.length);
    }

    // Second stage: follower sets, then each byte as an index into the set of the byte
    // before it, or as 8 bits.
    std::vector<std::vector<std::uint8_t>> sets(256);
    {
        std::vector<std::vector<std::uint64_t>> freq(256, std::vector<std::uint64_t>(256));
        int last = 0;
        for (std::uint8_t c : stage) {
            ++freq[static_cast<std::size_t>(last)][c];
            last = c;
        }
        for (int j = 0; j < 256; ++j) {
            std::vector<int> order;
            for (int c = 0; c < 256; ++c)
                if (freq[static_cast<std::size_t>(j)][static_cast<std::size_t>(c)] > 0)
                    order.push_back(c);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return freq[static_cast<std::size_t>(j)][static_cast<std::size_t>(a)] >
                       freq[static_cast<std::size_t>(j)][static_cast<std::size_t>(b)];
            });
            for (int k = 0; k < static_cast<int>(order.size()) && k < followers && k < 32; ++k)
                sets[static_cast<std::size_t>(j)].push_back(static_cast<std::uint8_t>(order[static_cast<std::size_t>(k)]));
        }
    }
    BitWriter w;
    for (int j = 255; j >= 0; --j) {
        const auto &set = sets[static_cast<std::size_t>(j)];
        w.Put(static_cast<std::uint32_t>(set.size()), 6);
        for (std::uint8_t c : set)
            w.Byte(c);
    }
    int last = 0;
    for (std::uint8_t c : stage) {
        const auto &set = sets[static_cast<std::size_t>(last)];
        if (set.empty()) {
            w.Byte(c);
        } else {
            const auto it = std::find(set.begin(), set.end(), c);
            if (it == set.end()) {
                w.Put(1, 1);
                w.Byte(c);
            } else {
                int bits = 1;
                while ((1u << bits) < set.size())
                    ++bits;
                w.Put(0, 1);
                w.Put(static_cast<std::uint32_t>(it - set.begin()), bits);
            }
        }
        last = c;
    }
    return w.Finish();
}

std::string ZipAround(const std::string &member, std::uint16_t method, std::uint16_t flags, std::uint32_t crc,
                      std::uint32_t size)
{
    auto u16 = [](std::string &s, std::uint32_t v) {
        s.push_back(static_cast<char>(v & 0xFF));
        s.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](std::string &s, std::uint32_t v) {
        u16(s, v & 0xFFFF);
        u16(s, v >> 16);
    };
    const std::string name = "member.bin";
    const std::uint32_t dosTime = (46u << 25) | (6u << 21) | (1u << 16) | (12u << 11);
    std::string zip;
    u32(zip, 0x04034B50);
    u16(zip, 10);
    u16(zip, flags);
    u16(zip, method);
    u32(zip, dosTime);
    u32(zip, crc);
    u32(zip, static_cast<std::uint32_t>(member.size()));
    u32(zip, size);
    u16(zip, static_cast<std::uint32_t>(name.size()));
    u16(zip, 0);
    zip += name + member;
    const auto central = static_cast<std::uint32_t>(zip.size());
    u32(zip, 0x02014B50);
    u16(zip, 10);
    u16(zip, 10);
    u16(zip, flags);
    u16(zip, method);
    u32(zip, dosTime);
    u32(zip, crc);
    u32(zip, static_cast<std::uint32_t>(member.size()));
    u32(zip, size);
    u16(zip, static_cast<std::uint32_t>(name.size()));
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, 0);
    u32(zip, 0x20);
    u32(zip, 0);
    zip += name;
    const auto centralSize = static_cast<std::uint32_t>(zip.size()) - central;
    u32(zip, 0x06054B50);
    u16(zip, 0);
    u16(zip, 0);
    u16(zip, 1);
    u16(zip, 1);
    u32(zip, centralSize);
    u32(zip, central);
    u16(zip, 0);
    return zip;
}

} // namespace legacy
