#!/usr/bin/env python3
"""Shows that check-tree.py catches what it is for, on a small tree of its own:
an include from a lower layer up (the front end reaching into the program), an
include or a link against the order of a top folder's own folders, a file a
build left in the source tree and a host interface's default body that
nothing of the program overrides. Exits 1 when a check misses its fault
or blames a sound tree."""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def run_check(check, root):
    result = subprocess.run([sys.executable, os.path.join(HERE, 'check-tree.py'), check, root],
                            capture_output=True, text=True)
    return result.returncode, result.stdout


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w', encoding='utf-8') as f:
        f.write(text)


def git(root, *args):
    subprocess.run(['git', '-c', 'user.name=tree', '-c', 'user.email=tree@localhost', *args], cwd=root,
                   check=True, capture_output=True)


def main():
    failures = []

    def expect(what, check, root, code, words):
        got, out = run_check(check, root)
        if got != code or any(w not in out for w in words):
            failures.append('%s: check-tree.py %s gave %d, wanted %d with %s; it printed:\n%s'
                            % (what, check, got, code, words, out))

    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'docs'))
        shutil.copy(os.path.join(SOURCE, 'docs', 'architecture.md'), os.path.join(root, 'docs'))
        shutil.copy(os.path.join(SOURCE, '.gitignore'), os.path.join(root, '.gitignore'))
        write(root, 'app/Setup.h', '#pragma once\n')
        write(root, 'menus/Page.h', '#pragma once\n#include "game/Rules.h"\n')
        write(root, 'game/Rules.h', '#pragma once\n')
        write(root, 'mods/Kestal/init.con', 'rem\n')
        git(root, 'init', '-q')
        git(root, 'add', '-A')
        git(root, 'commit', '-q', '-m', 'tree')
        expect('a sound tree', 'layers', root, 0, [])
        expect('a sound tree', 'clean', root, 0, [])

        # The front end includes a header of the program above it.
        write(root, 'menus/Page.h', '#pragma once\n#include "app/Setup.h"\n')
        git(root, 'commit', '-q', '-am', 'up')
        expect('an include from menus/ up into app/', 'layers', root, 1, ['menus/Page.h:2', 'app/Setup.h'])

        # A build's output: fine in a build folder, a fault in the mod's source folder.
        write(root, 'build-asan/app/mods/Kestal/Archives/menu.tsa', 'x')
        expect('a file in a build folder', 'clean', root, 0, [])
        for made in ('mods/Kestal/Archives/menu.tsa', 'mods/Kestal/LexiconAll.dat'):
            write(root, made, 'x')
            expect('a generated file in the source mod', 'clean', root, 1, [made])
            os.remove(os.path.join(root, made))

    # A host interface's default body: overridden by a class of the program, kept
    # with its reason on the list, or a fault; a test's double does not count.
    with tempfile.TemporaryDirectory() as root:
        write(root, 'game/root/GameHosts.h',
              'class IMenuHost {\n public:\n  virtual ~IMenuHost() = default;\n'
              '  virtual void serverGone() {}\n  virtual int chosenKit() { return 0; }\n'
              '  virtual bool busy() { return m_busy; }\n  bool m_busy = false;\n};\n')
        write(root, 'app/Menu.h', '#pragma once\ntemplate <class I> class Counted : public I {};\n'
              'class AppMenuHost final : public Counted<IMenuHost> {\n'
              '  void serverGone() override;\n  int chosenKit() override { return 1; }\n};\n')
        write(root, 'tests/app/MenuDouble.h', 'struct MenuDouble : IMenuHost {\n  void serverGone() override {}\n};\n')
        git(root, 'init', '-q')
        git(root, 'add', '-A')
        git(root, 'commit', '-q', '-m', 'tree')
        expect('every default overridden', 'defaults', root, 0, [])

        write(root, 'app/Menu.h', '#pragma once\ntemplate <class I> class Counted : public I {};\n'
              'class AppMenuHost final : public Counted<IMenuHost> {\n  int chosenKit() override { return 1; }\n};\n')
        expect('an override removed, a double left', 'defaults', root, 1,
               ['game/root/GameHosts.h:4', 'IMenuHost::serverGone'])

        write(root, 'scripts/tree-defaults.txt', '# kept\nIMenuHost::serverGone the server stops nothing here\n')
        expect('a default kept with its reason', 'defaults', root, 0, [])
        write(root, 'scripts/tree-defaults.txt', 'IMenuHost::serverGone\n')
        expect('a default kept without a reason', 'defaults', root, 1, ['tree-defaults.txt:1', 'no reason'])
        write(root, 'scripts/tree-defaults.txt', 'IMenuHost::serverGone no server\nIMenuHost::chosenKit a kit\n')
        expect('a kept default the program now overrides', 'defaults', root, 1,
               ['tree-defaults.txt:2', 'IMenuHost::chosenKit', 'take it off'])

    # The order of engine/'s folders: each case is the sound tree below with
    # some files replaced (None removes one).
    architecture = ('<!-- layers begin -->\n| 4 | `engine/` | the engine |\n<!-- layers end -->\n'
                    '<!-- layer exceptions begin -->\n%s<!-- layer exceptions end -->\n')
    readme = '# engine/\n\nThe engine.\n%s\n\n| folder | what |\n'
    sound = {
        'docs/architecture.md': architecture % '',
        'engine/README.md': readme % 'Order, lowest first: `core/`, `rend/`, `sound/`',
        'engine/core/Hook.h': '#pragma once\n',
        'engine/core/alloc/Pool.h': '#pragma once\n#include "engine/core/Hook.h"\n',
        'engine/rend/Video.h': '#pragma once\n#include "engine/core/alloc/Pool.h"\n#include <vector>\n',
        'engine/rend/CMakeLists.txt': 'orka_module(orka_rend PUBLIC_DEPS orka_core orka_platform_video)\n',
        'engine/core/CMakeLists.txt': 'orka_module(orka_core)\n',
        'engine/sound/Device.cpp': '#include "../rend/Video.h"\n#include "engine/sound/Device.h"\n',
        'engine/sound/Device.h': '#pragma once\n',
        'engine/sound/CMakeLists.txt': 'orka_module(orka_sound PUBLIC_DEPS orka_rend)\n',
        'tests/engine/core/HookTest.cpp': '#include "engine/sound/Device.h"\n',
    }
    up = '#pragma once\n#include "engine/core/alloc/Pool.h"\n#include "engine/sound/Device.h"\n'
    order_cases = [
        ('the sound tree, a test including anything', {}, 0, ['engine/: 3 folders in order']),
        ('an include up from rend/ into sound/', {'engine/rend/Video.h': up}, 1,
         ['engine/rend/Video.h:3', 'engine/sound/', 'later in the order']),
        ('an include up from a subfolder, by a path beside the file',
         {'engine/core/alloc/Pool.h': '#pragma once\n#include "../../rend/Video.h"\n'}, 1,
         ['engine/core/alloc/Pool.h:2', 'engine/rend/Video.h']),
        ('the same include, an exception with its reason',
         {'engine/rend/Video.h': up, 'docs/architecture.md': architecture
          % '- `engine/rend/Video.h` includes `engine/sound/Device.h`: until the device moves\n'}, 0, []),
        ('a library linking one later in the order',
         {'engine/rend/CMakeLists.txt': 'orka_module(orka_rend PUBLIC_DEPS orka_core\n  DEPS orka_sound)\n'}, 1,
         ['engine/rend/CMakeLists.txt', 'orka_rend links orka_sound']),
        ('a folder the order leaves out', {'engine/net/Socket.h': '#pragma once\n'}, 1,
         ['engine/net/ is in the tree but not in the order']),
        ('a folder of no code the order leaves out', {'engine/docs/README.md': '# notes\n'}, 0, []),
        ('a folder the order names that is not there',
         {'engine/README.md': readme % 'Order, lowest first: `core/`, `rend/`, `sky/`, `sound/`'}, 1,
         ['engine/sky/, which holds no file']),
        ('two folders on one rank including each other',
         {'engine/README.md': readme % 'Order, lowest first: `core/`, `rend/` = `sound/`',
          'engine/rend/Video.h': up}, 0, []),
        ('an order line that is not in the first paragraph',
         {'engine/README.md': '# engine/\n\nThe engine.\n\nOrder, lowest first: `core/`, `rend/`, `sound/`\n'}, 1,
         ['engine/README.md:5', 'first paragraph']),
        ('a name that is no folder in backticks',
         {'engine/README.md': readme % 'Order, lowest first: `core/`, rend, `sound/`'}, 1,
         ["'rend' is not a folder"]),
        ('no order line: unchecked, and said so',
         {'engine/README.md': '# engine/\n\nThe engine.\n', 'engine/rend/Video.h': up}, 0,
         ['engine/: unchecked']),
    ]
    for what, changes, code, words in order_cases:
        with tempfile.TemporaryDirectory() as root:
            for path, text in {**sound, **changes}.items():
                if text is not None:
                    write(root, path, text)
            git(root, 'init', '-q')
            git(root, 'add', '-A')
            expect(what, 'orders', root, code, words)

    for failure in failures:
        print(failure)
    if not failures:
        print('check-tree.py caught each planted fault and passed the sound tree')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
