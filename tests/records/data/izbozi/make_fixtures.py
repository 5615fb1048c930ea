"""Writes the small hostile goods tables (IZBOZI.DBF as the accounting package exports it) of
the goods-list tests. Run from this folder: python3 make_fixtures.py"""
import struct

FIELDS = [("BARKOD", "C", 13, 0), ("NAZEV", "C", 20, 0), ("PCS0", "N", 12, 2), ("JEDNOTEK", "N", 20, 3)]


def table(rows, fields=FIELDS, count=None, record_length=None, header_length=None, cut=0):
    head_len = 32 + 32 * len(fields) + 1
    rec_len = 1 + sum(f[2] for f in fields)
    out = struct.pack("<BBBBIHH20x", 3, 126, 1, 1, len(rows) if count is None else count,
                      head_len if header_length is None else header_length,
                      rec_len if record_length is None else record_length)
    out = out[:29] + b"\xc8" + out[30:]
    for name, kind, width, decimals in fields:
        out += name.encode().ljust(11, b"\0") + kind.encode() + b"\0" * 4 + bytes([width, decimals]) + b"\0" * 14
    out += b"\r"
    for row in rows:
        out += b" "
        for (name, kind, width, decimals), value in zip(fields, row):
            text = value if isinstance(value, str) else "%.*f" % (decimals, value)
            out += (text.ljust(width) if kind == "C" else text.rjust(width)).encode("cp1250")
    out += b"\x1a"
    return out[:len(out) - cut] if cut else out


GOOD = [("8590001", "Rohlík", 3.5, 120), ("42", "Voda", 12.0, 2.5), ("777", "Sůl", 9.9, 1)]
files = {
    # The header claims 2^31 - 1 records in a file of 332 bytes.
    "claims-2g-records.dbf": table(GOOD[:1], count=2**31 - 1),
    "claims-1m-records.dbf": table(GOOD[:1], count=1000000),
    # Three records claimed, the third cut in its middle.
    "cut-short.dbf": table(GOOD, cut=40),
    # The header's record length is not what its fields make.
    "wrong-record-length.dbf": table(GOOD, record_length=1 + 13 + 20 + 12 + 20 + 4),
    "header-length-beyond-file.dbf": table(GOOD, header_length=4000),
    # No column with a sale code: every goods record would be skipped as one without a code.
    "no-code-column.dbf": table([("Rohlík", 3.5, 120)], fields=FIELDS[1:]),
    # A price the register cannot hold (21,474,837.00 wraps to -2147483596 in 32 bits), a
    # quantity beyond any register column, and good goods around them.
    "price-and-quantity-too-big.dbf": table([("8590001", "Rohlík", 3.5, 120), ("11", "Zlato", 21474837.0, 1),
                                             ("12", "Písek", 1.0, "99999999999999999"), ("42", "Voda", 12.0, 2.5)]),
}
for name, data in files.items():
    with open(name, "wb") as f:
        f.write(data)
