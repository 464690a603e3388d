#!/usr/bin/env python3
"""Checks the rules the tree keeps about itself; CTest runs each part.

  check-tree.py layers    a file includes no header of a layer above its own,
                          by the layer table of docs/architecture.md
  check-tree.py folders   every folder docs/architecture.md names exists, and
                          every top-level folder is named there
  check-tree.py readme    README.md stays short: at most 220 lines, none over
                          160 characters, and it starts with ./run.sh and ./test.sh
  check-tree.py clean     the build left no file in the source tree: git sees
                          no untracked file (the build writes under its build folder)

An optional last argument names the tree to check (the checkout by default).
Prints each fault on a line of its own and exits 1 when there is any."""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARCHITECTURE = os.path.join(ROOT, 'docs', 'architecture.md')
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc', '.inl')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
README_LINES = 220
README_WIDTH = 160


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def between(text, name):
    """The lines between <!-- name begin --> and <!-- name end -->."""
    m = re.search(r'<!-- %s begin -->\n(.*?)<!-- %s end -->' % (name, name), text, re.S)
    if not m:
        raise SystemExit('docs/architecture.md has no "%s" block' % name)
    return m.group(1).splitlines()


def layer_table(text):
    """Folder (with its slash) -> rank, from the table's rows "| rank | `a/`, `b/` | ... |"."""
    ranks = {}
    for line in between(text, 'layers'):
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) < 2 or not cells[0].isdigit():
            continue
        for folder in re.findall(r'`([^`]+/)`', cells[1]):
            ranks[folder] = int(cells[0])
    return ranks


def exceptions(text):
    """(file, header) pairs the architecture allows, each with its reason."""
    pairs = set()
    for line in between(text, 'layer exceptions'):
        names = re.findall(r'`([^`]+)`', line)
        if len(names) >= 2:
            pairs.add((names[0], names[1]))
    return pairs


def rank_of(path, ranks):
    best = None
    for folder in ranks:
        if path.startswith(folder) and (best is None or len(folder) > len(best)):
            best = folder
    return (ranks[best], best) if best else (None, None)


def tracked_files():
    try:
        out = subprocess.run(['git', 'ls-files'], cwd=ROOT, capture_output=True, text=True, check=True).stdout
        return [p for p in out.splitlines() if os.path.exists(os.path.join(ROOT, p))]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top in top_level_folders():
            for base, _, names in os.walk(os.path.join(ROOT, top)):
                files += [os.path.relpath(os.path.join(base, n), ROOT) for n in names]
        return files


def top_level_folders():
    try:
        out = subprocess.run(['git', 'ls-files'], cwd=ROOT, capture_output=True, text=True, check=True).stdout
        return sorted({p.split('/')[0] for p in out.splitlines() if '/' in p and not p.startswith('.')})
    except (OSError, subprocess.CalledProcessError):
        # Without git: every folder but the build folders and hidden ones.
        return sorted(n for n in os.listdir(ROOT) if os.path.isdir(os.path.join(ROOT, n))
                      and not n.startswith('.') and not n.startswith('build'))


def check_layers():
    text = read(ARCHITECTURE)
    ranks = layer_table(text)
    allowed = exceptions(text)
    faults = []
    for path in tracked_files():
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        rank, folder = rank_of(path, ranks)
        if rank is None:
            continue
        for number, line in enumerate(read(os.path.join(ROOT, path)).splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(1)
            # Quoted includes resolve beside the file first, then from the tree's root.
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            header = beside if os.path.exists(os.path.join(ROOT, beside)) else name
            if not os.path.exists(os.path.join(ROOT, header)):
                continue  # a system or generated header
            header_rank, header_folder = rank_of(header, ranks)
            if header_rank is not None and header_rank > rank and (path, header) not in allowed:
                faults.append('%s:%d: includes %s (layer %d, %s) from layer %d (%s)'
                              % (path, number, header, header_rank, header_folder, rank, folder))
    return faults


def check_folders():
    text = read(ARCHITECTURE)
    faults = []
    named = set(re.findall(r'`([A-Za-z0-9_.-]+(?:/[A-Za-z0-9_.-]+)*/)`', text))
    for folder in sorted(named):
        if not os.path.isdir(os.path.join(ROOT, folder)):
            faults.append('docs/architecture.md names %s, which does not exist' % folder)
    for top in top_level_folders():
        if top + '/' not in named:
            faults.append('the top-level folder %s/ is not named in docs/architecture.md' % top)
    return faults


def check_readme():
    lines = read(os.path.join(ROOT, 'README.md')).splitlines()
    faults = []
    if len(lines) > README_LINES:
        faults.append('README.md has %d lines, more than %d' % (len(lines), README_LINES))
    for number, line in enumerate(lines, 1):
        if len(line) > README_WIDTH:
            faults.append('README.md:%d: %d characters, more than %d' % (number, len(line), README_WIDTH))
    # The first command block starts with the two commands a newcomer needs.
    block = re.search(r'```[a-z]*\n(.*?)```', '\n'.join(lines), re.S)
    commands = [l.split('#')[0].strip() for l in block.group(1).splitlines()] if block else []
    if commands[:2] != ['./run.sh', './test.sh']:
        faults.append('README.md: its first command block does not start with ./run.sh and ./test.sh')
    return faults


def check_clean():
    try:
        out = subprocess.run(['git', 'status', '--porcelain', '--untracked-files=all'], cwd=ROOT,
                             capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        print('no git checkout: nothing to compare the tree with')
        return []
    return ['%s: not tracked by git: add it, or, when a build made it, make it under the build folder' % line[3:]
            for line in out.splitlines() if line.startswith('??')]


def main():
    global ROOT, ARCHITECTURE
    checks = {'layers': check_layers, 'folders': check_folders, 'readme': check_readme, 'clean': check_clean}
    if len(sys.argv) not in (2, 3) or sys.argv[1] not in checks:
        print(__doc__)
        return 2
    if len(sys.argv) == 3:
        ROOT = os.path.abspath(sys.argv[2])
        ARCHITECTURE = os.path.join(ROOT, 'docs', 'architecture.md')
    faults = checks[sys.argv[1]]()
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
