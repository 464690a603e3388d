#!/usr/bin/env python3
"""Rewrites the sample mod's in-game menu text with a read-out of every datum
the in-game pages register: one group a page, shown while the page's own
switch is on, its values as texts in columns and its lists as list boxes,
each group in a place of its own, over the weapon's scope picture while its
scope is in use. The chat lines, the map path and the rest of the text are
kept.

Usage: make-in-game-readout.py NAMES MENUBUILD TEXT
  NAMES      registry paths, one a line (the in-game menu content test writes
             them with ORKA_IN_GAME_NAMES=FILE)
  MENUBUILD  the build's ksmenubuild, which compiles the text and dumps it back
             in its own layout
  TEXT       mods/Kestal/MenuText/InGame.menu, rewritten in place
"""
import os
import re
import subprocess
import sys
import tempfile

# Group, its switch, the paths it shows (a trailing "/" takes a folder; a path
# goes to the first group that takes it), where it starts and how many text
# columns it may take (its rows follow).
GROUPS = [
    ("Vehicle", "Vehicle/ShowVehicleIcon", ["Vehicle/", "Occupied/", "Ammo/ReloadTime", "Ammo/ReloadTimeSecondary"],
     (10, 185), 3),
    ("Soldier", "Soldier/ShowSoldierIcon", ["Soldier/", "Ammo/SoldierAmmo/", "Ammo/", "Overheat/"], (10, 5), 3),
    ("Weapon", "Weapon/ShowWeaponIcon", ["Weapon/"], (10, 185), 3),
    ("ToolTip", "ToolTip/ShowToolTip", ["ToolTip/", "Radio/ShowRadioToolTip"], (310, 5), 3),
    ("Ticket", "Ticket/ShowMap", ["Ticket/", "ControlPoint/", "Coordinates/"], (310, 170), 3),
    ("CrossHair", "CrossHair/ShowCrossHair", ["CrossHair/"], (310, 290), 2),
    ("DirectionBar", "DirectionBar/ShowDirectionBar", ["DirectionBar/"], (510, 290), 1),
    ("Radio", "Radio/ShowRadioIcons", ["Radio/"], (622, 210), 1),
    ("Submarine", "Submarine/ShowSubmarine", ["Submarine/"], (522, 400), 1),
    ("Message", "ShowMineIcon", [], (722, 580), 1),
    ("ChangeTeam", "ChangeTeam/ShowChangeTeam",
     ["ChangeTeam/", "Kit/", "ShowSpawnText", "SpawnText", "ShowLostSpawnPoint", "InfoMenu/", "Briefing/"], (10, 5),
     6),
    ("Debriefing", "ShowDebriefing", ["Debriefing/", "CampaignScore", "MaxCampaignScore"], (10, 5), 1),
    ("Scoreboard", "Scoreboard/ScoreBoard", ["Scoreboard/"], (10, 5), 1),
]
# Rows 15 apart: the font's glyphs take 14.
ROW, COL, LIST_WIDTH, LIST_ROWS = 15, 100, 240, 12
# What no group may cover: the minimap's square and the chat lines (the 800 x 600 GUI space).
KEEP_CLEAR = {"the minimap": (620, 30, 795, 205), "the chat lines": (20, 400, 520, 580)}
# These cover the screen while they show. The weapon's group shows on foot and
# the vehicle's in a vehicle; every other play-time pair may show together.
FULL_SCREEN = {"ChangeTeam", "Debriefing", "Scoreboard"}
NEVER_TOGETHER = {frozenset(("Weapon", "Vehicle"))}
# The scope: while the cross-hair's scope index is not 0, the weapon's scope
# picture over the whole screen, beneath every read-out. The picture is named
# again each frame it shows (the system keeps pictures by name; the sum of 1
# and 0 asks for it and cannot be cleared), so a weapon with another scope
# picture shows its own.
SCOPE = ("CrossHair/ScopeIndex", "CrossHair/ScopeIcon")
SCOPE_NODE = ('NameNode { name "Hud/Scope" "Next node" CullNode { "Data" extern Data "%s" "Next node" '
              'TransformNode { "X" 0 "Y" 0 "Width" 800 "Height" 600 "Transformed node" KsVariablePictureNode { '
              '"picture str" extern Data "%s" "redraw" AddData { "Data 1" FloatData { "Value <do not edit>" 1 } '
              '"Data 2" FloatData { "Value <do not edit>" 0 } } '
              '} } } }\n' % SCOPE)
NAME = re.compile(r"[A-Za-z0-9_/]+")

LIST_BOX = """KsNewListBoxNode {
  "Next node" none
  "Listbox data" extern KsListBoxData "%s"
  "Font" "Kestal.font"
  "Row height" 16
  "IsSelectable" false
  "Border or not" false
  "Background color alpha" 0
  "Frame color alpha" 0
  "Show tooltip" false
}"""


def transforms(nodes):
    """Transform nodes (x, y, width, height, node) linked by their next node."""
    text = "none"
    for x, y, width, height, node in reversed(nodes):
        text = ('TransformNode { "X" %d "Y" %d "Width" %d "Height" %d "Transformed node" %s "Next node" %s }'
                % (x, y, width, height, node, text))
    return text


def split(paths, columns):
    texts = [p for p in paths if not p.endswith("List")]
    lists = [p for p in paths if p.endswith("List")]
    rows = max(1, -(-len(texts) // columns))
    return texts, lists, rows


def size(paths, columns):
    """Width and height the group's read-out takes."""
    texts, lists, rows = split(paths, columns)
    used = -(-len(texts) // rows)
    height = max(rows, LIST_ROWS if lists else 0) * ROW
    return used * COL + len(lists) * (LIST_WIDTH + 4), height


def readout(paths, columns):
    texts, lists, rows = split(paths, columns)
    cells = []
    for first in range(0, len(texts), rows):
        column = [(0, row * ROW, COL - 4, ROW, 'TextNode { "String" extern Data "%s" }' % path)
                  for row, path in enumerate(texts[first:first + rows])]
        cells.append((len(cells) * COL, 0, COL, rows * ROW, transforms(column)))
    x = len(cells) * COL
    for path in lists:
        cells.append((x, 0, LIST_WIDTH, max(rows, LIST_ROWS) * ROW, LIST_BOX % path))
        x += LIST_WIDTH + 4
    return transforms(cells)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_layout(shown, members):
    """Exits when a group leaves the screen, covers what must stay clear or
    covers a group shown with it."""
    boxes = {}
    for group, _, _, (x, y), columns in shown:
        width, height = size(members[group], columns)
        boxes[group] = (x, y, x + width, y + height)
        if x + width > 800 or y + height > 600:
            sys.exit("group %s leaves the 800 x 600 screen" % group)
        for what, box in KEEP_CLEAR.items():
            if overlap(boxes[group], box):
                sys.exit("group %s covers %s" % (group, what))
    play = [g for g in boxes if g not in FULL_SCREEN]
    for i, a in enumerate(play):
        for b in play[i + 1:]:
            if frozenset((a, b)) not in NEVER_TOGETHER and overlap(boxes[a], boxes[b]):
                sys.exit("groups %s and %s cover each other" % (a, b))


def belongs(path, prefixes):
    return any(path == p or (p.endswith("/") and path.startswith(p)) for p in prefixes)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    names_file, menubuild, text_file = sys.argv[1:4]
    try:
        with open(names_file) as f:
            names = [line.strip() for line in f if line.strip()]
        with open(text_file) as f:
            text = f.read()
    except OSError as error:
        sys.exit("cannot read %s: %s" % (error.filename, error.strerror))
    # An empty list would wipe the read-out.
    if not names:
        sys.exit("%s names nothing" % names_file)
    for path in names:
        # Names go inside quotes in the text.
        if not NAME.fullmatch(path):
            sys.exit("not a registry path: %r" % path)
    members = {group[0]: [] for group in GROUPS}
    for path in names:
        for group, switch, prefixes, _, _ in GROUPS:
            if path == switch or belongs(path, prefixes):
                if path != switch:
                    members[group].append(path)
                break
        else:
            sys.exit("no group shows " + path)
    for group, switch, _, _, _ in GROUPS:
        if members[group] and switch not in names:
            sys.exit("group %s has data but its switch %s is not registered" % (group, switch))
    shown = [g for g in GROUPS if g[1] in names]
    check_layout(shown, members)

    # Everything but the read-out kept; the chat lines lead to it.
    blocks = [b for b in re.split(r"\n(?=NameNode \{\n)", text)
              if not re.match(r'NameNode \{\n  name "(InGameHud|Hud/[A-Za-z]+)"\n', b)]
    out = "\n".join(block.rstrip("\n") + "\n" for block in blocks)
    chain = "none"
    for group in reversed(shown):
        chain = 'SplitNode { "Split node" @"Hud/%s" "Next node" %s }' % (group[0], chain)
    scope = all(path in names for path in SCOPE)
    if scope:
        chain = 'SplitNode { "Split node" @"Hud/Scope" "Next node" %s }' % chain
    out += '\nNameNode { name "InGameHud" "Next node" %s }\n' % chain
    for group, switch, _, (x, y), columns in shown:
        width, height = size(members[group], columns)
        out += ('\nNameNode { name "Hud/%s" "Next node" CullNode { "Data" extern Data "%s" "Next node" '
                'TransformNode { "X" %d "Y" %d "Width" %d "Height" %d "Transformed node" %s } } }\n'
                % (group, switch, x, y, width, height, readout(members[group], columns)))
    if scope:
        out += "\n" + SCOPE_NODE

    try:
        with tempfile.TemporaryDirectory() as folder:
            draft = os.path.join(folder, "InGame.menu")
            with open(draft, "w") as f:
                f.write(out)
            made = os.path.join(folder, "made")
            # The tool's own complaints reach the terminal; only its dump is taken.
            subprocess.run([menubuild, made, draft], check=True, stdout=subprocess.DEVNULL)
            dump = subprocess.run([menubuild, "--dump", made, "InGame"], check=True, stdout=subprocess.PIPE,
                                  text=True).stdout
    except OSError as error:
        sys.exit("cannot run %s: %s" % (menubuild, error.strerror))
    except subprocess.CalledProcessError as error:
        sys.exit("%s failed (exit status %d)" % (menubuild, error.returncode))
    if not dump.strip():
        sys.exit("%s dumped nothing; %s left as it was" % (menubuild, text_file))
    try:
        with open(text_file, "w") as f:
            f.write(dump)
    except OSError as error:
        sys.exit("cannot write %s: %s" % (text_file, error.strerror))


if __name__ == "__main__":
    main()
