#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs a command and fails where any of its processes listens on an address but 127.0.0.1.

    listening_sockets.py [--processes N] -- COMMAND [ARGUMENT ...]

While COMMAND runs, the sockets held by it and all its descendants are read from /proc, over
and over: /proc/PID/fd gives each socket's inode, /proc/PID/net/{tcp,tcp6,udp,udp6} the
address it is bound to. A listener is a TCP socket in state LISTEN, or a UDP socket with no
peer (it takes datagrams from anyone). Every listener seen must be bound to 127.0.0.1, and
listeners must have been seen in at least N processes, so that a run sampled too late or too
rarely to see them does not pass. Nothing here opens a connection. Exits 0 where COMMAND
exits 0 and all of that holds, 1 otherwise, after printing every listener seen.
"""
import argparse
import os
import signal
import socket
import struct
import subprocess
import sys
import time

ALLOWED = "127.0.0.1"
TCP_LISTEN = "0A"
# The command is ended if it is still running after this long: it has hung.
GIVE_UP_SECONDS = 240.0
INTERVAL_SECONDS = 0.05


def parent_pids():
    """Every process's parent, from /proc/*/stat."""
    parents = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat", encoding="ascii", errors="replace") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parents[int(name)] = int(fields[1])
    return parents


def descendants(root):
    """root and every process below it."""
    children = {}
    for pid, parent in parent_pids().items():
        children.setdefault(parent, []).append(pid)
    tree, todo = [], [root]
    while todo:
        pid = todo.pop()
        tree.append(pid)
        todo.extend(children.get(pid, ()))
    return tree


def socket_inodes(pid):
    inodes = set()
    try:
        names = os.listdir(f"/proc/{pid}/fd")
    except OSError:
        return inodes
    for name in names:
        try:
            target = os.readlink(f"/proc/{pid}/fd/{name}")
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(int(target[8:-1]))
    return inodes


def address(hex_address, family):
    """(host, port) from an address as /proc/net prints it: hex, in 32-bit words of the host's
    byte order."""
    host, port = hex_address.split(":")
    raw = b"".join(struct.pack("=I", int(host[i:i + 8], 16)) for i in range(0, len(host), 8))
    return socket.inet_ntop(family, raw), int(port, 16)


def listeners_in(pid):
    """(kind, host, port) of each listener in the network namespace pid is in, by inode."""
    found = {}
    for kind, family in (("tcp", socket.AF_INET), ("tcp6", socket.AF_INET6),
                         ("udp", socket.AF_INET), ("udp6", socket.AF_INET6)):
        try:
            with open(f"/proc/{pid}/net/{kind}", encoding="ascii") as table:
                rows = table.read().splitlines()[1:]
        except OSError:
            continue
        for row in rows:
            fields = row.split()
            local, remote, state, inode = fields[1], fields[2], fields[3], int(fields[9])
            if kind.startswith("tcp") and state != TCP_LISTEN:
                continue
            if kind.startswith("udp") and address(remote, family)[1] != 0:
                continue
            host, port = address(local, family)
            found[inode] = (kind, host, port)
    return found


def command_line(pid):
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            words = cmdline.read().split(b"\0")
    except OSError:
        return "?"
    return " ".join(w.decode(errors="replace") for w in words if w)[:100]


def sample(root, seen, names):
    """Adds each listener held now by root or its descendants to seen, as (pid, kind, host,
    port)."""
    tables = {}
    for pid in descendants(root):
        inodes = socket_inodes(pid)
        if not inodes:
            continue
        try:
            namespace = os.readlink(f"/proc/{pid}/ns/net")
        except OSError:
            continue
        if namespace not in tables:
            tables[namespace] = listeners_in(pid)
        for inode in inodes & tables[namespace].keys():
            seen.add((pid,) + tables[namespace][inode])
            names.setdefault(pid, command_line(pid))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--processes", type=int, default=1,
                        help="processes that must have been seen holding a listener")
    parser.add_argument("command", nargs=argparse.REMAINDER, help="-- COMMAND [ARGUMENT ...]")
    options = parser.parse_args()
    command = options.command[1:] if options.command[:1] == ["--"] else options.command
    if not command:
        parser.error("no command")

    seen, names = set(), {}
    child = subprocess.Popen(command, start_new_session=True)
    give_up = time.monotonic() + GIVE_UP_SECONDS
    while child.poll() is None:
        sample(child.pid, seen, names)
        if time.monotonic() > give_up:
            os.killpg(child.pid, signal.SIGKILL)
            child.wait()
            print(f"{command[0]} still running after {GIVE_UP_SECONDS:.0f} s: ended")
            return 1
        time.sleep(INTERVAL_SECONDS)

    for pid, kind, host, port in sorted(seen):
        where = f"[{host}]:{port}" if ":" in host else f"{host}:{port}"
        mark = "" if host == ALLOWED else f"  <- not {ALLOWED}"
        print(f"{pid:>8} {kind:<4} {where}{mark}    {names[pid]}")
    wrong = [s for s in seen if s[2] != ALLOWED]
    holders = {s[0] for s in seen}
    failures = []
    if child.returncode != 0:
        failures.append(f"the command exited {child.returncode}")
    if wrong:
        failures.append(f"{len(wrong)} of {len(seen)} listeners not on {ALLOWED}")
    if len(holders) < options.processes:
        failures.append(f"listeners seen in {len(holders)} processes, not {options.processes}")
    print("; ".join(failures) if failures
          else f"{len(seen)} listeners in {len(holders)} processes, all on {ALLOWED}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
