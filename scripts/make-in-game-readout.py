#!/usr/bin/env python3
"""Rewrites the sample mod's in-game menu text with a read-out of every datum
the in-game pages register: one group a page, shown while the page's own
switch is on, its values as texts in columns of twelve and its lists as list
boxes. The chat lines, the map path and the rest of the text are kept.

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

# Group, its switch, the paths it shows (a trailing "/" takes a folder), where it starts.
# The play-time groups stay clear of the minimap (620..795 x 30..205) and of the
# chat lines (20..520 x 400..580); the full-screen pages lie over them.
GROUPS = [
    ("Vehicle", "Vehicle/ShowVehicleIcon", ["Vehicle/", "Occupied/", "Ammo/ReloadTime", "Ammo/ReloadTimeSecondary"],
     (20, 210)),
    ("Soldier", "Soldier/ShowSoldierIcon", ["Soldier/", "Ammo/SoldierAmmo/", "Ammo/", "Overheat/"], (20, 210)),
    ("Submarine", "Submarine/ShowSubmarine", ["Submarine/"], (270, 210)),
    ("DirectionBar", "DirectionBar/ShowDirectionBar", ["DirectionBar/"], (270, 210)),
    ("CrossHair", "CrossHair/ShowCrossHair", ["CrossHair/"], (520, 220)),
    ("Weapon", "Weapon/ShowWeaponIcon", ["Weapon/"], (270, 10)),
    ("ToolTip", "ToolTip/ShowToolTip", ["ToolTip/", "Radio/ShowRadioToolTip"], (270, 10)),
    ("Radio", "Radio/ShowRadioIcons", ["Radio/"], (270, 10)),
    ("ChangeTeam", "ChangeTeam/ShowChangeTeam",
     ["ChangeTeam/", "Kit/", "ShowSpawnText", "SpawnText", "ShowLostSpawnPoint", "InfoMenu/", "Briefing/"], (20, 10)),
    ("Debriefing", "ShowDebriefing", ["Debriefing/", "CampaignScore", "MaxCampaignScore"], (20, 10)),
    ("Scoreboard", "Scoreboard/ScoreBoard", ["Scoreboard/"], (20, 10)),
    ("Ticket", "Ticket/ShowMap", ["Ticket/", "ControlPoint/", "Coordinates/"], (20, 10)),
    ("Message", "ShowMineIcon", [], (520, 10)),
]
ROWS, ROW, COL, LIST_WIDTH = 12, 16, 120, 240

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


def readout(paths):
    texts = [p for p in paths if not p.endswith("List")]
    lists = [p for p in paths if p.endswith("List")]
    columns = []
    for first in range(0, len(texts), ROWS):
        cells = [(0, row * ROW, COL - 4, ROW, 'TextNode { "String" extern Data "%s" }' % path)
                 for row, path in enumerate(texts[first:first + ROWS])]
        columns.append((len(columns) * COL, 0, COL, ROWS * ROW, transforms(cells)))
    x = len(columns) * COL
    for path in lists:
        columns.append((x, 0, LIST_WIDTH, ROWS * ROW, LIST_BOX % path))
        x += LIST_WIDTH + 4
    return transforms(columns)


def belongs(path, prefixes):
    return any(path == p or (p.endswith("/") and path.startswith(p)) for p in prefixes)


def main():
    names_file, menubuild, text_file = sys.argv[1:4]
    names = [line.strip() for line in open(names_file) if line.strip()]
    members = {group: [] for group, _, _, _ in GROUPS}
    for path in names:
        for group, switch, prefixes, _ in GROUPS:
            if path == switch or belongs(path, prefixes):
                if path != switch:
                    members[group].append(path)
                break
        else:
            sys.exit("no group shows " + path)
    shown = [g for g in GROUPS if g[1] in names]

    text = open(text_file).read()
    # Everything but the read-out kept; the chat lines lead to it.
    blocks = [b for b in re.split(r"\n(?=NameNode \{\n)", text)
              if not re.match(r'NameNode \{\n  name "(InGameHud|Hud/[A-Za-z]+)"\n', b)]
    out = "\n".join(block.rstrip("\n") + "\n" for block in blocks)
    chain = "none"
    for group, _, _, _ in reversed(shown):
        chain = 'SplitNode { "Split node" @"Hud/%s" "Next node" %s }' % (group, chain)
    out += '\nNameNode { name "InGameHud" "Next node" %s }\n' % chain
    for group, switch, _, (x, y) in shown:
        out += ('\nNameNode { name "Hud/%s" "Next node" CullNode { "Data" extern Data "%s" "Next node" '
                'TransformNode { "X" %d "Y" %d "Width" %d "Height" %d "Transformed node" %s } } }\n'
                % (group, switch, x, y, 800 - x, ROWS * ROW, readout(members[group])))

    with tempfile.TemporaryDirectory() as folder:
        draft = os.path.join(folder, "InGame.menu")
        open(draft, "w").write(out)
        made = os.path.join(folder, "made")
        subprocess.run([menubuild, made, draft], check=True)
        dump = subprocess.run([menubuild, "--dump", made, "InGame"], check=True, capture_output=True, text=True)
    open(text_file, "w").write(dump.stdout)


if __name__ == "__main__":
    main()
