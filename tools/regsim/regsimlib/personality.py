"""Who the simulated register is: brand, fiscal flag, model, firmware, IRC, key."""

from __future__ import annotations

from dataclasses import dataclass

from .models import ModelDef

# Status bytes b1 of a 4-byte answer.
ACK = 0x06
REPEAT = 0x15
IRC_BUSY = 0x0B
IRC_NOT_STARTED = 0x0C
IRC_NO_ANSWER = 0x0D
IRC_NO_ANSWER_2 = 0x0E
MEMORY_FULL = 0x16
SERVICE_ERROR = 0x17
NOT_READY_BIT = 0x01

STATUS_NAMES = {
    "ack": ACK,
    "repeat": REPEAT,
    "busy_irc": IRC_BUSY,
    "irc_not_started": IRC_NOT_STARTED,
    "irc_no_answer": IRC_NO_ANSWER,
    "sort_not_allowed": IRC_NO_ANSWER_2,
    "memory_full": MEMORY_FULL,
    "service_error": SERVICE_ERROR,
}

# Key position bits that the register puts into b1 of its answers to read and
# send requests. The ECR 21T has its own table.
KEY_BITS_21T = {"Z": 0x02, "X": 0x04, "REG": 0x08, "OFF": 0x10, "P": 0x20, "S": 0x40}
KEY_BITS = {"S": 0x80, "P": 0x40, "OFF": 0x20, "R": 0x10, "XT": 0x08, "Z": 0x04}


def key_bits(model_name: str, position: str) -> int:
    """The b1 bits of a key position name, or a number given as text (\"0x20\")."""
    table = KEY_BITS_21T if model_name == "ECR 21T" else KEY_BITS
    name = position.strip().upper()
    if name in table:
        return table[name]
    try:
        value = int(position, 0)
    except ValueError:
        raise ValueError(f"key position {position!r} is not one of {', '.join(table)}"
                         " nor a number") from None
    if not 0 <= value <= 255:
        raise ValueError(f"key position {value} outside 0..255")
    return value


@dataclass
class Personality:
    """The register's answers to enquiries and probes, and its command bytes."""
    model: ModelDef
    meridan: bool = False
    fiscal: bool = False
    model_code: int = 0
    firmware: int = 20
    irc: int = 0
    key_bits: int = 0x20

    @classmethod
    def build(cls, model: ModelDef, brand: str | None = None, fiscal: bool = False,
              model_code: int | None = None, firmware: int | None = None, irc: int = 0,
              key_position: str = "OFF") -> "Personality":
        if brand is None:
            meridan = model.meridan
        elif brand in ("own", "zefa"):
            meridan = False
        elif brand == "meridan":
            meridan = True
        else:
            raise ValueError(f"brand {brand!r} is neither 'own' nor 'meridan'")
        if not 0 <= irc <= 255:
            raise ValueError(f"IRC {irc} outside 0..255")
        code = model.code_for(fiscal) if model_code is None else model_code
        if firmware is None:
            # Own-brand firmware versions 50..80 mark a fiscal register.
            firmware = 10 if meridan else (60 if fiscal else 20)
        return cls(model=model, meridan=meridan, fiscal=fiscal, model_code=code & 0xFF,
                   firmware=firmware & 0xFF, irc=irc,
                   key_bits=key_bits(model.name, key_position))

    @property
    def enq_code(self) -> int:
        return 0xE8 if self.meridan else 0xE9

    @property
    def drq_code(self) -> int:
        if self.meridan:
            return 0xD8
        return 0xD7 if self.fiscal else 0xD9

    @property
    def dtx_code(self) -> int:
        if self.meridan:
            return 0xD2
        return 0xD3 if self.fiscal else 0xD0
