#!/usr/bin/env python3
"""Compiles source files on their own (syntax only), with the flags of the
batch that holds them in the batched build, so an include that a file lacks
but its batch neighbours supply is caught.

check-files.py BUILD_DIR [FILE...]: checks the files named (paths in the
source tree), or with none every file the build batches. Runs on all cores;
prints each failure and exits non-zero if any."""
import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

build = os.path.abspath(sys.argv[1])
root = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
commands = json.load(open(os.path.join(build, 'compile_commands.json')))
member = re.compile(r'^#include "([^"]+)"$')
by_file = {}
for entry in commands:
    batch = entry['file']
    if '/unity/' not in batch:
        continue
    for line in open(batch):
        m = member.match(line.strip())
        if m:
            by_file[m.group(1)] = entry

wanted = sys.argv[2:] or sorted(by_file)
jobs = []
for rel in wanted:
    entry = by_file.get(rel)
    if entry is None:
        continue  # compiled on its own already, or not a batched file
    args = shlex.split(entry['command'])
    # Without the precompiled header, which would supply standard includes too.
    while '-include' in args:
        at = args.index('-include')
        del args[at:at + 2]
    args = [a for a in args if a != '-Winvalid-pch']
    out = args.index('-o')
    del args[out:out + 2]
    args[args.index('-c')] = '-fsyntax-only'
    args[-1] = os.path.join(root, rel)
    jobs.append((rel, args, entry['directory']))


def check(job):
    rel, args, cwd = job
    run = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return rel, run.returncode, run.stderr


failed = 0
with ThreadPoolExecutor(os.cpu_count() or 1) as pool:
    for rel, code, err in pool.map(check, jobs):
        if code != 0:
            failed += 1
            print(f'{rel} does not compile on its own:\n{err}')
print(f'files compiled on their own: {len(jobs) - failed} passed, {failed} failed')
sys.exit(1 if failed else 0)
