#include "link/ModemSession.h"

#include "link/TNastaveni.h"
#include "link/TPort.h"

ModemSession::ModemSession() = default;

ModemSession::~ModemSession() = default;

bool ModemSession::DataLinkUp() const
{
    return State == ModemConnected && Port && Port->IsOpen();
}
