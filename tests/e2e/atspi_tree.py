# Reads the running program's accessibility tree from the AT-SPI bus, as a
# screen reader does, and checks what the lookup view exposes: the search
# field as a combo box, the result list as a list box of items, and the named
# direction switch. Exits 1 with the tree when something is missing.
#   python3 atspi_tree.py <number of items the list must expose>
import sys
import time

import pyatspi


def walk(node, depth, out):
    try:
        out.append((depth, node.getRoleName(), node.name or ""))
        children = [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:  # a node that went away meanwhile
        return
    for child in children:
        if child is not None:
            walk(child, depth + 1, out)


def tree():
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None:
            walk(app, 0, out)
    return out


def check(nodes, items):
    roles = [(role, name) for _, role, name in nodes]
    problems = []
    if ("combo box", "Search...") not in roles:
        problems.append("no combo box named 'Search...'")
    if ("toggle button", "Karen to English") not in roles:
        problems.append("no switch (toggle button) named 'Karen to English'")
    at = [i for i, (_, role, name) in enumerate(nodes) if role == "list box" and name == "English words"]
    if not at:
        problems.append("no list box named 'English words'")
    else:
        depth = nodes[at[0]][0]
        children = []
        for d, role, name in nodes[at[0] + 1:]:
            if d <= depth:
                break
            if d == depth + 1:
                children.append((role, name))
        if len(children) != items or any(role != "list item" for role, _ in children):
            problems.append(f"the list box holds {children[:3]}... ({len(children)}), not {items} list items")
    return problems


items = int(sys.argv[1])
problems = ["the program never appeared on the bus"]
for _ in range(60):
    nodes = tree()
    problems = check(nodes, items)
    if not problems:
        break
    time.sleep(1)
if problems:
    print("\n".join("  " * d + f"{role}: {name!r}" for d, role, name in tree()))
    print("\n".join(problems), file=sys.stderr)
    sys.exit(1)
print(f"exposed: the combo box, the switch and the list box with {items} list items")
