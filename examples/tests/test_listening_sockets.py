# SPDX-License-Identifier: MIT
"""listening_sockets.py's reading of /proc, against sockets made here whose addresses are known:
listeners are found, with their address, in this process and in a child's child; sockets that
take nothing from anyone (bound only, connected) are not. Addresses other than 127.0.0.1 are
taken from the rest of the loopback, so that nothing listens beyond this machine.

    /usr/bin/python3 -m pytest -q examples/tests/test_listening_sockets.py
"""
import os
import socket
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import listening_sockets  # noqa: E402


def seen_here():
    seen = set()
    listening_sockets.sample(os.getpid(), seen, {})
    return seen


def has_ipv6_loopback():
    try:
        with socket.socket(socket.AF_INET6) as s:
            s.bind(("::1", 0))
        return True
    except OSError:
        return False


# Each maker returns the sockets it made and, of them, those that listen.
def tcp_listener(family, host):
    s = socket.socket(family, socket.SOCK_STREAM)
    s.bind((host, 0))
    s.listen()
    return [s], [s]


def tcp_bound(family, host):
    s = socket.socket(family, socket.SOCK_STREAM)
    s.bind((host, 0))
    return [s], []


def udp_bound(family, host):
    s = socket.socket(family, socket.SOCK_DGRAM)
    s.bind((host, 0))
    return [s], [s]


def udp_connected(family, host):
    """A socket that takes datagrams from one peer only, and that peer, which takes any."""
    peer = udp_bound(family, host)[0][0]
    s = socket.socket(family, socket.SOCK_DGRAM)
    s.bind((host, 0))
    s.connect(peer.getsockname()[:2])
    return [s, peer], [peer]


def tcp_connection(family, host):
    """A listener, a connection to it and the connection it accepted: only the first listens."""
    listener = tcp_listener(family, host)[0][0]
    client = socket.create_connection(listener.getsockname()[:2])
    accepted, _ = listener.accept()
    return [listener, client, accepted], [listener]


V4, V6 = socket.AF_INET, socket.AF_INET6
needs_v6 = pytest.mark.skipif(not has_ipv6_loopback(), reason="no ::1 here")

# (maker, family, host, the kind of socket /proc/net tells its listeners under)
CASES = [
    (tcp_listener, V4, "127.0.0.1", "tcp"),
    (tcp_listener, V4, "127.0.0.2", "tcp"),
    (tcp_bound, V4, "127.0.0.2", "tcp"),
    (udp_bound, V4, "127.0.0.2", "udp"),
    (udp_connected, V4, "127.0.0.2", "udp"),
    (tcp_connection, V4, "127.0.0.1", "tcp"),
    pytest.param(tcp_listener, V6, "::1", "tcp6", marks=needs_v6),
    pytest.param(udp_bound, V6, "::1", "udp6", marks=needs_v6),
    pytest.param(tcp_connection, V6, "::1", "tcp6", marks=needs_v6),
]


@pytest.mark.parametrize("make, family, host, kind", CASES)
def test_sockets_of_this_process(make, family, host, kind):
    sockets, listening = make(family, host)
    try:
        ports = {s.getsockname()[1] for s in sockets}
        mine = {(k, h, port) for pid, k, h, port in seen_here()
                if pid == os.getpid() and port in ports}
        assert mine == {(kind, host, s.getsockname()[1]) for s in listening}
    finally:
        for s in sockets:
            s.close()


GRANDCHILD = """
import os, socket, sys
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.3", 0))
print(os.getpid(), s.getsockname()[1], flush=True)
sys.stdin.read()
"""


def test_listener_of_a_child_of_a_child():
    """Found under the pid it is held by, two processes down; the middle one holds none."""
    middle = [sys.executable, "-c",
              f"import subprocess, sys; subprocess.run([sys.executable, '-c', {GRANDCHILD!r}])"]
    with subprocess.Popen(middle, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                          text=True) as child:
        try:
            pid, port = map(int, child.stdout.readline().split())
            seen = set()
            listening_sockets.sample(os.getpid(), seen, {})
            assert (pid, "udp", "127.0.0.3", port) in seen
            assert not any(s[0] == child.pid for s in seen)
            assert pid in listening_sockets.descendants(os.getpid())
        finally:
            child.stdin.close()
    assert child.returncode == 0


def test_address_from_proc_net():
    """The words as /proc/net/tcp and tcp6 print them on this machine, read back."""
    def hex_words(family, host):
        raw = socket.inet_pton(family, host)
        return "".join(f"{int.from_bytes(raw[i:i + 4], sys.byteorder):08X}"
                       for i in range(0, len(raw), 4))

    for family, host in ((V4, "127.0.0.1"), (V4, "0.0.0.0"), (V4, "10.1.2.3"),
                         (V6, "::"), (V6, "::1"), (V6, "::ffff:127.0.0.1"), (V6, "fe80::1:2")):
        assert listening_sockets.address(f"{hex_words(family, host)}:1F90", family) == (host, 8080)
