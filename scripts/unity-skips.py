#!/usr/bin/env python3
"""Reads a build log of the batched (unity) build and prints the source files
whose compilation failed inside a batch, one a line, as paths in the source
tree: the files that must compile on their own (cmake/unity-skip.txt)."""
import os
import re
import sys

# unity-skips.py LOG BUILD_DIR: paths in the log are absolute or relative to the build folder.
build = os.path.abspath(sys.argv[2])
root = os.path.dirname(os.path.abspath(os.path.dirname(__file__))) + '/'
batch = re.compile(r'(/unity/[^/:]+\.cpp|/Unity/unity_[0-9]+_cxx\.cxx):[0-9]+')
pos = re.compile(r'^(?:In file included from |\s+from )?([^\s:][^:]*):[0-9]+')
found = set()
chain = []
for line in open(sys.argv[1], errors='replace'):
    line = line.rstrip('\n')
    if line.startswith('In file included from ') or re.match(r'^\s+from ', line):
        if line.startswith('In file included from '):
            chain = []
        m = pos.match(line)
        if m:
            chain.append((m.group(1), line))
        continue
    if re.match(r'^[^\s:]+: (In |At )', line):
        continue  # "file: In function ...": the chain still leads to the error
    if ': error:' in line or ': note: previous' in line:
        m = pos.match(line)
        if not m or ': error:' not in line:
            chain = []
            continue
        # The member of the batch is the file the batch line includes: the
        # last chain entry before the batch, or the error's own file.
        files = [f for f, _ in chain] + [m.group(1)]
        entries = [l for _, l in chain]
        member = None
        for i, (f, l) in enumerate(chain):
            if batch.search(l):
                member = files[i - 1] if i > 0 else m.group(1)
                break
        if member:
            member = os.path.normpath(os.path.join(build, member))
        if member and member.startswith(root):
            found.add(member[len(root):])
        chain = []
    elif not line.startswith(' '):
        chain = []
for f in sorted(found):
    print(f)
