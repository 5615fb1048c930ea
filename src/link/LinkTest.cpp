#include "link/LinkTest.h"

#include "link/LinkDialogRules.h"
#include "link/TNastaveni.h"
#include "link/TPort.h"
#include "model/text/LangStrings.h"

#include <exception>

using namespace LinkDialogRules;

LinkTest::Outcome LinkTest::Exchange(const Writer &write, const Reader &read, bool ownBrand, int irc,
                                     const StateShower &showState)
{
    Outcome outcome;
    auto fail = [&outcome](int id) {
        outcome.Error = LoadLangString(id);
        return outcome;
    };
    showState(1);
    const int written = write(ProbeFrame(ownBrand, irc));
    if (written == 1)
        return fail(265);
    if (written != 0)
        return fail(266);
    showState(2);
    std::string answer;
    read(answer, 4);
    if (answer.empty())
        return fail(266);
    if (answer.size() < 4)
        return fail(265);
    showState(3);
    const ProbeAnswer decoded = DecodeProbeAnswer(ownBrand, irc, answer);
    if (decoded.kind != ProbeAnswer::Recognised)
        return fail(TestErrorId(decoded));
    outcome.Ok = true;
    outcome.Register = TestAnswerText(decoded);
    return outcome;
}

LinkTest::Outcome LinkTest::Exchange(TPort &port, bool ownBrand, int irc, const StateShower &showState)
{
    try {
        return Exchange([&port](const std::string &bytes) { return port.Write(bytes); },
                        [&port](std::string &answer, int count) {
                            return port.Read(answer, count, -1, port.Kind() == PortKindModem);
                        }, ownBrand,
                        irc, showState);
    } catch (const std::exception &e) {
        Outcome outcome;
        outcome.Error = LoadLangString(265) + " (" + e.what() + ")";
        return outcome;
    }
}

void LinkTest::Reset()
{
    m_tests = m_successes = m_failures = 0;
    m_lastError.clear();
}

int LinkTest::Count(const Outcome &outcome)
{
    ++m_tests;
    if (outcome.Ok) {
        ++m_successes;
        return 0;
    }
    ++m_failures;
    m_lastError = LoadLangString(267) + "\r" + outcome.Error;
    return 4;
}
