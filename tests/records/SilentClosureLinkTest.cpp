#include "records/closures/SilentClosureLink.h"

#include "link/ModemSession.h"
#include "link/TModemLink.h"
#include "link/TNastaveni.h"
#include "model/files/TSoubory.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

// The closure asks its link about the modem of the session it was given, never another's.
TEST(SilentClosureLink, ReportsTheStateOfItsOwnSession)
{
    LanguageScope language(27000);
    const struct {
        int state;
        bool connected;
    } cases[] = {
        {ModemTerminated, false}, {ModemConnecting, false}, {ModemConnected, true},
        {ModemLineBusy, false},   {ModemError, false},      {ModemTerminating, false},
    };
    TNastaveni settings;
    TSoubory set;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.state);
        ModemSession session;
        session.State = c.state;
        SilentClosureLink link(settings, set, session);
        EXPECT_EQ(link.ModemConnected(), c.connected);
        EXPECT_EQ(link.ModemStateNumber(), c.state);
        EXPECT_EQ(link.ModemStatusText(), TModemLink::StateView(c.state).Text);
        // Without the modem link nothing is dialled or hung up; the session stays as it is.
        link.DialModem();
        link.HangUpModem();
        EXPECT_EQ(session.State, c.state);
    }
}

} // namespace
