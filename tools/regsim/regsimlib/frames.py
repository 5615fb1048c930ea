"""Check bytes, frame helpers and the FFh doubling of the register's TCP ports."""

from __future__ import annotations


def xor_check(data: bytes) -> int:
    """XOR of all bytes (0 for no bytes)."""
    value = 0
    for b in data:
        value ^= b
    return value


def negsum_check(data: bytes) -> int:
    """Two's complement of the byte sum modulo 256."""
    return (-sum(data)) & 0xFF


def with_checks(data: bytes) -> bytes:
    """The bytes followed by their XOR and negated-sum check bytes."""
    data = bytes(data)
    return data + bytes((xor_check(data), negsum_check(data)))


def checks_ok(frame: bytes) -> bool:
    """True when the last two bytes are the check bytes of those before them."""
    if len(frame) < 2:
        return False
    body = frame[:-2]
    return frame[-2] == xor_check(body) and frame[-1] == negsum_check(body)


def spoil_checks(frame: bytes) -> bytes:
    """The frame with a wrong negated-sum byte (the XOR byte is left as is)."""
    if not frame:
        return frame
    return frame[:-1] + bytes(((frame[-1] + 1) & 0xFF,))


# End of a file's records in both directions: FF FF and its two check bytes.
EOF_FRAME = with_checks(b"\xff\xff")
assert EOF_FRAME == b"\xff\xff\x00\x02"


def answer(b0: int, b1: int) -> bytes:
    """A 4-byte answer [b0, b1, XOR, negated sum]."""
    return with_checks(bytes((b0 & 0xFF, b1 & 0xFF)))


def file_byte(number: int) -> int:
    """File number as the request's file byte: decimal digits read as nibbles (85 -> 85h)."""
    if not 0 <= number <= 99:
        raise ValueError(f"file number {number} outside 0..99")
    return (number // 10) * 16 + number % 10


def decode_file_byte(value: int) -> int | None:
    """The file number of a digit-coded file byte, None when a nibble is above 9."""
    high, low = value >> 4, value & 0x0F
    if high > 9 or low > 9:
        return None
    return high * 10 + low


def bcd_digits(data: bytes) -> str:
    """Bytes as upper-case hex pairs (packed BCD read as its digits)."""
    return data.hex().upper()


def hex_spaced(data: bytes) -> str:
    return " ".join(f"{b:02X}" for b in data)


class FFDoubling:
    """FFh doubling of the register's TCP ports 14000..14009.

    Every FFh sent is written twice; on receipt the byte that follows an FFh
    is its doubled copy and is dropped, whatever it is, also when the pair is
    split between two reads.
    """

    def __init__(self, enabled: bool):
        self.enabled = enabled
        self._drop_next = False

    @staticmethod
    def ports_doubled(port: int) -> bool:
        return 14000 <= port <= 14009

    def encode(self, data: bytes) -> bytes:
        if not self.enabled:
            return bytes(data)
        return bytes(data).replace(b"\xff", b"\xff\xff")

    def decode(self, data: bytes) -> bytes:
        if not self.enabled:
            return bytes(data)
        out = bytearray()
        for b in data:
            if self._drop_next:
                self._drop_next = False
                continue
            out.append(b)
            if b == 0xFF:
                self._drop_next = True
        return bytes(out)

    def reset(self) -> None:
        self._drop_next = False
