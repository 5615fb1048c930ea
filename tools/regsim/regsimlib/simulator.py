"""The whole simulated register, built from its options; the transports and the tests drive it."""

from __future__ import annotations

import time

from .capture import Capture
from .datafolder import DataFolder
from .faults import FaultScript
from .models import ModelTable
from .modem import HayesModem
from .personality import Personality
from .register import RegisterMachine
from .service import FirmwareService, RawReceiver

MODES = ("register", "service", "raw")
DEFAULT_MODEL = "ECR 512T/512TF"


class Simulator:
    """One register (or its service link, or a raw receiver), optionally behind a modem.

    feed(data, now) and tick(now) return the bytes to send; `now` defaults to
    the clock given at construction, so tests pass their own times and never
    sleep.
    """

    def __init__(self, data_dir: str, model: str = DEFAULT_MODEL, models=None,
                 brand: str | None = None, fiscal: bool = False, model_code: int | None = None,
                 firmware: int | None = None, irc: int = 0, key_position: str = "OFF",
                 mode: str = "register", modem: bool = False, faults=None, capture=None,
                 dump_size: int = 3000, fw_language: str | None = None,
                 apply_resets: bool = False, modem_guard_ms: int = 1000,
                 modem_connect: str = "CONNECT 9600", modem_escape_ok: bool = True,
                 clock=time.monotonic, warn=None):
        if mode not in MODES:
            raise ValueError(f"mode {mode!r} is not one of {', '.join(MODES)}")
        self.clock = clock
        if not isinstance(models, ModelTable):
            models = ModelTable.load(models)
        self.models = models
        self.model = models.get(model)
        if isinstance(faults, FaultScript):
            self.faults = faults
        elif isinstance(faults, (list, dict)):
            self.faults = FaultScript.from_json(faults)
        else:
            self.faults = FaultScript.load(faults)
        if isinstance(capture, Capture):
            self.capture = capture
        else:
            self.capture = Capture(capture, keep=capture is None)
        self.data = DataFolder(data_dir)
        self.personality = Personality.build(self.model, brand=brand, fiscal=fiscal,
                                             model_code=model_code, firmware=firmware, irc=irc,
                                             key_position=key_position)
        self.mode = mode
        if mode == "register":
            self.core = RegisterMachine(self.personality, self.data, self.faults, self.capture,
                                        dump_size=dump_size, apply_resets=apply_resets, warn=warn)
        elif mode == "service":
            self.core = FirmwareService(self.data, self.faults, self.capture, language=fw_language)
        else:
            self.core = RawReceiver(self.data, self.capture)
        self.top = (HayesModem(self.core, self.capture, self.faults, guard_ms=modem_guard_ms,
                               connect_text=modem_connect, escape_ok=modem_escape_ok)
                    if modem else self.core)
        p = self.personality
        self.capture.event(self.clock(), "start", mode=mode, model=self.model.name,
                           model_code=p.model_code, firmware=p.firmware,
                           brand="meridan" if p.meridan else "own", fiscal=p.fiscal, irc=p.irc,
                           key_bits=p.key_bits, modem=modem)

    def _now(self, now):
        return self.clock() if now is None else now

    def feed(self, data: bytes, now: float | None = None) -> bytes:
        return self.top.feed(bytes(data), self._now(now))

    def tick(self, now: float | None = None) -> bytes:
        return self.top.tick(self._now(now))

    def deadline(self) -> float | None:
        return self.top.deadline()

    def link_reset(self, now: float | None = None, reason: str = "link") -> None:
        now = self._now(now)
        self.capture.event(now, reason)
        self.top.link_reset(now)

    def close(self, now: float | None = None) -> None:
        now = self._now(now)
        self.top.close(now)
        self.capture.event(now, "stop")
        self.capture.close()
