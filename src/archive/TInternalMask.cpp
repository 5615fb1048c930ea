#include "archive/TInternalMask.h"

namespace archive {

void TInternalMask::Compile(const std::string &mask)
{
    elements_.clear();
    const QString m = QString::fromUtf8(mask.data(), static_cast<qsizetype>(mask.size()));
    endsWithDot_ = m.endsWith(QLatin1Char('.'));
    bool star = false;
    for (QChar c : m) {
        if (c == QLatin1Char('*')) {
            star = true;
            continue;
        }
        if (c == QLatin1Char('?') && star)
            continue; // "*?" is the same as "*" here
        Element e;
        e.StarBefore = star;
        e.Type = c == QLatin1Char('?') ? AnyChar : Literal;
        e.Char = c.toUpper();
        elements_.push_back(e);
        star = false;
    }
    Element end;
    end.StarBefore = star;
    end.Type = End;
    elements_.push_back(end);
}

bool TInternalMask::ElementMatches(const Element &e, QChar c) const
{
    switch (e.Type) {
    case Literal:
        return c.toUpper() == e.Char;
    case AnyChar:
        return true;
    case CharSet: {
        const char16_t u = c.toUpper().unicode();
        const bool in = u < 256 && e.Set.test(u);
        return in != e.Negated;
    }
    case End:
        return false;
    }
    return false;
}

bool TInternalMask::MatchFrom(const QString &name) const
{
    struct Retry {
        std::size_t Element;
        qsizetype Position; // where the search for the element resumes
    };
    Retry stack[MaxRetryPoints];
    int depth = 0;
    std::size_t ei = 0;
    qsizetype pos = 0;
    const qsizetype n = name.size();
    for (;;) {
        const Element &e = elements_[ei];
        bool ok;
        if (e.Type == End) {
            ok = e.StarBefore || pos == n;
            if (ok)
                return true;
        } else if (e.StarBefore) {
            qsizetype p = pos;
            while (p < n && !ElementMatches(e, name[p]))
                ++p;
            ok = p < n;
            if (ok) {
                if (depth == MaxRetryPoints)
                    return false; // more retry points than the matcher keeps
                stack[depth++] = {ei, p + 1};
                pos = p + 1;
                ++ei;
                continue;
            }
        } else {
            ok = pos < n && ElementMatches(e, name[pos]);
            if (ok) {
                ++pos;
                ++ei;
                continue;
            }
        }
        // Mismatch: resume from the last retry point.
        if (depth == 0)
            return false;
        const Retry r = stack[--depth];
        const Element &re = elements_[r.Element];
        qsizetype p = r.Position;
        while (p < n && !ElementMatches(re, name[p]))
            ++p;
        if (p >= n)
            return false; // the last star cannot move on: an earlier one cannot help either
        stack[depth++] = {r.Element, p + 1};
        pos = p + 1;
        ei = r.Element + 1;
    }
}

bool TInternalMask::MatchesText(const QString &name) const
{
    if (elements_.empty())
        return false;
    if (endsWithDot_ && !name.contains(QLatin1Char('.')) && MatchFrom(name + QLatin1Char('.')))
        return true;
    return MatchFrom(name);
}

bool TInternalMask::Matches(const std::string &name) const
{
    return MatchesText(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

} // namespace archive
