"""Simulated ZEFA/MERIDAN cash register used as a test peer of VIT-Manager.

The simulator is a stack of byte state machines (register, Hayes modem in
front of it, firmware service link, raw receiver). Each takes received bytes
and the current time and gives back the bytes to send; a thin transport
(TCP listener or pseudo-terminal) does the real I/O. Nothing here sleeps or
reads a clock on its own, so tests drive every state and time-out
deterministically.
"""

from .frames import (EOF_FRAME, xor_check, negsum_check, with_checks,
                     checks_ok, file_byte, decode_file_byte, FFDoubling)
from .models import ModelTable, ModelError
from .personality import Personality
from .faults import FaultScript, FaultError
from .capture import Capture
from .datafolder import DataFolder, DataError
from .register import RegisterMachine
from .modem import HayesModem
from .service import FirmwareService, RawReceiver
from .simulator import Simulator

__all__ = [
    "EOF_FRAME", "xor_check", "negsum_check", "with_checks", "checks_ok",
    "file_byte", "decode_file_byte", "FFDoubling", "ModelTable", "ModelError",
    "Personality", "FaultScript", "FaultError", "Capture", "DataFolder",
    "DataError", "RegisterMachine", "HayesModem", "FirmwareService",
    "RawReceiver", "Simulator",
]
