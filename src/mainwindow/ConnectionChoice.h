#pragma once

// Whether the user may switch the current connection now: not while a modem connection is up
// (UI 721) nor while an online window polls over the current one (UI 720).
struct ConnectionChoice {
    static constexpr int ModemConnectedId = 721;
    static constexpr int OnlineWindowOpenId = 720;

    // 0 when the switch may go ahead, else the UI string of the refusal.
    static int Refusal(bool modemConnected, bool onlineWindowOpen)
    {
        if (modemConnected)
            return ModemConnectedId;
        if (onlineWindowOpen)
            return OnlineWindowOpenId;
        return 0;
    }
};
