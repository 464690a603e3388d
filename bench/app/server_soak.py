#!/usr/bin/env python3
"""A soak of the running dedicated server through level loads.

Starts the program as ./run.sh does ("Kestal +game Kestal +dedicated 1") on a
copy of the sample mod (its co-operative mode with the 16 bots) in a folder
under /tmp, with the remote console on 127.0.0.1 and a password made for the
run. On each level it waits for the 16 bots, lets the level play for
--play seconds, then reads the server's resident memory, its processor time
over the play, its objects and bots (its own report, SIGUSR1), and loads the
next level through the remote console (admin.runNextLevel). Prints a table
row per load, then the slope of the resident memory per load (a least-squares
line through the loads from --from on) and per hour at the load period of the
run, and the processor seconds per simulated minute at the first and the last
level. Exits 1 when the server did not come up, ended or lost its bots.

  bench/app/server_soak.py --build build-rel --loads 30 --play 10

Not run by the test suite: a load takes the level's start and the bots' fill
(some seconds on the optimised build) plus the play.
"""
import argparse
import os
import re
import secrets
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVEL_START = "Server game on"


def remote_console(port, user, password, *commands, timeout=30.0):
    """Console lines through the remote console as one request; the lines it answers (None when refused)."""
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        def take(n):
            data = b""
            while len(data) < n:
                part = s.recv(n - len(data))
                if not part:
                    raise OSError("closed")
                data += part
            return data
        challenge = take(10)

        def cred(text):
            return struct.pack("<I", len(text)) + bytes(x ^ challenge[i % 10] for i, x in enumerate(text))
        s.sendall(cred(user.encode()) + cred(password.encode()))
        if take(1)[0] != 1:
            return None
        lines = [b"ConsoleMessage 0"] + [command.encode() for command in commands]
        s.sendall(struct.pack("<I", len(lines)) + b"".join(struct.pack("<I", len(x)) + x for x in lines))
        answer = []
        for _ in range(struct.unpack("<I", take(4))[0]):
            answer.append(take(struct.unpack("<I", take(4))[0])[:-1].decode(errors="replace"))
        return answer


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read().decode(errors="replace")
    except OSError:
        return ""


def rss_mb(pid):
    match = re.search(r"VmRSS:\s+(\d+) kB", read(f"/proc/{pid}/status"))
    return int(match.group(1)) / 1024.0 if match else -1.0


def cpu_seconds(pid):
    """The scheduler's run time of all the server's threads (the tick-sampled utime misses short frames)."""
    total = 0.0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            text = read(f"/proc/{pid}/task/{task}/schedstat").split()
            if text:
                total += int(text[0]) / 1e9
    except OSError:
        return -1.0
    return total


def kinds_reported(out):
    """The objects of each kind the server's last report counts."""
    text = read(out)
    last = text[text.rfind("State begin"):]
    return {m.group(1): int(m.group(2)) for m in re.finditer(r"State objectKind (\S+) (\d+) dead", last)}


def report(pid, out, limit=20.0):
    """The server's report: its objects and bots (-1 each when none came)."""
    before = read(out).count("State end")
    os.kill(pid, signal.SIGUSR1)
    end = time.monotonic() + limit
    while time.monotonic() < end:
        text = read(out)
        if text.count("State end") > before:
            last = text[text.rfind("State begin"):]
            objects = re.search(r"State objects (\d+)", last)
            bots = re.search(r"State players (\d+) bots (\d+)", last)
            return (int(objects.group(1)) if objects else -1, int(bots.group(2)) if bots else -1)
        time.sleep(0.05)
    return (-1, -1)


def program_pid(process, program):
    """The process of the program: the one started, or under --wrap the first descendant running it."""
    if process.args[0] == program:
        return process.pid
    target = os.path.realpath(program)
    end = time.monotonic() + 30
    while time.monotonic() < end and process.poll() is None:
        pending = [process.pid]
        while pending:
            pid = pending.pop()
            try:
                if os.path.realpath(f"/proc/{pid}/exe") == target:
                    return pid
                for task in os.listdir(f"/proc/{pid}/task"):
                    pending += [int(c) for c in read(f"/proc/{pid}/task/{task}/children").split()]
            except OSError:
                pass
        time.sleep(0.1)
    return process.pid


def slope(points):
    """Least-squares slope of (x, y) points; 0 with fewer than two."""
    if len(points) < 2:
        return 0.0
    mx = sum(x for x, _ in points) / len(points)
    my = sum(y for _, y in points) / len(points)
    den = sum((x - mx) ** 2 for x, _ in points)
    return sum((x - mx) * (y - my) for x, y in points) / den if den else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.environ.get("BUILD_DIR", "build"), help="the build folder (build)")
    parser.add_argument("--loads", type=int, default=30, help="level loads after the first level (30)")
    parser.add_argument("--play", type=float, default=10.0, help="seconds each level plays with its bots (10)")
    parser.add_argument("--sample", type=float, default=0.0,
                        help="also a row every this many seconds of a level's play (0: none)")
    parser.add_argument("--from", dest="first", type=int, default=5, help="the first load of the slope (5)")
    parser.add_argument("--port", type=int, default=14577, help="the game's UDP port (14577; the console's is 4721)")
    parser.add_argument("--keep", action="store_true", help="keep the folder of the run")
    parser.add_argument("--wrap", default="", help="a command the program runs under, such as 'heaptrack -o FILE'")
    parser.add_argument("--kill", action="store_true",
                        help="end the server with SIGKILL after the last load, so a heap profiler that --wrap "
                             "names sees what the levels left allocated rather than what the end freed")
    args = parser.parse_args()

    build = os.path.join(ROOT, args.build) if not os.path.isabs(args.build) else args.build
    program = os.path.join(build, "app", "Kestal")
    if not os.access(program, os.X_OK):
        sys.exit(f"server_soak: {program} is not built")
    folder = tempfile.mkdtemp(prefix="kestal-soak-")
    mod = os.path.join(folder, "mods", "Kestal")
    shutil.copytree(os.path.join(ROOT, "mods", "Kestal"), mod)
    shutil.copytree(os.path.join(build, "app", "mods", "Kestal"), mod, dirs_exist_ok=True)
    console_port = args.port - 14567 + 4711
    password = secrets.token_hex(12)
    with open(os.path.join(mod, "Settings", "ServerSettings.con"), "a") as f:
        f.write(f'game.serverIP "127.0.0.1"\ngame.serverPort {args.port}\n')
    with open(os.path.join(mod, "Settings", "AdminSettings.con"), "w") as f:
        f.write(f"admin.enableRemoteConsole soak {password} {console_port}\n")
    out = os.path.join(folder, "out.txt")
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env["KESTAL_CONTENT_FOLDER"] = ""
    # As run.sh: the null sound output only where the machine has no sound card.
    if "no soundcards" in read("/proc/asound/cards") or not os.path.exists("/proc/asound/cards"):
        env.setdefault("ALSOFT_DRIVERS", "null")
    with open(out, "wb") as log:
        server = subprocess.Popen(shlex.split(args.wrap) + [program, "+game", "Kestal", "+dedicated", "1"],
                                  cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    pid = program_pid(server, program)
    failed = None
    rows = []
    first_kinds, last_kinds = None, {}
    started = time.monotonic()
    try:
        print("load  RSS MB  objects  bots  CPU s/sim min  wall s")
        for load in range(0, args.loads + 1):
            end = time.monotonic() + 240
            while read(out).count(LEVEL_START) <= load and server.poll() is None and time.monotonic() < end:
                time.sleep(0.2)
            bots = -1
            while server.poll() is None and time.monotonic() < end:
                try:
                    if remote_console(console_port, "soak", password, "AI.getBotCount") == ["16"]:
                        objects, bots = report(pid, out)
                        if bots == 16:
                            break
                except OSError:
                    pass
                time.sleep(0.5)
            if server.poll() is not None or bots != 16:
                failed = f"load {load}: the server {'ended' if server.poll() is not None else 'did not fill its 16 bots'}"
                break
            if first_kinds is None:
                first_kinds = kinds_reported(out)
            cpu0, wall0 = cpu_seconds(pid), time.monotonic()
            # Within the level: a row every --sample seconds of its play.
            played = 0.0
            while args.sample > 0 and played + args.sample < args.play and server.poll() is None:
                time.sleep(args.sample)
                played += args.sample
                objects, bots = report(pid, out)
                print(f"      {rss_mb(pid):6.1f}  {objects:7d}  {bots:4d}  {'':13}  {time.monotonic() - started:6.0f}"
                      f"  ({played:.0f} s into load {load})", flush=True)
            time.sleep(max(0.0, args.play - played))
            cpu1, wall1 = cpu_seconds(pid), time.monotonic()
            objects, bots = report(pid, out)
            last_kinds = kinds_reported(out)
            rss = rss_mb(pid)
            per_minute = (cpu1 - cpu0) / (wall1 - wall0) * 60.0
            rows.append((load, rss, objects, bots, per_minute, wall1 - started))
            print(f"{load:4d}  {rss:6.1f}  {objects:7d}  {bots:4d}  {per_minute:13.2f}  {wall1 - started:6.0f}", flush=True)
            if bots != 16:
                failed = f"load {load}: {bots} bots after the play"
                break
            if load < args.loads:
                # The level loads in a later frame; the bot count answers at once.
                remote_console(console_port, "soak", password, "admin.runNextLevel", "AI.getBotCount")
    finally:
        if args.kill and server.poll() is None:
            os.kill(pid, signal.SIGKILL)
        if server.poll() is None:
            os.kill(pid, signal.SIGTERM)
            try:
                server.wait(60)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
        else:
            print(f"kept {folder}")
    if len(rows) >= 2:
        tail = [(r[0], r[1]) for r in rows if r[0] >= args.first] or [(r[0], r[1]) for r in rows]
        per_load = slope(tail)
        period = (rows[-1][5] - rows[0][5]) / (rows[-1][0] - rows[0][0])
        print(f"RSS slope from load {tail[0][0]}: {per_load * 1024:.0f} kB a load, "
              f"{per_load * 3600 / period:.1f} MB an hour at one load every {period:.0f} s")
        print(f"RSS load {tail[0][0]} {tail[0][1]:.1f} MB, load {tail[-1][0]} {tail[-1][1]:.1f} MB")
        print(f"CPU s per simulated minute: first level {rows[0][4]:.2f}, last level {rows[-1][4]:.2f}")
    if first_kinds is not None and last_kinds:
        # What a list that only grows shows first: the kinds of object that gained most.
        changes = sorted(((last_kinds.get(k, 0) - first_kinds.get(k, 0), k) for k in set(first_kinds) | set(last_kinds)),
                         reverse=True)
        print("objects gained by kind, first level's bots in to the end: " +
              ", ".join(f"{k} {d:+d}" for d, k in changes[:6]))
    if failed:
        print("server_soak: " + failed, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
