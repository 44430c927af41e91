#!/usr/bin/env python3
"""Checks that every #include in src/ goes down the tower of libraries.

A library may include itself and the libraries below it, never one above or
beside it. System libraries (SDL, OpenGL, curl, FreeType, fontconfig, vorbis,
libjpeg, sockets) are reached only from src/platform. tests/ and tools/ may
include anything.

Usage: layercheck.py [SRC_DIR]     (default: the src/ beside tools/)
       layercheck.py --self-test   (plants violations in a scratch tree)
Exit status 1 and one line per offending include when the tower is broken.
"""
import os
import re
import sys
import tempfile

# Library -> (folder under src/, libraries directly below it). A library may
# include everything reachable downwards. Libraries that do not exist yet are
# listed too, so a new one is checked from its first file.
LAYERS = {
    "platform": ("platform", []),
    "engine_core": ("engine/core", ["platform"]),
    "engine_net": ("engine/net", ["engine_core"]),
    "engine_present": ("engine/present", ["engine_core"]),
    "lang": ("lang", ["engine_core", "engine_present"]),
    "engine_shell": ("engine/shell", ["engine_net", "engine_present", "lang"]),
    # Side by side: neither includes the other.
    "game_objects": ("game/objects", ["engine_shell"]),
    "game_app": ("game/app", ["engine_shell"]),
    "game_player": ("game/player", ["game_objects", "game_app"]),
    "game_scenes": ("game/scenes", ["game_objects", "game_app"]),
    "game_flow": ("game/flow", ["game_player", "game_scenes"]),
    "game_enemies": ("game/enemies", ["game_flow"]),
    "game_screens": ("game/screens", ["game_flow"]),
    "game_bosses": ("game/bosses", ["game_enemies", "game_screens"]),
    "game_waves": ("game/waves", ["game_bosses"]),
    "entry": ("main.cpp", ["game_waves"]),
}

# System headers that only the platform layer may include.
PLATFORM_ONLY = re.compile(
    r"^(SDL\w*\.h|SDL2/|GL/|GLES\w*/|EGL/|curl/|ft2build\.h|freetype/|fontconfig/|"
    r"vorbis/|ogg/|jpeglib\.h|jerror\.h|sys/socket\.h|netinet/|arpa/|netdb\.h|cairo)"
)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def reachable(name, memo={}):
    if name not in memo:
        below = set()
        for lower in LAYERS[name][1]:
            below.add(lower)
            below |= reachable(lower)
        memo[name] = below
    return memo[name]


def layer_of(rel):
    """The library that a path under src/ belongs to, or None."""
    best = None
    for name, (folder, _) in LAYERS.items():
        if rel == folder or rel.startswith(folder + "/"):
            if best is None or len(folder) > len(LAYERS[best][0]):
                best = name
    return best


def check(src):
    problems = []
    for dirpath, _, files in os.walk(src):
        for f in sorted(files):
            if not f.endswith((".h", ".hpp", ".cpp", ".cc", ".inl")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            own = layer_of(rel)
            if own is None:
                problems.append(f"src/{rel}: belongs to no library of the tower (add it to tools/layercheck.py)")
                continue
            allowed = reachable(own) | {own}
            with open(path, encoding="utf-8", errors="replace") as fh:
                for number, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    kind, target = m.groups()
                    if kind == "<":
                        if own != "platform" and PLATFORM_ONLY.match(target):
                            problems.append(
                                f"src/{rel}:{number}: includes <{target}>, which only src/platform may use")
                        continue
                    if ".." in target.split("/"):
                        problems.append(f'src/{rel}:{number}: includes "{target}" with "..": paths start at src/')
                        continue
                    theirs = layer_of(target)
                    if theirs is None:
                        # A file beside the includer ("Foo.h") is its own library.
                        if os.path.exists(os.path.join(dirpath, target)):
                            continue
                        problems.append(f'src/{rel}:{number}: includes "{target}", which is in no library')
                    elif theirs not in allowed:
                        problems.append(
                            f'src/{rel}:{number}: {own} includes "{target}" of {theirs}, '
                            f"which is not below it")
    return problems


def self_test():
    cases = [
        ("engine/present/Text.cpp", '#include "lang/Language.h"', True),
        ("engine/core/A.cpp", '#include "engine/net/NetRole.h"', True),
        ("engine/net/A.cpp", '#include "engine/present/Quad.h"', True),
        ("game/objects/A.cpp", '#include "game/app/GlobalGame.h"', True),
        ("game/app/A.cpp", '#include "game/objects/GameObject.h"', True),
        ("game/enemies/chickens/Chicken.cpp", '#include "game/bosses/Boss.h"', True),
        ("game/enemies/chickens/Chicken.cpp", '#include "game/screens/Menu.h"', True),
        ("engine/core/A.cpp", "#include <SDL.h>", True),
        ("game/flow/A.cpp", '#include "../objects/A.h"', True),
        ("game/flow/A.cpp", '#include "game/objects/GameObject.h"', False),
        ("game/bosses/crab/Crab.cpp", '#include "game/screens/Menu.h"', False),
        ("game/waves/A.cpp", '#include "engine/core/Ovx.h"', False),
        ("platform/sdl/A.cpp", "#include <SDL.h>", False),
        ("main.cpp", '#include "game/waves/Wave.h"', False),
        ("lang/A.cpp", '#include "engine/present/OvxInput.h"', False),
    ]
    failures = 0
    for rel, line, bad in cases:
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as fh:
                fh.write(line + "\n")
            found = check(root)
            if bool(found) != bad:
                failures += 1
                print(f"self-test: {rel} with {line}: expected {'a report' if bad else 'none'}, got {found}")
    print(f"layercheck self-test: {len(cases) - failures} passed, {failures} failed")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print(f"layercheck: {len(problems)} include(s) go up or across the tower")
        return 1
    print("layercheck: every include goes down the tower")
    return 0


if __name__ == "__main__":
    sys.exit(main())
