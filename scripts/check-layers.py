#!/usr/bin/env python3
"""Fails on an #include that breaks the layering of the tree.

The layers, lowest first: engine (the runtime), logic (the game's subsystem folders), content
(scene builders and data), app (the front end). A layer may include its own folders and those of
the layers below it, never one above; only tests/, bench/ and fuzz/ include tests/. Each layer may
use only its own libraries: window (SDL), GL, audio (OpenAL), ImGui, CLI11 and stb belong to app,
OpenSSL to logic, Bullet to engine. The build enforces the folder rules for what it compiles
(see quirandel_layer in CMakeLists.txt); this check also covers the system headers, which every
target can reach, and "../" paths, which the include roots cannot stop.

Usage: scripts/check-layers.py [root]   (root defaults to the top of this checkout)
Prints one line per violation, "file:line: ...", and exits 1 if there is any.
"""
import os
import re
import sys

LAYERS = {
    "engine": ["engine"],
    "logic": ["logic", "game", "bike", "rider", "world", "jobs", "economy", "save", "ads"],
    "content": ["content"],
    "app": ["app"],
    "server": ["server"],
}
# The cloud server stands on its own beside the engine: it sees no layer, and only app/ sees it.
RANK = {"engine": 0, "server": 0, "logic": 1, "content": 2, "app": 3}
TOOLS = ["tests", "bench", "fuzz"]  # may include any layer; the build limits what they link

LIBRARIES = {
    "SDL": re.compile(r"^(SDL2?/|SDL[\w]*\.h$)"),
    "GL": re.compile(r"^(GL/|GLES\w*/|EGL/|KHR/|epoxy/)"),
    "OpenAL": re.compile(r"^(AL/|alc?\.h$|efx\.h$)"),
    "ImGui": re.compile(r"^(imgui|backends/imgui|imgui/)"),
    "CLI11": re.compile(r"^CLI/"),
    "stb": re.compile(r"^(stb_\w*\.h$|stb/)"),
    "OpenSSL": re.compile(r"^openssl/"),
    "Bullet": re.compile(r"^(bt\w*\.h$|Bullet(Collision|Dynamics|SoftBody)/|LinearMath/|bullet/)"),
    "test framework": re.compile(r"^(gtest/|gmock/|benchmark/)"),
}
FRONT_END_ONLY = ["SDL", "GL", "OpenAL", "ImGui", "CLI11", "stb"]
FORBIDDEN = {
    "engine": FRONT_END_ONLY + ["OpenSSL", "test framework"],
    "logic": FRONT_END_ONLY + ["Bullet", "test framework"],
    "content": FRONT_END_ONLY + ["OpenSSL", "Bullet", "test framework"],
    "app": ["OpenSSL", "Bullet", "test framework"],
    "server": FRONT_END_ONLY + ["OpenSSL", "Bullet", "test framework"],
}

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".cpp", ".cc", ".cxx")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.S)


def folder_layer(folder):
    for layer, folders in LAYERS.items():
        if folder in folders:
            return layer
    return "tools" if folder in TOOLS else None


def top_folder(root, path):
    rel = os.path.relpath(path, root)
    return None if rel.startswith("..") else rel.split(os.sep)[0]


def resolve(root, source, name):
    """The file a quoted include names, looked up as the compiler does: beside the source, then
    from the top of the tree. None when it is not in the tree (a system header)."""
    for base in (os.path.dirname(source), root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def strip_block_comments(text):
    # Keeps the line count so the reported line numbers hold.
    return BLOCK_COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), text)


def check_file(root, path, layer):
    problems = []
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = strip_block_comments(f.read()).split("\n")
    rel = os.path.relpath(path, root)
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        quote, name = m.groups()
        where = f"{rel}:{number}"
        target = resolve(root, path, name) if quote == '"' else None
        if target is not None:
            problems += check_project_include(root, where, layer, name, target)
        elif layer != "tools":
            for library in FORBIDDEN[layer]:
                if LIBRARIES[library].match(name):
                    problems.append(f"{where}: {layer} may not include the {library} header {name}")
    return problems


def check_project_include(root, where, layer, name, target):
    target_layer = folder_layer(top_folder(root, target))
    if layer == "tools" or target_layer is None:
        return []
    if target_layer == "tools":
        return [f"{where}: {layer} may not include {name} from the tests and tools"]
    if RANK[target_layer] > RANK[layer]:
        return [f"{where}: {layer} may not include {name} from the {target_layer} layer above it"]
    return []


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    problems = []
    checked = 0
    for folder in sorted(os.listdir(root)):
        layer = folder_layer(folder)
        if layer is None or not os.path.isdir(os.path.join(root, folder)):
            continue
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, folder)):
            dirnames.sort()
            for filename in sorted(filenames):
                if filename.endswith(SOURCE_SUFFIXES):
                    checked += 1
                    problems += check_file(root, os.path.join(dirpath, filename), layer)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} include(s) break the layers", file=sys.stderr)
        return 1
    print(f"check-layers: the includes of {checked} files keep to the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
