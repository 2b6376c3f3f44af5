#!/usr/bin/env python3
"""Holds every #include of the source folders against the table of which folder may use which.

Dependencies run one way, from the program down to the libraries. Each area below lists the areas
it may include; the areas in the middle (documents, dialogs, panes) may include one another only
through the interface headers listed for them. Qt-free areas may include no Qt header at all.
Prints each offending include as FILE:LINE and exits 1; `--table` prints the table.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

# The floor and the libraries the program and the components share.
LOW = ['framework', 'common', 'platform', 'resources', 'codec']

# area: (areas it may include, middle areas whose interface headers it may include, may use Qt)
TABLE = {
    'platformbase': ([], [], False),
    'platform': (['platformbase'], [], True),
    'codec': (['platformbase'], [], False),
    'sifton': (['codec', 'platformbase'], [], False),
    'duoscan/engine': (['codec', 'platformbase'], [], False),
    'duoscan': (['duoscan/engine', 'platform'], [], True),
    'nibblestone': (['platform'], [], True),
    'resources': ([], [], True),
    'common': (['platform', 'codec'], [], True),
    'framework': (['platform'], [], True),
    'text/lexer': (['common', 'platform'], [], True),
    'text/core': (['codec', 'common', 'platform', 'resources'], [], True),
    'text/editing': (LOW + ['text/core', 'text/lexer'], [], True),
    'text/document': (LOW + ['text/core', 'text/editing', 'text/lexer'], [], True),
    'search': (LOW, ['text'], True),
    'options': (LOW, ['text'], True),
    'panes': (LOW, ['text'], True),
    'findui': (LOW + ['sifton'], ['panes'], True),
    'hex': (LOW + ['nibblestone/interface'], ['text', 'search'], True),
    'compareui': (LOW + ['duoscan/interface'], [], True),
    'customize': (LOW, [], True),
    'help': (LOW, [], True),
    'app': (None, None, True),  # the program wires everything together
}

# What a middle area offers the others; everything else in it is its own business.
INTERFACES = {
    'text': ['text/core/MFCScintilla.h', 'text/document/TextHost.h', 'text/document/EditorSettings.h',
             'text/document/ViewSettings.h', 'text/document/LexerSettings.h',
             'text/document/DocumentBackups.h', 'text/document/SettingRanges.h', 'text/editing/',
             'text/lexer/'],
    'panes': ['panes/FindInFilesResults.h'],
    # The main frame's search routing, and the modeless dialog and find box that Hex Find is made of.
    'search': ['search/SearchHost.h', 'search/SearchOptions.h', 'search/ModelessSearchDialog.h',
               'search/ToolbarFindComboBox.h'],
}

# Window-message contracts of the two component libraries, which the program's views host.
COMPONENT_INTERFACES = {
    'duoscan/interface': ['duoscan/CompareWin.h'],
    'nibblestone/interface': ['nibblestone/NibblestoneWin.h'],
}

# Top-level folders that hold no area of the program.
NOT_AREAS = {'tests', 'bench', 'tools', 'build'}

# Folders split into one area per layer: each subfolder is an area of its own.
LAYERED = {'text'}

QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<(Q[A-Za-z]*|Qt[A-Za-z]*/|Qsci/)')
OUR_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def target_stems(folder, target):
    """Names (without extension) of the sources a CMake target in folder lists."""
    path = os.path.join(ROOT, folder, 'CMakeLists.txt')
    if not os.path.exists(path):
        return set()
    text = open(path, encoding='utf-8').read()
    match = re.search(r'add_library\(\s*' + re.escape(target) + r'\s+(?:STATIC|SHARED|OBJECT)?([^)]*)\)', text)
    if not match:
        return set()
    return {os.path.splitext(os.path.basename(s))[0] for s in match.group(1).split()}


PLATFORM_BASE = target_stems('platform', 'platformbase')
DUOSCAN_WINDOW = target_stems('duoscan', 'duoscan')

# Includes that break the table today and are being moved; each entry goes with its fix.
PENDING = {
}


def area_of(path):
    """The table's area of a repository-relative path, or its top folder when the table lacks it."""
    top, _, rest = path.partition('/')
    if top in LAYERED and '/' in rest:
        return f"{top}/{rest.split('/')[0]}"
    stem = os.path.splitext(os.path.basename(rest))[0]
    if top == 'platform' and stem in PLATFORM_BASE:
        return 'platformbase'
    if top == 'duoscan' and stem not in DUOSCAN_WINDOW:
        return 'duoscan/engine'
    return top


def allowed(source_area, include):
    """True when an area may include the given repository-relative header."""
    target = area_of(include)
    if target == source_area:
        return True
    uses, interface_areas, _ = TABLE[source_area]
    if uses is None:
        return target in TABLE
    reachable = set(uses)
    if 'platform' in reachable:
        reachable.add('platformbase')
    if target in reachable:
        return True
    for name, headers in COMPONENT_INTERFACES.items():
        if name in reachable and include in headers:
            return True
    middle = target.split('/')[0]  # a layered folder offers its interface as one area
    if middle in interface_areas:
        return any(include == h or (h.endswith('/') and include.startswith(h)) for h in INTERFACES.get(middle, []))
    return False


def source_files(area_folder):
    for folder, _, names in os.walk(os.path.join(ROOT, area_folder)):
        for name in sorted(names):
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(folder, name), ROOT)


def area_folders():
    for name in sorted(os.listdir(ROOT)):
        if name in NOT_AREAS or name.startswith('.') or name.startswith('build'):
            continue
        if name in LAYERED or os.path.exists(os.path.join(ROOT, name, 'CMakeLists.txt')):
            yield name


def check_file(path, area, problems):
    qt_allowed = TABLE[area][2]
    with open(os.path.join(ROOT, path), encoding='utf-8', errors='replace') as lines:
        for number, line in enumerate(lines, 1):
            if not qt_allowed and QT_INCLUDE.match(line):
                problems.append(f'{path}:{number}: {line.strip()}: {area} includes no Qt')
                continue
            match = OUR_INCLUDE.match(line)
            if not match or '/' not in match.group(1):
                continue
            include = match.group(1)
            target = area_of(include)
            if not os.path.isdir(os.path.join(ROOT, include.split('/')[0])):
                continue  # a generated or system header
            if target not in TABLE:
                problems.append(f'{path}:{number}: {line.strip()}: {target}/ is not in the table')
            elif not allowed(area, include) and (path, include) not in PENDING:
                problems.append(f'{path}:{number}: {line.strip()}: {area} may not use {target}')


def print_table():
    for area, (uses, interface_areas, qt) in TABLE.items():
        if uses is None:
            print(f'{area}: every area')
            continue
        parts = list(uses)
        parts += [f'{a} (interfaces: {", ".join(INTERFACES.get(a, []))})' for a in interface_areas]
        print(f'{area}: {", ".join(parts) or "nothing of ours"}{"" if qt else "; no Qt"}')


def main():
    if '--table' in sys.argv[1:]:
        print_table()
        return 0
    problems = []
    for folder in area_folders():
        if folder not in TABLE and folder not in LAYERED:
            problems.append(f'{folder}/: an area that is not in the table of {os.path.relpath(__file__, ROOT)}')
            continue
        for path in source_files(folder):
            area = area_of(path)
            if area not in TABLE:
                problems.append(f'{path}: in no area of the table')
                continue
            check_file(path, area, problems)
    for problem in problems:
        print(problem)
    if problems:
        print(f'include check: {len(problems)} include(s) break the table of which folder may use which')
        return 1
    print('include check: every include keeps the table')
    return 0


if __name__ == '__main__':
    sys.exit(main())
