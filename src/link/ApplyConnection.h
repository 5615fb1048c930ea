#pragma once

class TNastaveni;
class TPripojeni;

// Makes connection the active link of settings: TCP/IP address and port, or the serial port
// (of the modem when the connection dials) with its line settings and time-out.
void ApplyConnection(TNastaveni &settings, const TPripojeni &connection);
