"""Real I/O for the simulator: a loopback TCP listener or a pseudo-terminal."""

from __future__ import annotations

import errno
import os
import select
import socket
import time
import tty

from .frames import FFDoubling


class Pacing:
    """How the bytes of one frame leave: at once (the default), or in pieces.

    `ff_copy_delay` (seconds) sends the doubled copy of every FFh that long after
    the FFh itself, in a piece of its own (TCP with FFh doubling only);
    `piece_bytes` cuts every frame into pieces of at most that many bytes,
    `piece_delay` seconds apart.
    """

    def __init__(self, ff_copy_delay: float = 0.0, piece_bytes: int = 0, piece_delay: float = 0.0):
        if ff_copy_delay < 0 or piece_bytes < 0 or piece_delay < 0:
            raise ValueError("pacing values must not be negative")
        self.ff_copy_delay = ff_copy_delay
        self.piece_bytes = piece_bytes
        self.piece_delay = piece_delay

    def pieces(self, data: bytes, doubled: bool) -> list:
        """[(delay after the piece before, wire bytes)] of one frame; FFh doubled when asked."""
        parts = []  # (delay, bytes) before the cut into pieces of piece_bytes
        current = bytearray()
        delay = 0.0
        for b in data:
            current.append(b)
            if b == 0xFF and doubled:
                if self.ff_copy_delay > 0:
                    parts.append((delay, bytes(current)))
                    current = bytearray()
                    delay = self.ff_copy_delay
                current.append(0xFF)
        if current:
            parts.append((delay, bytes(current)))
        if self.piece_bytes <= 0:
            return parts
        out = []
        for delay, part in parts:
            for i in range(0, len(part), self.piece_bytes):
                out.append((delay if i == 0 else self.piece_delay, part[i:i + self.piece_bytes]))
        return out


class _Server:
    """The select loop shared by both transports; shutdown() may be called from another thread."""

    def __init__(self, sim, pacing: Pacing | None = None):
        self.sim = sim
        self.pacing = pacing or Pacing()
        self._wake_r, self._wake_w = os.pipe()
        self._stopping = False
        self.watch_fd: int | None = None
        self._queue: list = []  # [(due, wire bytes)] of paced pieces not sent yet

    def stop_on_eof(self, fd: int) -> None:
        """Stop when `fd` (the stdin pipe of the starting test) reaches end of file."""
        self.watch_fd = fd

    def _extra_fds(self) -> list:
        return [self._wake_r] + ([self.watch_fd] if self.watch_fd is not None else [])

    def _check_watch(self, readable) -> None:
        if self.watch_fd is not None and self.watch_fd in readable:
            try:
                data = os.read(self.watch_fd, 4096)
            except OSError:
                data = b""
            if not data:
                self._stopping = True

    def shutdown(self) -> None:
        self._stopping = True
        try:
            os.write(self._wake_w, b"x")
        except OSError:
            pass

    def _timeout(self) -> float | None:
        d = self.sim.deadline()
        waits = [] if d is None else [d - self.sim.clock()]
        if self._queue:
            waits.append(self._queue[0][0] - time.monotonic())
        if not waits:
            return None
        return max(0.0, min(waits))

    def _write(self, wire: bytes) -> None:
        raise NotImplementedError

    def _send(self, out: bytes, doubled: bool = False) -> None:
        """Sends the simulator's output, paced; pieces due later wait in the queue."""
        if not out:
            return
        due = max([time.monotonic()] + [q[0] for q in self._queue])
        for delay, piece in self.pacing.pieces(out, doubled):
            due += delay
            self._queue.append((due, piece))
        self._send_due()

    def _send_due(self) -> None:
        now = time.monotonic()
        while self._queue and self._queue[0][0] <= now:
            _, piece = self._queue.pop(0)
            self._write(piece)

    def _close_pipe(self) -> None:
        for fd in (self._wake_r, self._wake_w):
            try:
                os.close(fd)
            except OSError:
                pass


class TcpServer(_Server):
    """Accepts one connection after another on a loopback port.

    A new connection replaces the one before (the program reconnects after a
    failed file and the old socket may linger). FFh is doubled in both
    directions when asked, or on ports 14000..14009 with doubling "auto".
    """

    def __init__(self, sim, host: str = "127.0.0.1", port: int = 0, ff: str = "auto",
                 pacing: Pacing | None = None):
        super().__init__(sim, pacing)
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind((host, port))
        self.listener.listen(4)
        self.host, self.port = self.listener.getsockname()[:2]
        if ff == "auto":
            doubled = FFDoubling.ports_doubled(self.port)
        elif ff in ("on", "off"):
            doubled = ff == "on"
        else:
            raise ValueError(f"FFh doubling {ff!r} is not auto, on or off")
        self.codec = FFDoubling(doubled)
        self.conn: socket.socket | None = None

    def ready_line(self) -> str:
        return f"READY tcp host={self.host} port={self.port}"

    def _drop_conn(self, reason: str) -> None:
        if self.conn is not None:
            try:
                self.conn.close()
            except OSError:
                pass
            self.conn = None
            self.codec.reset()
            self._queue.clear()
            self.sim.link_reset(reason=reason)

    def _send(self, out: bytes, doubled: bool = False) -> None:
        super()._send(out, self.codec.enabled)

    def _write(self, wire: bytes) -> None:
        if self.conn is not None:
            try:
                self.conn.sendall(wire)
            except OSError:
                self._drop_conn("disconnect")

    def serve_forever(self) -> None:
        try:
            while not self._stopping:
                fds = [self.listener] + self._extra_fds() + ([self.conn] if self.conn else [])
                readable, _, _ = select.select(fds, [], [], self._timeout())
                self._check_watch(readable)
                if self._stopping:
                    break
                # The old connection first: a client that closed and connected again is
                # seen leaving before its new connection replaces anything.
                if self.conn is not None and self.conn in readable:
                    try:
                        data = self.conn.recv(65536)
                    except OSError:
                        data = b""
                    if not data:
                        self._drop_conn("disconnect")
                    else:
                        self._send(self.sim.feed(self.codec.decode(data)))
                if self.listener in readable:
                    conn, peer = self.listener.accept()
                    conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                    self._drop_conn("replaced")
                    self.conn = conn
                    self.codec.reset()
                    self.sim.link_reset(reason="connect")
                self._send(self.sim.tick())
                self._send_due()
        finally:
            self._drop_conn("disconnect")
            self.listener.close()
            self._close_pipe()


class PtyServer(_Server):
    """A pseudo-terminal pair; the slave device is linked to `link_path` for the program.

    The simulator keeps the slave open too, so the master stays readable while
    the program closes and reopens the device.
    """

    def __init__(self, sim, link_path: str, pacing: Pacing | None = None):
        super().__init__(sim, pacing)
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.device = os.ttyname(self.slave)
        self.link_path = link_path
        if os.path.islink(link_path):
            os.unlink(link_path)
        elif os.path.exists(link_path):
            raise FileExistsError(f"{link_path} exists and is not a symbolic link")
        os.symlink(self.device, link_path)

    def ready_line(self) -> str:
        return f"READY pty link={self.link_path} device={self.device}"

    def _write(self, out: bytes) -> None:
        while out:
            try:
                n = os.write(self.master, out)
            except BlockingIOError:
                select.select([], [self.master], [], 1.0)
                continue
            except OSError as e:
                if e.errno == errno.EIO:
                    return
                raise
            out = out[n:]

    def serve_forever(self) -> None:
        try:
            while not self._stopping:
                readable, _, _ = select.select([self.master] + self._extra_fds(), [], [],
                                               self._timeout())
                self._check_watch(readable)
                if self._stopping:
                    break
                if self.master in readable:
                    try:
                        data = os.read(self.master, 65536)
                    except OSError as e:
                        if e.errno != errno.EIO:
                            raise
                        data = b""
                    if data:
                        self._send(self.sim.feed(data))
                self._send(self.sim.tick())
                self._send_due()
        finally:
            try:
                if os.path.islink(self.link_path) and os.readlink(self.link_path) == self.device:
                    os.unlink(self.link_path)
            except OSError:
                pass
            for fd in (self.master, self.slave):
                try:
                    os.close(fd)
                except OSError:
                    pass
            self._close_pipe()
