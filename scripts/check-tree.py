#!/usr/bin/env python3
"""Checks the rules the tree keeps about itself; CTest runs each part.

  check-tree.py layers    a file includes no header of a layer above its own,
                          by the layer table of docs/architecture.md
  check-tree.py folders   every folder docs/architecture.md names exists, and
                          every top-level folder is named there
  check-tree.py orders    inside engine/, game/ and ai/ no file includes a header,
                          and no folder's library links a library, of a folder
                          later in the order the first paragraph of that top
                          folder's README.md gives (its line "Order, lowest
                          first: `a/`, `b/` = `c/`, ..."); every folder of code is
                          named, a subfolder counting as its folder's; tests may
                          include anything; a top folder without the line is
                          said to be unchecked
  check-tree.py readme    README.md stays short: at most 220 lines, none over
                          160 characters, and it starts with ./run.sh and ./test.sh
  check-tree.py clean     the build left no file in the source tree: git sees
                          no untracked file (the build writes under its build folder)
  check-tree.py defaults  every virtual method of the host and service interfaces
                          whose body calls nothing (empty, or a fixed answer) is
                          overridden by a class outside tests/, or named with its
                          reason in scripts/tree-defaults.txt

An optional last argument names the tree to check (the checkout by default).
Prints each fault on a line of its own and exits 1 when there is any."""
import fnmatch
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
DEFAULT_LIST = 'scripts/tree-defaults.txt'
# The top folders whose own folders keep an order; another top folder's README
# with an order line is checked too.
ORDERED_TOPS = ('engine', 'game', 'ai')
ORDER_LINE = 'Order, lowest first:'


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


def resolve_include(path, name):
    """The tracked path a quoted include names, or None for a system or generated header."""
    # Quoted includes resolve beside the file first, then from the tree's root.
    beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
    header = beside if os.path.exists(os.path.join(ROOT, beside)) else name
    return header if os.path.exists(os.path.join(ROOT, header)) else None


def includes_of(path):
    """(line number, header) of each quoted include of a tracked header."""
    for number, line in enumerate(read(os.path.join(ROOT, path)).splitlines(), 1):
        m = INCLUDE.match(line)
        if m:
            header = resolve_include(path, m.group(1))
            if header:
                yield number, header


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
        for number, header in includes_of(path):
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


def folder_order(top):
    """(folder -> rank, faults) from the order line of top/README.md; None for the ranks without one."""
    readme = os.path.join(ROOT, top, 'README.md')
    where = '%s/README.md' % top
    if not os.path.exists(readme):
        return None, []
    lines = read(readme).splitlines()
    # The first paragraph: past the title and the blank lines after it, up to the next blank line.
    start = 1 if lines and lines[0].startswith('#') else 0
    while start < len(lines) and not lines[start].strip():
        start += 1
    end = start
    while end < len(lines) and lines[end].strip():
        end += 1
    found = [(number, line) for number, line in enumerate(lines, 1) if line.startswith(ORDER_LINE)]
    if not found:
        return None, []
    faults = []
    for number, _ in found:
        if not start < number <= end:
            faults.append('%s:%d: the order line belongs in the first paragraph after the title' % (where, number))
    if len(found) > 1:
        faults.append('%s:%d: a second order line' % (where, found[1][0]))
    number, line = found[0]
    ranks = {}
    for rank, step in enumerate(line[len(ORDER_LINE):].strip().rstrip('.').split(',')):
        for item in step.split(' = '):
            m = re.fullmatch(r'`([A-Za-z0-9_.-]+(?:/[A-Za-z0-9_.-]+)*/)`', item.strip())
            if not m:
                faults.append('%s:%d: %r is not a folder in backticks ending in "/"' % (where, number, item.strip()))
            elif m.group(1) in ranks:
                faults.append('%s:%d: %s is named twice' % (where, number, m.group(1)))
            else:
                ranks[m.group(1)] = rank
    return ranks, faults


def cmake_calls(text, command):
    """The words of each call of the CMake command in the text, comments dropped."""
    text = re.sub(r'#[^\n]*', '', text)
    return [m.group(1).split() for m in re.finditer(r'\b%s\s*\(([^)]*)\)' % command, text)]


def link_faults(top, ranks, files):
    """A library of a folder that links the library of a folder later in the order."""
    prefix = top + '/'
    lists = [p for p in files if p.startswith(prefix) and os.path.basename(p) == 'CMakeLists.txt']
    owner, links = {}, []
    for path in lists:
        rank, folder = rank_of(path[len(prefix):], ranks)
        text = read(os.path.join(ROOT, path))
        for words in cmake_calls(text, 'orka_module') + cmake_calls(text, 'add_library'):
            if words and rank is not None:
                owner[words[0]] = (rank, folder)
        for words in cmake_calls(text, 'orka_module') + cmake_calls(text, 'target_link_libraries'):
            if words:
                links += [(path, words[0], dep) for dep in words[1:]]
    faults = []
    for path, target, dep in links:
        if target in owner and dep in owner and owner[dep][0] > owner[target][0]:
            faults.append('%s: %s links %s of %s%s, later in the order of %s/README.md than %s%s'
                          % (path, target, dep, prefix, owner[dep][1], top, prefix, owner[target][1]))
    return faults


def check_orders():
    allowed = exceptions(read(ARCHITECTURE))
    files = tracked_files()
    tops = list(ORDERED_TOPS) + [t for t in top_level_folders() if t not in ORDERED_TOPS]
    faults = []
    for top in tops:
        if not os.path.isdir(os.path.join(ROOT, top)):
            continue
        ranks, order_faults = folder_order(top)
        faults += order_faults
        if ranks is None:
            if top in ORDERED_TOPS:
                print('%s/: unchecked: %s/README.md has no line "%s ..."' % (top, top, ORDER_LINE))
            continue
        before = len(faults)
        prefix = top + '/'
        inside = [p[len(prefix):] for p in files if p.startswith(prefix) and '/' in p[len(prefix):]]
        faults += ['%s: a source file in no folder of the order of %s/README.md' % (p, top) for p in files
                   if p.startswith(prefix) and '/' not in p[len(prefix):] and p.endswith(SOURCE_SUFFIXES)]
        for folder in sorted(ranks):
            if not any(p.startswith(folder) for p in inside):
                faults.append('%s/README.md: the order names %s%s, which holds no file' % (top, prefix, folder))
        # A folder of no code (a build file, a README) needs no rank.
        uncovered = sorted({os.path.dirname(p) + '/' for p in inside
                            if p.endswith(SOURCE_SUFFIXES) and rank_of(p, ranks)[0] is None})
        for folder in uncovered:
            faults.append('%s%s is in the tree but not in the order of %s/README.md' % (prefix, folder, top))
        for path in files:
            if not path.startswith(prefix) or not path.endswith(SOURCE_SUFFIXES):
                continue
            rank, folder = rank_of(path[len(prefix):], ranks)
            if rank is None:
                continue
            for number, header in includes_of(path):
                if not header.startswith(prefix):
                    continue
                header_rank, header_folder = rank_of(header[len(prefix):], ranks)
                if header_rank is not None and header_rank > rank and (path, header) not in allowed:
                    faults.append('%s:%d: includes %s of %s%s, later in the order of %s/README.md than %s%s'
                                  % (path, number, header, prefix, header_folder, top, prefix, folder))
        faults += link_faults(top, ranks, files)
        if len(faults) == before:
            print('%s/: %d folders in order, no include or link against it' % (top, len(ranks)))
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


HOST_HEADERS = ('app/*Hosts.h', 'app/MenuInput.h', 'game/root/GameHosts.h', 'menus/*Hosts.h',
                   'menus/InGameStatus.h', 'engine/world/I*.h', 'ai/bot/bots/IControlledBot.h')
NOT_PROGRAM = ('tests/', 'bench/', 'fuzz/')
CLASS = re.compile(r'\b(class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)?\s*(?:final\s*)?(:\s*[^;{}()]*)?\{')
VIRTUAL = re.compile(r'\bvirtual\s+[^;{}()]*?\b(~?\w+)\s*\(')
CALLS = re.compile(r'[A-Za-z_]\w*\s*\(|->|\bthis\b|\bm_\w+')


def strip_source(text):
    """Comments and the insides of literals blanked, the line breaks kept."""
    def blank(m):
        s = m.group(0)
        if s.startswith('/'):
            return re.sub(r'[^\n]', ' ', s)
        return s[0] + ' ' * (len(s) - 2) + s[-1]
    return re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', blank, text, flags=re.S)


def matching(text, start, opener, closer):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == opener:
            depth += 1
        elif text[i] == closer:
            depth -= 1
            if depth == 0:
                return i
    return len(text) - 1


def base_names(clause):
    names, depth, part, args = [], 0, '', ''
    for ch in (clause or ':')[1:] + ',':
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth -= 1
        elif ch == ',' and depth == 0:
            words = re.findall(r'[\w:]+', part)
            words = [w for w in words if w not in ('public', 'protected', 'private', 'virtual')]
            if words:
                names.append(words[0].split('::')[-1])
            # A wrapper template such as RefCounted<I> derives from its argument.
            names += [w.split('::')[-1] for w in re.findall(r'[\w:]+', args)]
            part, args = '', ''
            continue
        if depth == 0 and ch not in '<>':
            part += ch
        elif depth > 0 and ch not in '<>':
            args += ch
    return names


def classes_of(path, text):
    """(name, bases, body with nested classes blanked, line of each offset's start) for each class."""
    found = []
    for m in CLASS.finditer(text):
        before = text[max(0, m.start() - 12):m.start()]
        if re.search(r'\benum\s*$', before) or re.search(r'\bfriend\s*$', before):
            continue
        open_at = m.end() - 1
        close_at = matching(text, open_at, '{', '}')
        name = m.group(2) or '<anonymous %s:%d>' % (path, text.count('\n', 0, m.start()) + 1)
        found.append([name, base_names(m.group(3)), open_at, close_at])
    out = []
    for name, bases, a, b in found:
        body = list(text[a + 1:b])
        for _, _, c, d in found:
            if a < c and d < b:
                for i in range(c + 1 - a - 1, d - a - 1):
                    body[i] = ' ' if body[i] != '\n' else '\n'
        out.append((name, bases, ''.join(body), a + 1))
    return out


def qualifiers_after(body, name_end):
    close = matching(body, name_end, '(', ')')
    rest = re.match(r'[^;{=]*', body[close + 1:]).group(0)
    return close, rest


def overrides_in(body):
    names = set()
    for m in re.finditer(r'\b(~?\w+)\s*\(', body):
        _, rest = qualifiers_after(body, m.end() - 1)
        if re.search(r'\b(override|final)\b', rest):
            names.add(m.group(1))
    return names


def defaults_in(body):
    """(method, line offset) of each virtual method whose body calls and reads nothing."""
    found = []
    for m in VIRTUAL.finditer(body):
        name = m.group(1)
        if name.startswith('~'):
            continue
        close, rest = qualifiers_after(body, m.end() - 1)
        after = close + 1 + len(rest)
        if after >= len(body) or body[after] != '{':
            continue
        end = matching(body, after, '{', '}')
        if not CALLS.search(body[after + 1:end]):
            found.append((name, m.start()))
    return found


def read_default_list():
    """Method -> reason, from the list of defaults kept as they are."""
    kept = {}
    path = os.path.join(ROOT, DEFAULT_LIST)
    if not os.path.exists(path):
        return kept
    for number, line in enumerate(read(path).splitlines(), 1):
        line = line.split('#', 1)[0].strip()
        if line:
            name, _, reason = line.partition(' ')
            kept[name] = (reason.strip(), number)
    return kept


def check_defaults():
    sources = [p for p in tracked_files() if p.endswith(SOURCE_SUFFIXES)]
    bases, overridden = {}, {}
    for path in sources:
        if path.startswith(NOT_PROGRAM):
            continue
        text = strip_source(read(os.path.join(ROOT, path)))
        for name, parents, body, _ in classes_of(path, text):
            bases.setdefault(name, set()).update(parents)
            overridden.setdefault(name, set()).update(overrides_in(body))

    def ancestors(name, seen):
        for parent in bases.get(name, ()):
            if parent not in seen:
                seen.add(parent)
                ancestors(parent, seen)
        return seen
    derived = {}
    for name in bases:
        for parent in ancestors(name, set()):
            derived.setdefault(parent, set()).add(name)

    kept = read_default_list()
    faults, seen = [], set()
    for path in sources:
        if not any(fnmatch.fnmatch(path, pattern) for pattern in HOST_HEADERS):
            continue
        text = strip_source(read(os.path.join(ROOT, path)))
        for name, _, body, offset in classes_of(path, text):
            for method, at in defaults_in(body):
                if any(method in overridden.get(c, ()) for c in derived.get(name, ())):
                    continue
                full = '%s::%s' % (name, method)
                seen.add(full)
                if full in kept and kept[full][0]:
                    continue
                faults.append('%s:%d: %s has a default body no class of the program overrides: build what it '
                              'is for, or name it in %s with the reason it stays'
                              % (path, text.count('\n', 0, offset + at) + 1, full, DEFAULT_LIST))
    for full, (reason, number) in sorted(kept.items(), key=lambda item: item[1][1]):
        if not reason:
            faults.append('%s:%d: %s has no reason' % (DEFAULT_LIST, number, full))
        elif full not in seen:
            faults.append('%s:%d: %s is overridden now or has no default body: take it off the list'
                          % (DEFAULT_LIST, number, full))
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
    checks = {'layers': check_layers, 'folders': check_folders, 'orders': check_orders, 'readme': check_readme,
              'clean': check_clean, 'defaults': check_defaults}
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
