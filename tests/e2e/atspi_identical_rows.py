# Reads the Karen list from the AT-SPI bus, as a screen reader does, and checks
# that rows reading the same carry accessible descriptions that tell them
# apart (their tooltips), and other rows none. Turns the direction switch
# through its accessible action first. Exits 1 with what it read otherwise.
#   python3 atspi_identical_rows.py
import sys
import time

import pyatspi

# The fixture's Karen list (tests/e2e/fixture-data), as names and descriptions.
EXPECTED = [
    ("က", ""),
    ("ကစၢၢ်", ""),
    ("ကစၢၢ်ကဆူး", ""),
    ("ကစၢၢ်ဒ့စ့ၤ", ""),
    ("ကစၢၢ်ပျိၢ်ခိၣ်", ""),
    ("ကစၢၢ်မ့ၣ်အူ", ""),
    ("ကွဲၤလ့လိၤအဒံး", ""),
    ("ခဲ", ""),
    ("sugar-cane; a kind of plant (test record)", ""),
    ("ဆါဒံး ထီ", ""),
    ("ဒံးဘၣ်", ""),
    ("ညါဒံး", ""),
    ("ဒံး", "fixture gloss first of pair"),
    ("ဒံး", "fixture gloss second of pair"),
    ("ပစိၤ", "a mosquito"),
    ("ပစိၤ", "mist"),
    ("တၢ်အီၣ်ဆၣ်ကျီး", "fixture gloss identical (1 of 2)"),
    ("တၢ်အီၣ်ဆၣ်ကျီး", "fixture gloss identical (2 of 2)"),
    ("လၢ ထီ", ""),
]


def find(node, role, name):
    try:
        if node.getRoleName() == role and node.name == name:
            return node
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node that went away meanwhile
        return None
    for child in children:
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


def find_anywhere(role, name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        found = find(app, role, name) if app is not None else None
        if found is not None:
            return found
    return None


def rows(listbox):
    try:
        return [(item.name, item.description) for item in
                (listbox.getChildAtIndex(i) for i in range(listbox.childCount)) if item is not None]
    except Exception:
        return []


def eventually(read, want, seconds):
    got = None
    for _ in range(seconds):
        got = read()
        if got == want:
            return got
        time.sleep(1)
    return got


switch = eventually(lambda: find_anywhere("toggle button", "Karen to English") is not None, True, 60)
if not switch:
    sys.exit("no switch (toggle button) named 'Karen to English'")
switch = find_anywhere("toggle button", "Karen to English")
switch.queryAction().doAction(0)

listbox = None
for _ in range(30):
    listbox = find_anywhere("list box", "Karen words")
    if listbox is not None:
        break
    time.sleep(1)
if listbox is None:
    sys.exit("no list box named 'Karen words' after turning the switch")
got = eventually(lambda: rows(listbox), EXPECTED, 30)
if got != EXPECTED:
    print("\n".join(f"{name!r}: {description!r}" for name, description in got))
    sys.exit("the Karen list's rows and descriptions are not those expected")
print(f"exposed: {len(EXPECTED)} Karen rows, the identical ones with descriptions that tell them apart")
