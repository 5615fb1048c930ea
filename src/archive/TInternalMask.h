#pragma once

#include <QString>
#include <bitset>
#include <string>
#include <vector>

namespace archive {

// A wildcard mask compiled once and matched without regard to case: "*" any run, "?" any one
// character, everything else (also "[") literal. A mask ending in "." also matches a name
// that has no dot. The matcher keeps at most 30 retry points; a mask that needs more does
// not match.
class TInternalMask {
public:
    enum Kind { Literal, AnyChar, CharSet, End };
    struct Element {
        bool StarBefore = false;
        Kind Type = End;
        QChar Char;
        std::bitset<256> Set; // character sets: not made by the compiler, kept for the layout
        bool Negated = false;
    };
    static constexpr int MaxRetryPoints = 30;

    TInternalMask() = default;
    explicit TInternalMask(const std::string &mask) { Compile(mask); }

    void Compile(const std::string &mask); // UTF-8
    bool Matches(const std::string &name) const; // UTF-8
    bool MatchesText(const QString &name) const;
    bool EndsWithDot() const { return endsWithDot_; }
    const std::vector<Element> &Elements() const { return elements_; }

private:
    bool ElementMatches(const Element &e, QChar c) const;
    bool MatchFrom(const QString &name) const;

    std::vector<Element> elements_;
    bool endsWithDot_ = false;
};

} // namespace archive
