#!/usr/bin/env python3
"""Builds the compiled text tables of the eleven languages from data/lang.

Inputs (data/lang, all UTF-8):
  keys    one line per text id, "<id> <KEY>". Ids that are not listed are
          reserved: they hold the empty text in every language.
  en.txt  the English texts, and one file per further language (fr.txt,
          de.txt, ...): one line per key, "<KEY><TAB><text>", in id order;
          lines starting with "#" are comments. Inside a text, \\uXXXX stands
          for one character (control characters, and spaces at either end of
          a text, are always written this way) and \\\\ for a backslash.
          English lists every key. Another language may leave keys out: such a
          cell holds the English text, with the letters that its code page
          lacks written without their accents.

Output (src/lang/tables): TextKeys.cpp with the key of every id, and one
source file per language with its texts as wide literals and the Language
member that stores them into its row.

Before anything is written every row is checked against English: the same
printf placeholders in the same order; colour codes that open and close in
turn; the icon characters kept at the same end of the label; every character
inside the row's code page; the language's fixed description texts; and empty
texts exactly where the language must have them.

Usage:
  tools/langgen.py                    check, then write the tables
  tools/langgen.py --check            check, and fail when the committed tables
                                      differ from what would be written
  tools/langgen.py --import-countries refresh the COUNTRY texts of en.txt

Only --import-countries needs more than Python 3: it reads the country names
of Debian's iso-codes package (apt-get install iso-codes), from
/usr/share/iso-codes/json/iso_3166-1.json. Withdrawn codes keep the names
written below.
"""

import argparse
import json
import os
import re
import sys
import unicodedata

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
DATA = os.path.join(ROOT, 'data', 'lang')
OUT = os.path.join(ROOT, 'src', 'lang', 'tables')
STRING_MAX = 1698

# Row, file, name of the filling member, row description texts (ids 1 to 7):
# name, ISO 639-1 code, code page, reading order, composite characters,
# thousands separator, decimal separator.
LANGUAGES = [
    (0, 'en', 'English', ['English', 'en', '1252', 'LTR', 'Yes', ',', '.']),
    (1, 'fr', 'French', ['Fran\u00e7ais', 'fr', '1252', 'LTR', 'Yes', ' ', ',']),
    (2, 'de', 'German', ['Deutsch', 'de', '1252', 'LTR', 'Yes', '.', ',']),
    (3, 'it', 'Italian', ['Italiano', 'it', '1252', 'LTR', 'Yes', '.', ',']),
    (4, 'es', 'Spanish', ['Espa\u00f1ol', 'es', '1252', 'LTR', 'Yes', '.', ',']),
    (5, 'ru', 'Russian', ['\u0420\u0443\u0441\u0441\u043a\u0438\u0439 \u044f\u0437\u044b\u043a', 'ru', '1251', 'LTR', 'No', ' ', ',']),
    # Stored in visual order: the letters of the name run backwards.
    (6, 'he', 'Hebrew', ['\u05ea\u05d9\u05e8\u05d1\u05e2', 'he', '1255', 'RTL', 'No', ',', '.']),
    (7, 'el', 'Greek', ['\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac', 'el', '1253', 'LTR', 'No', '.', ',']),
    (8, 'ro', 'Romanian', ['Rom\u00e2n\u0103', 'ro', '1250', 'LTR', 'No', '.', ',']),
    (9, 'pt', 'Portuguese', ['Portugu\u00eas', 'pt', '1252', 'LTR', 'Yes', '.', ',']),
    (10, 'pl', 'Polish', ['Polski', 'pl', '1250', 'LTR', 'No', ' ', ',']),
]
DESCRIPTION_KEYS = ['LANGUAGENAME', 'LANGUAGEISOCODE', 'LANGUAGECODEPAGE', 'LANGUAGEREADINGORDER',
                    'LANGUAGECOMPOSITECHARS', 'THOUSANDSEPARATOR', 'DECIMALSEPARATOR']
CODE_PAGES = {'1250': 'cp1250', '1251': 'cp1251', '1252': 'cp1252', '1253': 'cp1253', '1255': 'cp1255'}

# Texts that English leaves empty but every other language fills: further
# lines of the opening narration that the title sequence does not show.
FILLED_BEYOND_ENGLISH = {'INTRO55', 'INTRO56', 'INTRO65', 'INTRO71'}
# Languages that name the "no control" entry.
NAMES_NO_CONTROL = {'de', 'it'}
# Texts a language leaves empty although English fills them.
EXTRA_EMPTY = {
    'ro': {'LETTERBOXHINT'},
    'he': {'DIK_UNKNOWN', 'LETTERBOXHINT', 'BONUSNAME4', 'BONUSNAME13', 'CUTSCENESPACEBURGER10',
           'CREDITS6B'} | {'CREDITS5B%d' % i for i in range(9, 21)},
}
# Texts that must be empty in English; every other English text is filled.
ENGLISH_EMPTY = ({'NULL', 'PLACEHOLDER0', 'PLACEHOLDER1', 'PLACEHOLDER2', 'PLACEHOLDER3', 'DIK_NONE'}
                 | FILLED_BEYOND_ENGLISH
                 | {'NETPLACEHOLDER%s' % c for c in '0123456789ABCDEFGHI'})

PLACEHOLDER = re.compile(r'%(?:s|d|\.[012]lf)')
# The one placeholder a language may show differently: the same argument with
# one decimal.
PLACEHOLDER_VARIANTS = {('pl', 'FPSTESTFAIL2'): {'%.0lf': '%.1lf'}}

COLOUR_MARK = '\x1e'
COLOUR_OPEN = '{ffff00}'
COLOUR_CLOSE = '{000001}'
# Characters below U+0020 that the fonts draw as symbols on buttons and keys.
ICONS = set('\x02\x03\x04\x05\x06\x09\x0a\x0d\x0e')
ARROWS = {'DIK_JOYUP': '\x05', 'DIK_JOYDOWN': '\x06', 'DIK_JOYLEFT': '\x03', 'DIK_JOYRIGHT': '\x04',
          'DIK_MOUSEUP': '\x05', 'DIK_MOUSEDOWN': '\x06', 'DIK_MOUSELEFT': '\x03', 'DIK_MOUSERIGHT': '\x04'}
# Languages that may add the arrow of a direction to its name.
ARROW_NAMES = {'ru': {'DIK_JOYUP', 'DIK_JOYDOWN', 'DIK_JOYLEFT', 'DIK_JOYRIGHT'},
               'el': set(ARROWS)}
# Languages that put the unlock icon after its label.
UNLOCK_ICON_AFTER = {'es', 'ru'}
# The right-to-left row mirrors every icon to the other end of its label and
# swaps the two page icons.
MIRRORED = {'he'}
PAGE_ICON_SWAP = {'\x09': '\x0a', '\x0a': '\x09'}

# Country names for the codes that iso-codes no longer lists.
WITHDRAWN_COUNTRIES = {'AN': 'Netherlands Antilles', 'FX': 'Metropolitan France', 'TP': 'East Timor'}


class DataError(Exception):
    pass


# ---------------------------------------------------------------------------
# Reading

def decode_text(raw, where):
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c == '\\':
            if raw.startswith('\\\\', i):
                out.append('\\')
                i += 2
                continue
            m = re.match(r'\\u([0-9A-Fa-f]{4})', raw[i:])
            if not m:
                raise DataError('%s: a backslash starts neither \\uXXXX nor \\\\' % where)
            out.append(chr(int(m.group(1), 16)))
            i += 6
            continue
        if c == '\t' or ord(c) < 0x20:
            raise DataError('%s: write control characters as \\uXXXX' % where)
        out.append(c)
        i += 1
    return ''.join(out)


def encode_text(text):
    """The inverse of decode_text, as the data files write texts."""
    out = []
    for i, c in enumerate(text):
        edge = i == 0 or i == len(text) - 1
        if c == '\\':
            out.append('\\\\')
        elif ord(c) < 0x20 or 0x7f <= ord(c) < 0xa0 or (c == ' ' and edge):
            out.append('\\u%04X' % ord(c))
        else:
            out.append(c)
    return ''.join(out)


class Row(dict):
    """The texts of one language; `lines` tells where each text was read
    ("data/lang/de.txt:12"), so a problem can point at it."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.lines = {}


def read_lines(path, name):
    """The numbered lines of a UTF-8 file without their line feeds. Bytes that
    are not UTF-8 and CR LF line ends are errors with the file and line."""
    with open(path, 'rb') as f:
        data = f.read()
    lines = data.split(b'\n')
    if lines and lines[-1] == b'':
        lines.pop()
    for n, raw in enumerate(lines, 1):
        try:
            line = raw.decode('utf-8')
        except UnicodeDecodeError as e:
            raise DataError('%s:%d: not UTF-8 (byte 0x%02X in column %d)' % (name, n, raw[e.start], e.start + 1))
        if line.endswith('\r'):
            raise DataError('%s:%d: lines end with LF only' % (name, n))
        yield n, line


def read_keys(path):
    ids = {}
    keys = {}
    last = -1
    for n, line in read_lines(path, path):
        if not line or line.startswith('#'):
            continue
        m = re.fullmatch(r'(\d+) ([A-Z0-9_]+)', line)
        if not m:
            raise DataError('%s:%d: expected "<id> <KEY>"' % (path, n))
        i, k = int(m.group(1)), m.group(2)
        if not re.fullmatch(r'[A-Z][A-Z0-9]*|(?:DIK|DEVICE|IOS)_[A-Z0-9_]+', k):
            raise DataError('%s:%d: malformed key %s' % (path, n, k))
        if i >= STRING_MAX or i <= last:
            raise DataError('%s:%d: ids must rise and stay below %d' % (path, n, STRING_MAX))
        if k in keys:
            raise DataError('%s:%d: key %s repeats' % (path, n, k))
        last = i
        ids[i] = k
        keys[k] = i
    if ids.get(0) != 'NULL':
        raise DataError('%s: id 0 must be NULL' % path)
    return ids, keys


def read_texts(path, keys, complete):
    texts = Row()
    last = -1
    name = os.path.relpath(path, ROOT)
    for n, line in read_lines(path, name):
        if not line or line.startswith('#'):
            continue
        if '\t' not in line:
            raise DataError('%s:%d: expected "<KEY><TAB><text>"' % (name, n))
        key, raw = line.split('\t', 1)
        where = '%s:%d: %s' % (name, n, key)
        if key not in keys:
            raise DataError('%s: unknown key' % where)
        if keys[key] <= last:
            raise DataError('%s: keys must follow id order' % where)
        if raw != raw.strip(' '):
            raise DataError('%s: write spaces at either end as \\u0020' % where)
        last = keys[key]
        texts[key] = decode_text(raw, where)
        texts.lines[key] = '%s:%d' % (name, n)
    if complete:
        missing = [k for k in sorted(keys, key=keys.get) if k not in texts]
        if missing:
            raise DataError('%s: missing %s' % (name, ', '.join(missing[:10])))
    return texts


def fold_to_code_page(text, codec):
    """Writes the letters that the code page lacks without their accents."""
    out = []
    for c in text:
        try:
            c.encode(codec)
            out.append(c)
        except UnicodeEncodeError:
            base = ''.join(d for d in unicodedata.normalize('NFD', c) if not unicodedata.combining(d))
            out.append(base or c)
    return ''.join(out)


def load(data_dir=DATA):
    ids, keys = read_keys(os.path.join(data_dir, 'keys'))
    english = read_texts(os.path.join(data_dir, 'en.txt'), keys, complete=True)
    rows = {}
    taken = {}
    for row, code, _name, desc in LANGUAGES:
        if code == 'en':
            rows[code] = english
            taken[code] = 0
            continue
        own = read_texts(os.path.join(data_dir, code + '.txt'), keys, complete=False)
        codec = CODE_PAGES[desc[2]]
        full = Row()
        for k in keys:
            full[k] = own[k] if k in own else fold_to_code_page(english[k], codec)
            # A text taken from English is found where English has it.
            full.lines[k] = own.lines[k] if k in own else english.lines[k]
        rows[code] = full
        taken[code] = len(keys) - len(own)
    return ids, keys, rows, taken


# ---------------------------------------------------------------------------
# Checking

def placeholders(text):
    return PLACEHOLDER.findall(text)


# A printf conversion, flags, width, precision and length included. A percent
# sign before a space is left out: "90 % de" is the sign itself.
CONVERSION = re.compile(r'%[-+#0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|q|j|z|t)?[diouxXeEfFgGaAcCsSpn%]')


def stray_percent(text):
    """Percent signs that begin none of the placeholders (nor "%%")."""
    rest = PLACEHOLDER.sub('', text).replace('%%', '')
    return '%' in rest


def colour_problem(text):
    open_ = False
    i = text.find(COLOUR_MARK)
    while i >= 0:
        code = text[i + 1:i + 9]
        if code == COLOUR_OPEN:
            if open_:
                return 'a colour run opens inside another'
            open_ = True
        elif code == COLOUR_CLOSE:
            if not open_:
                return 'a colour run closes without opening'
            open_ = False
        else:
            return 'unknown colour code %r' % code
        i = text.find(COLOUR_MARK, i + 1)
    if open_:
        return 'a colour run is not closed'
    return None


def icon_layout(text):
    """The icon characters of a text and where they stand: whole, start, end or middle."""
    icons = [c for c in text if c in ICONS]
    if not icons:
        return icons, None
    if all(c in ICONS for c in text):
        return icons, 'whole'
    if text[0] in ICONS:
        return icons, 'start'
    if text[-1] in ICONS:
        return icons, 'end'
    return icons, 'middle'


def expected_icon_layout(code, key, english):
    icons, where = icon_layout(english)
    if code in MIRRORED and where in ('start', 'end'):
        where = 'end' if where == 'start' else 'start'
        icons = [PAGE_ICON_SWAP.get(c, c) for c in icons]
    if code in UNLOCK_ICON_AFTER and key == 'UNLOCK':
        where = 'end'
    return icons, where


def icon_problem(code, key, text, english):
    icons, where = icon_layout(text)
    want_icons, want_where = expected_icon_layout(code, key, english)
    if key in ARROW_NAMES.get(code, ()) and not want_icons:
        if icons in ([], [ARROWS[key]]):
            return None
        return 'only the arrow %s may join this name' % fmt_char(ARROWS[key])
    if sorted(icons) != sorted(want_icons):
        missing = [c for c in want_icons if c not in icons]
        extra = [c for c in icons if c not in want_icons]
        if missing:
            return 'missing icon %s' % fmt_char(missing[0])
        return 'unexpected icon %s' % fmt_char(extra[0])
    if icons and where != want_where:
        return 'icon stands at the %s of the label, expected the %s' % (where, want_where)
    return None


def fmt_char(c):
    return 'U+%04X' % ord(c)


def check_row(code, ids, rows):
    """All problems of one row, as "KEY: problem" lines."""
    problems = []
    row = rows[code]
    english = rows['en']
    desc = next(l for l in LANGUAGES if l[1] == code)[3]
    codec = CODE_PAGES.get(row.get('LANGUAGECODEPAGE', ''))
    if codec is None:
        return ['LANGUAGECODEPAGE: unknown code page %r' % row.get('LANGUAGECODEPAGE')]

    for key, want in zip(DESCRIPTION_KEYS, desc):
        if row[key] != want:
            problems.append('%s: must be %r' % (key, want))

    if code == 'en':
        must_be_empty = set(ENGLISH_EMPTY)
    else:
        must_be_empty = {k for k in english if english[k] == ''} - FILLED_BEYOND_ENGLISH
        if code in NAMES_NO_CONTROL:
            must_be_empty.discard('DIK_NONE')
        must_be_empty |= EXTRA_EMPTY.get(code, set())

    for i in sorted(ids):
        key = ids[i]
        text = row[key]
        en = english[key]
        if key in must_be_empty:
            if text != '':
                problems.append('%s: must be empty' % key)
            continue
        if text == '':
            problems.append('%s: must not be empty' % key)
            continue

        want = placeholders(en)
        variants = PLACEHOLDER_VARIANTS.get((code, key), {})
        have = [next((p for p, v in variants.items() if v == h), h) for h in placeholders(text)]
        if have != want:
            problems.append('%s: placeholders %s, English has %s' % (key, ' '.join(placeholders(text)) or 'none',
                                                                     ' '.join(want) or 'none'))
        elif want and stray_percent(text):
            problems.append('%s: a formatted text holds a bare percent sign' % key)
        elif not want and CONVERSION.search(text):
            problems.append('%s: conversion %s in a text that English does not format' %
                            (key, CONVERSION.search(text).group(0)))

        colour = colour_problem(text)
        if colour:
            problems.append('%s: %s' % (key, colour))

        for c in text:
            if (ord(c) < 0x20 and c not in ICONS and c != COLOUR_MARK) or 0x7f <= ord(c) < 0xa0:
                problems.append('%s: control character %s' % (key, fmt_char(c)))
                break
            try:
                c.encode(codec)
            except UnicodeEncodeError:
                problems.append('%s: %s is outside code page %s' % (key, fmt_char(c), row['LANGUAGECODEPAGE']))
                break

        icon = icon_problem(code, key, text, en)
        if icon:
            problems.append('%s: %s' % (key, icon))
    lines = getattr(row, 'lines', {})
    out = []
    for p in problems:
        where = lines.get(p.split(':', 1)[0])
        out.append('%s: %s: %s' % (where, code, p) if where else '%s: %s' % (code, p))
    return out


def check_all(ids, rows):
    problems = []
    for _row, code, _name, _desc in LANGUAGES:
        problems += check_row(code, ids, rows)
    return problems


# ---------------------------------------------------------------------------
# Writing

HEADER = '// Generated by tools/langgen.py from %s. Do not edit: change the data and run the tool.\n'


def cpp_literal(text, wide=True):
    out = []
    for c in text:
        o = ord(c)
        if c == '"':
            out.append('\\"')
        elif c == '\\':
            out.append('\\\\')
        elif 0x20 <= o < 0x7f:
            out.append(c)
        elif o <= 0xffff:
            # Never \x: it would swallow the hexadecimal digits that follow.
            out.append('\\u%04X' % o)
        else:
            raise DataError('U+%X lies outside the Basic Multilingual Plane' % o)
    return ('L"' if wide else '"') + ''.join(out) + '"'


def render_keys(ids):
    lines = [HEADER % 'data/lang/keys',
             '#include "lang/LanguageTables.h"\n',
             '\n',
             '// The key of every text id; null for the reserved ids.\n',
             'const char* const textKeys[Language::STRING_MAX] = {\n']
    for i in range(STRING_MAX):
        if i in ids:
            lines.append('    %s,\n' % cpp_literal(ids[i], wide=False))
        else:
            lines.append('    nullptr, // %d\n' % i)
    lines.append('};\n')
    return ''.join(lines)


def render_row(row_index, code, name, ids, row):
    lines = [HEADER % ('data/lang/%s.txt' % code),
             '#include "lang/Language.h"\n',
             '\n',
             'namespace {\n',
             '\n',
             'const wchar_t* const texts[Language::STRING_MAX] = {\n']
    for i in range(STRING_MAX):
        key = ids.get(i)
        text = row[key] if key else ''
        lines.append('    %s, // %d %s\n' % (cpp_literal(text), i, key or '(reserved)'))
    lines += ['};\n',
              '\n',
              '} // namespace\n',
              '\n',
              'void Language::fill%s()\n' % name,
              '{\n',
              '    for (int id = 0; id < STRING_MAX; ++id)\n',
              '        text[%d][id] = texts[id];\n' % row_index,
              '}\n']
    return ''.join(lines)


def render_all(ids, rows):
    files = {'TextKeys.cpp': render_keys(ids)}
    for row_index, code, name, _desc in LANGUAGES:
        files[name + '.cpp'] = render_row(row_index, code, name, ids, rows[code])
    return files


# ---------------------------------------------------------------------------
# Countries

def import_countries(data_dir=DATA, iso_dir='/usr/share/iso-codes/json'):
    path = os.path.join(iso_dir, 'iso_3166-1.json')
    try:
        with open(path, encoding='utf-8') as f:
            entries = json.load(f)['3166-1']
    except OSError as e:
        raise DataError('%s: %s (install the iso-codes package)' % (path, e.strerror))
    names = {e['alpha_2']: e.get('common_name', e['name']) for e in entries}
    names.update(WITHDRAWN_COUNTRIES)
    en_path = os.path.join(data_dir, 'en.txt')
    with open(en_path, encoding='utf-8') as f:
        lines = f.read().split('\n')
    changed = 0
    for n, line in enumerate(lines):
        m = re.match(r'COUNTRY([A-Z]{2})\t', line)
        if not m:
            continue
        code = m.group(1)
        if code not in names:
            raise DataError('no name for country code %s' % code)
        new = 'COUNTRY%s\t%s' % (code, encode_text(names[code]))
        if new != line:
            lines[n] = new
            changed += 1
    with open(en_path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines))
    return changed


# ---------------------------------------------------------------------------

def main(argv):
    parser = argparse.ArgumentParser(description='Builds the compiled text tables from data/lang.')
    parser.add_argument('--check', action='store_true', help='fail when the committed tables are out of date')
    parser.add_argument('--import-countries', action='store_true', help='refresh the country names of en.txt')
    args = parser.parse_args(argv)
    try:
        if args.import_countries:
            print('langgen: %d country names changed' % import_countries())
        ids, _keys, rows, taken = load()
        problems = check_all(ids, rows)
        if problems:
            for p in problems:
                print('langgen: %s' % p, file=sys.stderr)
            print('langgen: %d problems; nothing written' % len(problems), file=sys.stderr)
            return 1
        files = render_all(ids, rows)
        if args.check:
            stale = []
            for name, content in files.items():
                path = os.path.join(OUT, name)
                try:
                    with open(path, encoding='utf-8', newline='') as f:
                        if f.read() != content:
                            stale.append(name)
                except OSError:
                    stale.append(name)
            extra = sorted(set(n for n in os.listdir(OUT) if n.endswith('.cpp')) - set(files)) \
                if os.path.isdir(OUT) else []
            if stale or extra:
                for name in stale:
                    print('langgen: src/lang/tables/%s is out of date' % name, file=sys.stderr)
                for name in extra:
                    print('langgen: src/lang/tables/%s is not generated' % name, file=sys.stderr)
                print('langgen: run tools/langgen.py and commit the result', file=sys.stderr)
                return 1
            print('langgen: the tables are up to date')
            return 0
        os.makedirs(OUT, exist_ok=True)
        for name, content in files.items():
            path = os.path.join(OUT, name)
            tmp = path + '.tmp'
            with open(tmp, 'w', encoding='utf-8', newline='') as f:
                f.write(content)
            os.replace(tmp, path)
        for _row, code, name, _desc in LANGUAGES[1:]:
            if taken[code]:
                print('langgen: %s holds %d English texts' % (name, taken[code]))
        print('langgen: wrote %d files to src/lang/tables' % len(files))
        return 0
    except DataError as e:
        print('langgen: %s' % e, file=sys.stderr)
        return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
