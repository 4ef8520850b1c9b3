#!/usr/bin/env python3
"""Checks that every #include "…" of the program's sources and tests points down the layers.

Each folder below src/ belongs to the layer of the longest entry of LAYERS that names it;
a file may include headers of its own layer and of the layers beneath it. A test belongs
to the layer of the folder it mirrors under tests/, and may also use the tests' shared
fakes. Beyond the layers, no two folders may include each other through a loop, except
inside src/model, whose documents refer to one another.

Prints each upward include and each loop, and exits with 1 when there is any.
"""
import os
import re
import sys
from collections import defaultdict

# Lowest first. A layer names only the layers before it.
LAYERS = [
    ("platform", ["platform/core"]),
    ("platform on Qt", ["platform/qt"]),
    ("model", ["model"]),
    ("video", ["video"]),
    ("devices", ["device/android", "device/apple"]),
    ("media", ["media"]),
    ("agent and analysis", ["agent", "analysis"]),
    ("services", ["services"]),
    ("models", ["device/viewer", "editor/model", "stage/model", "library/model"]),
    ("ui", ["ui"]),
    ("views", ["stage/canvas", "stage/inspector", "stage/window", "editor/timeline", "editor/inspector",
               "editor/preview", "editor/export", "editor/window", "presenting", "library", "welcome"]),
    ("shell", ["app"]),
]
# Folders whose files may include each other in a loop.
LOOPS_ALLOWED_BELOW = "model"
TEST_SUPPORT = "fakes"

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(folder):
    best = None
    for index, (_, prefixes) in enumerate(LAYERS):
        for prefix in prefixes:
            if folder == prefix or folder.startswith(prefix + "/"):
                if best is None or len(prefix) > len(best[1]):
                    best = (index, prefix)
    return best[0] if best else None


def sources(root):
    for folder, _, names in os.walk(root):
        for name in sorted(names):
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                yield os.path.relpath(path, root), path


def main(project):
    src = os.path.join(project, "src")
    tests = os.path.join(project, "tests")
    problems = []
    edges = defaultdict(set)  # folder -> folders it includes from, within src

    for relative, path in sources(src):
        folder = os.path.dirname(relative)
        own = layer_of(folder)
        if own is None:
            if folder:
                problems.append(f"src/{relative}: its folder is in no layer")
            continue
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
        for header in INCLUDE.findall(text):
            if not os.path.exists(os.path.join(src, header)):
                continue
            target = os.path.dirname(header)
            theirs = layer_of(target)
            if theirs is not None and theirs > own:
                problems.append(f"src/{relative}: includes {header} of the {LAYERS[theirs][0]} layer, "
                                f"above its own {LAYERS[own][0]} layer")
            if target != folder:
                edges[folder].add(target)

    for relative, path in sources(tests):
        folder = os.path.dirname(relative)
        if folder.split("/")[0] in (TEST_SUPPORT, "probes"):
            continue
        own = layer_of(folder)
        if own is None:
            continue
        with open(path, encoding="utf-8", errors="replace") as file:
            text = file.read()
        for header in INCLUDE.findall(text):
            if os.path.exists(os.path.join(src, header)):
                theirs = layer_of(os.path.dirname(header))
            elif os.path.exists(os.path.join(tests, header)):
                target = os.path.dirname(header)
                if target.split("/")[0] == TEST_SUPPORT:
                    continue
                theirs = layer_of(target)
            else:
                continue
            if theirs is not None and theirs > own:
                problems.append(f"tests/{relative}: includes {header} of the {LAYERS[theirs][0]} layer, "
                                f"above its own {LAYERS[own][0]} layer")

    problems += [f"folders that include each other in a loop: {', '.join(group)}" for group in loops(edges)]
    for problem in problems:
        print(problem)
    print(f"layer check: {len(problems)} problem(s)")
    return 1 if problems else 0


def loops(edges):
    """The folders that reach themselves again, one loop per strongly connected group."""
    def allowed(folder):
        return folder == LOOPS_ALLOWED_BELOW or folder.startswith(LOOPS_ALLOWED_BELOW + "/")

    graph = {a: {b for b in targets if not (allowed(a) and allowed(b))} for a, targets in edges.items()}
    index, low, stack, on_stack, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in graph.get(node, ()):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return groups


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")))
