#!/usr/bin/env python3
"""Simulated ZEFA/MERIDAN cash register on a loopback TCP port or a pseudo-terminal.

A test peer for VIT-Manager: see README.md next to this file.
"""

from __future__ import annotations

import argparse
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from regsimlib import register  # noqa: E402
from regsimlib.capture import Capture  # noqa: E402
from regsimlib.datafolder import DataError  # noqa: E402
from regsimlib.faults import FaultError  # noqa: E402
from regsimlib.models import ModelError, ModelTable  # noqa: E402
from regsimlib.reports import load_report_rows, write_reports  # noqa: E402
from regsimlib.simulator import DEFAULT_MODEL, MODES, Simulator  # noqa: E402
from regsimlib.transport import Pacing, PtyServer, TcpServer  # noqa: E402


def parse_args(argv):
    p = argparse.ArgumentParser(prog="regsim.py", description=__doc__.strip().splitlines()[0])
    p.add_argument("--data", metavar="DIR", help="folder of register files (NN.hex, journal.hex, ...)")
    link = p.add_mutually_exclusive_group()
    link.add_argument("--tcp", metavar="PORT", type=int,
                      help="listen on this loopback port (0 picks a free one)")
    link.add_argument("--pty", metavar="LINKPATH",
                      help="create a pseudo-terminal and link its device to LINKPATH")
    p.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    p.add_argument("--ff-doubling", choices=("auto", "on", "off"), default="auto",
                   help="double FFh on TCP: auto = on ports 14000-14009 (default)")
    p.add_argument("--ff-copy-delay", metavar="MS", type=float, default=0,
                   help="send the copy of each doubled FFh MS ms after the FFh (TCP)")
    p.add_argument("--piece-bytes", metavar="N", type=int, default=0,
                   help="send every frame in pieces of at most N bytes")
    p.add_argument("--piece-delay", metavar="MS", type=float, default=0,
                   help="pause between those pieces (0)")
    p.add_argument("--idle-drop-ms", metavar="MS", type=float, default=300,
                   help="silence after which the register forgets a broken exchange (300)")
    p.add_argument("--model", default=DEFAULT_MODEL, help=f"model name (default {DEFAULT_MODEL!r})")
    p.add_argument("--models", metavar="FILE", help="model definitions JSON (default: the fallback)")
    p.add_argument("--list-models", action="store_true", help="print the model names and exit")
    p.add_argument("--brand", choices=("own", "meridan"), help="default: from the model")
    p.add_argument("--fiscal", action="store_true", help="a fiscal register")
    p.add_argument("--model-code", type=int, help="model code answered to enquiries")
    p.add_argument("--firmware", type=int, help="firmware version byte answered to enquiries")
    p.add_argument("--irc", type=int, default=0, help="network id in an IRC net (0 = none)")
    p.add_argument("--key-position", default="OFF", help="OFF, R, X, Z, P, S, XT, REG or a byte")
    p.add_argument("--mode", choices=MODES, default="register",
                   help="register (default), service (firmware upload) or raw (file receive)")
    p.add_argument("--modem", action="store_true", help="put a Hayes modem in front")
    p.add_argument("--modem-guard-ms", type=int, default=1000, help="escape guard time (1000)")
    p.add_argument("--modem-connect", default="CONNECT 9600", help="answer to a dial")
    p.add_argument("--modem-silent-escape", action="store_true",
                   help="no OK after the escape sequence (a standard modem sends one)")
    p.add_argument("--fw-language", metavar="XX", help="refuse firmware of another language code")
    p.add_argument("--dump-size", type=int, default=3000,
                   help="bytes of a memory dump when the folder has no memory.bin (3000)")
    p.add_argument("--apply-resets", action="store_true", help="resets empty the files they name")
    p.add_argument("--faults", metavar="FILE", help="fault script JSON")
    p.add_argument("--reports", metavar="FILE",
                   help="report rows JSON: writes the report files 70-83 into --data at start")
    p.add_argument("--capture", metavar="FILE", help="write every frame as JSON lines")
    p.add_argument("--exit-on-stdin-eof", action="store_true",
                   help="stop when stdin closes (tests start it with a stdin pipe)")
    args = p.parse_args(argv)
    if not args.list_models:
        if not args.data:
            p.error("--data is required")
        if args.tcp is None and args.pty is None:
            p.error("one of --tcp or --pty is required")
    return args


def main(argv=None) -> int:
    args = parse_args(sys.argv[1:] if argv is None else argv)

    def warn(text):
        print(f"regsim: {text}", file=sys.stderr, flush=True)

    try:
        models = ModelTable.load(args.models)
        if args.list_models:
            for name in sorted(models.models):
                print(name)
            return 0
        register.IDLE_DROP_SECONDS = args.idle_drop_ms / 1000
        if args.reports:
            if not os.path.isdir(args.data):
                raise DataError(f"data folder {args.data} does not exist")
            write_reports(args.data, load_report_rows(args.reports))
        sim = Simulator(args.data, model=args.model, models=models, brand=args.brand,
                        fiscal=args.fiscal, model_code=args.model_code, firmware=args.firmware,
                        irc=args.irc, key_position=args.key_position, mode=args.mode,
                        modem=args.modem, faults=args.faults,
                        capture=Capture(args.capture, keep=False),
                        dump_size=args.dump_size, fw_language=args.fw_language,
                        apply_resets=args.apply_resets, modem_guard_ms=args.modem_guard_ms,
                        modem_connect=args.modem_connect,
                        modem_escape_ok=not args.modem_silent_escape, warn=warn)
        pacing = Pacing(args.ff_copy_delay / 1000, args.piece_bytes, args.piece_delay / 1000)
        if args.tcp is not None:
            server = TcpServer(sim, args.host, args.tcp, args.ff_doubling, pacing)
        else:
            server = PtyServer(sim, args.pty, pacing)
    except (ModelError, FaultError, DataError, ValueError, OSError) as e:
        warn(str(e))
        return 2

    def stop(signum, frame):
        server.shutdown()

    if args.exit_on_stdin_eof:
        server.stop_on_eof(sys.stdin.fileno())
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(server.ready_line(), flush=True)
    try:
        server.serve_forever()
    finally:
        sim.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
