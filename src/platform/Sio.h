#pragma once

#include <string>

// The serial-port library the link layer drives: COM ports by number, each call returning 0
// or a positive count on success and a negative code on failure. On Linux COM n is the device
// SerialDevices::DeviceOfCom gives (the one stored for it in the settings, /dev/ttyS<n-1>
// by default), looked up at every open. A port is held exclusively while it is open, as
// COM ports are on Windows, so no other program (nor a second opener in this one) can
// share it. All calls come from one thread.

namespace platform {

// Failure codes. sio_ErrorText(port) tells the cause of the port's last failure in words.
enum SioCode : int {
    SioOk = 0,
    SioBadPort = -1,      // port number outside 1..255, or the port is not open
    SioNoDevice = -2,     // no such device, or no serial hardware behind it, or it went away
    SioNoPermission = -3, // the user may not open the device
    SioBusy = -4,         // another program, or this one, holds the port
    SioBadParameter = -5, // unknown rate code, line mode, flow mode or flush function
    SioSystemError = -6,  // any other failure of the system
    SioNotSerial = -7,    // the path is there but no serial port: a file, a FIFO, /dev/null
    SioWriteTimeout = -12 // the write time-out passed before every byte was out
};

// Line mode bits of sio_ioctl, OR-ed: data bits, stop bits, parity.
enum SioMode : int {
    SioBits5 = 0x00,
    SioBits6 = 0x01,
    SioBits7 = 0x02,
    SioBits8 = 0x03,
    SioStop1 = 0x00,
    SioStop2 = 0x04,
    SioParityNone = 0x00,
    SioParityOdd = 0x08,
    SioParityEven = 0x18,
    SioParityMark = 0x28,
    SioParitySpace = 0x38
};

// Flow-control bits of sio_flowctrl: any of the first two turns on RTS/CTS handshake,
// the other two XON/XOFF on output and input.
enum SioFlow : int { SioFlowCts = 0x01, SioFlowRts = 0x02, SioFlowXonOut = 0x04, SioFlowXonIn = 0x08 };

// Rate codes 0..19 of sio_ioctl stand for 50 ... 921600 baud.
int sio_BaudCode(int baudRate); // -1 for a rate without a code
int sio_BaudOfCode(int code);   // -1 for an unknown code

// The terminal control flags (size, stop bits, parity of c_cflag) a line mode stands for;
// false for a mode with unknown bits.
bool sio_ModeFlags(int mode, unsigned int &flags);

// The device that COM port n stands for (SerialDevices::DeviceOfCom).
std::string sio_DevicePath(int port);

int sio_open(int port);
int sio_close(int port);
// Rate code and line mode; the port works raw (no echo, no translation of bytes).
int sio_ioctl(int port, int baudCode, int mode);
int sio_flowctrl(int port, int mode);
// The RTS line (state 0 or 1). Devices without modem lines (pseudo-terminals) accept it.
int sio_RTS(int port, int state);
// DTR (bit 0) and RTS (bit 1) together; as sio_RTS for devices without modem lines.
int sio_lctrl(int port, int mode);
// Discards what is waiting: 0 received bytes, 1 bytes not yet sent, 2 both.
int sio_flush(int port, int func);
// A write gives up after totalMs (0: it takes only what fits at once).
int sio_SetWriteTimeouts(int port, int totalMs);
// A read returns after totalMs with what came; with intervalMs > 0 also after a gap that
// long following a byte. totalMs 0 takes only what is already waiting.
int sio_SetReadTimeouts(int port, int totalMs, int intervalMs);
// Every byte or SioWriteTimeout; returns the length on success.
int sio_write(int port, const char *buffer, int length);
// Up to length bytes: returns when all came or the time-out passed (0 when nothing came).
// Bytes that came beyond length wait in the port for the next read; sio_flush of the
// received bytes drops them too.
int sio_read(int port, char *buffer, int length);
// Bytes received and not read yet: those the port keeps and those in the device's queue.
int sio_iqueue(int port);
// The open port's file descriptor, for a window that waits for it to become readable; -1
// when the port is not open.
int sio_handle(int port);

// What the last sio_ioctl on this port could not set, e.g. "/dev/pts/3: the device keeps the
// frame 8N1 instead of 8O1": the line works at the right speed and character size. Told once a
// run for each device, so empty after the first time and when the device took everything.
std::string sio_Notice(int port);

// The cause of the last failure on this port, e.g. "/dev/ttyS0: permission denied; the
// user is not in the dialout group". Empty when the last call succeeded.
std::string sio_ErrorText(int port);

} // namespace platform
