"""Reading and writing the puzzle files of the programs, for the side-by-side
benchmark.

The readers take a file byte for byte as the program's loader does (same
fixed widths, same CR LF line ends, same characters that count and same
characters that are passed over), so that the facts handed to clingo describe
the puzzle the program analyses and nothing else. They return plain data;
`facts()` turns that into ASP facts for the encodings in bench/asp/.
"""
import os
import re

PROGRAMS = ("inequality_solver", "linked_inequality_solver", "cage_solver", "overlap_solver", "wide_overlap_solver",
            "shifted_overlap_solver")


class PuzzleError(Exception):
    """A file the program would refuse, or one the benchmark cannot use."""


class Reader:
    """Fixed-width single-byte text with CR LF line ends."""

    def __init__(self, data, path):
        self.data, self.path, self.pos, self.line = data, path, 0, 1

    def fail(self, problem):
        raise PuzzleError("%s, line %d: %s" % (self.path, self.line, problem))

    def byte(self):
        if self.pos >= len(self.data):
            self.fail("the file ends too early")
        c = chr(self.data[self.pos])
        self.pos += 1
        return c

    def line_end(self):
        if self.byte() != "\r" or self.byte() != "\n":
            self.fail("the line is not as long as its layout says")
        self.line += 1

    def skip(self, n):
        for _ in range(n):
            self.byte()

    def number(self, width):
        field = "".join(self.byte() for _ in range(width))
        digits = field.lstrip(" ")
        if not digits:
            self.fail("a number is missing")
        if not re.fullmatch(r"[+-]?[0-9]+", digits):
            self.fail('"%s" is not a number' % field)
        return int(digits)


def is_snapshot_name(path):
    """The programs take a file whose name starts with "B", or with
    "Perfect-" and then "B", for a snapshot."""
    name = os.path.basename(path)
    return name.startswith("B") or (len(name) > 8 and name.startswith("Perfect-") and name[8] == "B")


def _open(path):
    if is_snapshot_name(path):
        raise PuzzleError("%s: a snapshot name; the benchmark takes puzzle files only" % path)
    try:
        with open(path, "rb") as f:
            return Reader(f.read(), path)
    except OSError as e:
        raise PuzzleError("%s: cannot open the file (%s)" % (path, e.strerror))


# ---------------------------------------------------------------- inequality

# Mark characters, code 0 first. A character outside the list leaves the
# code as it was: 0 in a fresh program.
INEQUALITY_MARKS = {False: (" <>", " AV"), True: (" -<>", " IAV")}


def read_inequality(path, linked):
    """{'n', 'box', 'givens': {(x, y): d}, 'h': {(x, y): code}, 'v': ...}.
    h[(x, y)] is the mark between (x, y) and (x + 1, y), v[(x, y)] the one
    between (x, y) and (x, y + 1); codes are the program's: plain 1 "<",
    2 ">"; linked 1 bar, 2 "<", 3 ">"."""
    r = _open(path)
    size = r.byte()
    if not "3" <= size <= "9":
        r.fail("the board size must be a digit from 3 to 9")
    n = int(size)
    box = r.byte() == "1"
    r.skip(3)
    r.line_end()
    givens = {}
    for y in range(1, n + 1):
        for x in range(1, n + 1):
            c = r.byte()
            if "1" <= c <= "9":
                givens[(x, y)] = int(c)
        r.line_end()
    marks = []
    for chars in INEQUALITY_MARKS[linked]:
        block = {}
        for y in range(1, n + 1):
            for x in range(1, n + 1):
                c = r.byte()
                code = chars.find(c)
                if code > 0:
                    block[(x, y)] = code
            r.line_end()
        marks.append(block)
    return {"n": n, "box": box, "givens": givens, "h": marks[0], "v": marks[1]}


def write_inequality(n, box, givens, h, v, linked):
    """The bytes of a puzzle file (same dictionaries as the reader)."""
    hchars, vchars = INEQUALITY_MARKS[linked]
    lines = ["%d%s   " % (n, "1" if box else " ")]
    lines += ["".join(str(givens.get((x, y), " ")) for x in range(1, n + 1)) for y in range(1, n + 1)]
    lines += ["".join(hchars[h.get((x, y), 0)] for x in range(1, n + 1)) for y in range(1, n + 1)]
    lines += ["".join(vchars[v.get((x, y), 0)] for x in range(1, n + 1)) for y in range(1, n + 1)]
    return "".join(l + "\r\n" for l in lines).encode("ascii")


# ---------------------------------------------------------------------- cage

FILL_ORDER_CODES = " 1234567"


def cage_of_letter(c):
    if c == " ":
        return 0
    if "a" <= c <= "r":
        return ord(c) - ord("a") + 1
    if "A" <= c <= "R":
        return ord(c) - ord("A") + 21
    return -1


def letter_of_cage(number):
    if number == 0:
        return " "
    return chr(ord("a") + number - 1) if number <= 18 else chr(ord("A") + number - 21)


CAGE_NUMBERS = list(range(1, 19)) + list(range(21, 39))


def read_cage(path):
    """{'givens': {(x, y): d}, 'cage': {(x, y): number}, 'sums': {number: sum}}
    with the sums of the cages that have cells, as the run takes them: the
    table's sum, the selected cage's replaced by the last line."""
    r = _open(path)
    code = r.byte()
    if code not in FILL_ORDER_CODES:
        r.fail('"%s" is not a fill-order code' % code)
    r.skip(4)
    r.line_end()
    givens, cage = {}, {}
    for y in range(1, 10):
        for x in range(1, 10):
            c = r.byte()
            if c != " " and not "1" <= c <= "9":
                r.fail('"%s" is not a given digit' % c)
            if c != " ":
                givens[(x, y)] = int(c)
        r.line_end()
    r.line_end()
    for y in range(1, 10):
        for x in range(1, 10):
            c = r.byte()
            number = cage_of_letter(c)
            if number < 0:
                r.fail('"%s" is not a cage letter' % c)
            if number:
                cage[(x, y)] = number
        r.line_end()
    r.line_end()
    for _ in range(40):  # the sizes: the program counts the cells itself
        r.number(4)
        r.line_end()
    r.line_end()
    table = [0]
    for _ in range(40):
        table.append(r.number(4))
        r.line_end()
    r.number(4)
    r.line_end()
    selected = r.number(4)
    if selected not in CAGE_NUMBERS:
        r.fail("%d is not a cage number" % selected)
    r.line_end()
    entry = r.number(4)
    r.line_end()
    # The typed sum is a 16-bit value.
    entry = (entry + 0x8000) % 0x10000 - 0x8000
    table[selected] = entry
    sums = {c: table[c] for c in sorted(set(cage.values()))}
    return {"givens": givens, "cage": cage, "sums": sums}


def write_cage(givens, cage, sums, code="4"):
    """givens {(x, y): d}; cage {(x, y): number} (cells of no cage absent);
    sums {number: sum}."""
    size = [0] * 41
    for number in cage.values():
        size[number] += 1
    table = [sums.get(c, 0) if size[c] else 0 for c in range(41)]
    selected = min(cage.values()) if cage else 1
    lines = [code + "    "]
    lines += ["".join(str(givens.get((x, y), " ")) for x in range(1, 10)) for y in range(1, 10)]
    lines.append("")
    lines += ["".join(letter_of_cage(cage.get((x, y), 0)) for x in range(1, 10)) for y in range(1, 10)]
    lines.append("")
    lines += ["%4d" % size[c] for c in range(1, 41)]
    lines.append("")
    lines += ["%4d" % table[c] for c in range(1, 41)]
    lines += ["%4d" % selected, "%4d" % selected, "%4d" % table[selected]]
    return "".join(l + "\r\n" for l in lines).encode("ascii")


# ------------------------------------------------------------------- overlap

FIELD = 21
FREE_LAYOUT = 23

# Letter and grid origins (x0, y0) of every layout; the free layout takes its
# grids from the five flag lines at the end of the file.
OVERLAP_LAYOUTS = [
    ("a", [(1, 1), (13, 1), (7, 7), (1, 13), (13, 13)]),
    ("k", [(7, 1), (1, 7), (7, 7), (13, 7), (7, 13)]),
    ("b", [(7, 1), (1, 7), (13, 7), (7, 13)]),
    ("l", [(1, 1), (13, 1), (7, 7), (1, 13)]),
    ("m", [(1, 1), (13, 1), (7, 7), (13, 13)]),
    ("n", [(1, 1), (7, 7), (1, 13), (13, 13)]),
    ("o", [(13, 1), (7, 7), (1, 13), (13, 13)]),
    ("p", [(7, 1), (1, 4), (10, 7), (4, 10)]),
    ("q", [(4, 1), (10, 4), (1, 7), (7, 10)]),
    ("r", [(1, 1), (7, 7), (1, 13)]),
    ("s", [(13, 1), (7, 7), (13, 13)]),
    ("t", [(1, 1), (13, 1), (7, 7)]),
    ("u", [(7, 7), (1, 13), (13, 13)]),
    ("v", [(1, 1), (7, 7), (13, 13)]),
    ("w", [(13, 1), (7, 7), (1, 13)]),
    ("c", [(1, 1), (7, 7)]),
    ("d", [(7, 1), (1, 7)]),
    ("e", [(1, 1), (4, 7)]),
    ("f", [(1, 1), (7, 4)]),
    ("g", [(4, 1), (1, 7)]),
    ("h", [(7, 1), (1, 4)]),
    ("i", [(1, 1), (4, 4)]),
    ("j", [(4, 1), (1, 4)]),
    ("x", None),
]


def free_origin(i, j):
    """Origin of the free layout's grid at flag position (i, j), 1..5 (1..8
    on the 30 x 30 field)."""
    return ((i - 1) * 3 + 1, (j - 1) * 3 + 1)


def read_overlap(path):
    """{'layout', 'diagonal', 'grids': [(x0, y0)], 'givens': {(x, y): d}}."""
    r = _open(path)
    letter = r.byte()
    # An unknown letter or switch keeps the selection of a fresh program:
    # layout 0, diagonals off.
    layout = next((k for k, (l, _) in enumerate(OVERLAP_LAYOUTS) if l == letter), 0)
    diagonal = r.byte() == "1"
    r.skip(3)
    r.line_end()
    givens = {}
    for y in range(1, FIELD + 1):
        for x in range(1, FIELD + 1):
            c = r.byte()
            if "1" <= c <= "9":
                givens[(x, y)] = int(c)
        r.line_end()
    grids = OVERLAP_LAYOUTS[layout][1]
    if layout == FREE_LAYOUT:
        grids = []
        for j in range(1, 6):
            for i in range(1, 6):
                if r.byte() == "1":
                    grids.append(free_origin(i, j))
            r.line_end()
    return {"layout": layout, "diagonal": diagonal, "grids": list(grids), "givens": givens}


def write_overlap(layout, diagonal, givens, grids=()):
    """layout 0..23; for the free layout, `grids` lists the origins."""
    lines = [OVERLAP_LAYOUTS[layout][0] + ("1" if diagonal else " ") + "   "]
    lines += ["".join(str(givens.get((x, y), " ")) for x in range(1, FIELD + 1)) for y in range(1, FIELD + 1)]
    if layout == FREE_LAYOUT:
        for j in range(1, 6):
            lines.append("".join("1" if free_origin(i, j) in grids else " " for i in range(1, 6)))
    return "".join(l + "\r\n" for l in lines).encode("ascii")


# ----------------------------------------------------------- shifted overlap

SHIFTED_FIELD = 30
SHIFTED_STARTS = 8


def read_shifted(path):
    """{'diagonal', 'grids': [(x0, y0)], 'givens': {(x, y): d}}: a blank (any
    byte), the diagonal switch, three blanks, 30 rows of 30, then 8 rows of
    8 grid starts. A flag character other than " " and "1" leaves the flag
    of a fresh program: none."""
    r = _open(path)
    r.byte()
    diagonal = r.byte() == "1"
    r.skip(3)
    r.line_end()
    givens = {}
    for y in range(1, SHIFTED_FIELD + 1):
        for x in range(1, SHIFTED_FIELD + 1):
            c = r.byte()
            if "1" <= c <= "9":
                givens[(x, y)] = int(c)
        r.line_end()
    grids = []
    for j in range(1, SHIFTED_STARTS + 1):
        for i in range(1, SHIFTED_STARTS + 1):
            if r.byte() == "1":
                grids.append(free_origin(i, j))
        r.line_end()
    if r.pos != len(r.data):
        r.fail("bytes after the grid starts")
    return {"diagonal": diagonal, "grids": grids, "givens": givens}


def write_shifted(diagonal, givens, grids):
    lines = [" " + ("1" if diagonal else " ") + "   "]
    lines += ["".join(str(givens.get((x, y), " ")) for x in range(1, SHIFTED_FIELD + 1))
              for y in range(1, SHIFTED_FIELD + 1)]
    for j in range(1, SHIFTED_STARTS + 1):
        lines.append("".join("1" if free_origin(i, j) in grids else " " for i in range(1, SHIFTED_STARTS + 1)))
    return "".join(l + "\r\n" for l in lines).encode("ascii")


def covered_cells(grids):
    return {(x0 + dx, y0 + dy) for (x0, y0) in grids for dx in range(9) for dy in range(9)}


# -------------------------------------------------------------- wide overlap

WIDE_SIZES = range(9, 142)
# Cell values of the wide files: " ", "1".."9", "a".."t" (10..29), "A".."G" (30..36).
WIDE_VALUES = " 123456789abcdefghijklmnopqrstABCDEFG"


def wide_starts(w, h):
    """GX, GY: the grid starts across and down a field of w x h cells."""
    return w // 3 - 2, h // 3 - 2


def read_wide(path):
    """{'w', 'h', 'mode', 'diagonal', 'grids': [(x0, y0)], 'givens': {(x, y): d},
    'colours': {(x, y): c}}, read as wide_overlap_solver's loader reads it."""
    r = _open(path)
    r.skip(1)
    diagonal = r.byte()
    if diagonal not in " 1":
        r.fail("the diagonal switch is neither blank nor 1")
    mode = r.byte()
    if mode not in "123":
        r.fail("the layout mode is not 1, 2 or 3")
    r.skip(3)
    r.line_end()
    w, h = r.number(4), r.number(4)
    if w not in WIDE_SIZES or h not in WIDE_SIZES:
        r.fail("a size outside 9..141")
    r.line_end()
    r.line_end()
    givens, colours = {}, {}
    for y in range(1, h + 1):
        for x in range(1, w + 1):
            c = r.byte()
            if c not in " 123456789":
                r.fail("%r is no given" % c)
            if c != " ":
                givens[(x, y)] = int(c)
        r.line_end()
    r.line_end()
    for y in range(1, h + 1):
        for x in range(1, w + 1):
            c = r.byte()
            if c not in WIDE_VALUES:
                r.fail("%r is no colour" % c)
            if c != " ":
                colours[(x, y)] = WIDE_VALUES.index(c)
        r.line_end()
    r.line_end()
    gx, gy = wide_starts(w, h)
    grids = []
    for by in range(1, gy + 1):
        for bx in range(1, gx + 1):
            c = r.byte()
            if c not in " 1":
                r.fail("%r is no grid start" % c)
            if c == "1":
                grids.append((3 * bx - 2, 3 * by - 2))
        r.line_end()
    if r.pos != len(r.data):
        r.fail("something follows the layout")
    return {"w": w, "h": h, "mode": int(mode), "diagonal": diagonal == "1", "grids": grids, "givens": givens,
            "colours": colours}


def write_wide(w, h, mode, diagonal, givens, colours, grids):
    """The puzzle file; `grids` lists the grid origins (x0, y0)."""
    lines = [" " + ("1" if diagonal else " ") + str(mode) + "   ", "%4d%4d" % (w, h), ""]
    lines += ["".join(str(givens.get((x, y), " ")) for x in range(1, w + 1)) for y in range(1, h + 1)]
    lines.append("")
    lines += ["".join(WIDE_VALUES[colours.get((x, y), 0)] for x in range(1, w + 1)) for y in range(1, h + 1)]
    lines.append("")
    gx, gy = wide_starts(w, h)
    lines += ["".join("1" if (3 * bx - 2, 3 * by - 2) in grids else " " for bx in range(1, gx + 1))
              for by in range(1, gy + 1)]
    return "".join(l + "\r\n" for l in lines).encode("ascii")


def wide_lattice(w, h, mode):
    """The grid origins of the "Ｘ型" (mode 2) or "Ｏ型" (mode 3) lattice."""
    gx, gy = wide_starts(w, h)
    wanted = 2 if mode == 2 else 0
    return [(3 * bx - 2, 3 * by - 2) for by in range(1, gy + 1, 2) for bx in range(1, gx + 1)
            if (bx + by) % 4 == wanted]


# --------------------------------------------------------------------- facts

def read(program, path):
    if program == "inequality_solver":
        return read_inequality(path, False)
    if program == "linked_inequality_solver":
        return read_inequality(path, True)
    if program == "cage_solver":
        return read_cage(path)
    if program == "overlap_solver":
        return read_overlap(path)
    if program == "wide_overlap_solver":
        return read_wide(path)
    if program == "shifted_overlap_solver":
        return read_shifted(path)
    raise PuzzleError("no reader for %s" % program)


def facts(program, p):
    """ASP facts of a puzzle read by `read`."""
    out = []
    if program in ("inequality_solver", "linked_inequality_solver"):
        out.append("n(%d)." % p["n"])
        if p["box"]:
            out.append("boxflag.")
        out += ["h(%d,%d,%d)." % (x, y, c) for (x, y), c in sorted(p["h"].items())]
        out += ["v(%d,%d,%d)." % (x, y, c) for (x, y), c in sorted(p["v"].items())]
    elif program == "cage_solver":
        out += ["cage(%d,%d,%d)." % (x, y, c) for (x, y), c in sorted(p["cage"].items())]
        out += ["sum(%d,%d)." % (c, s) for c, s in sorted(p["sums"].items())]
    elif program in ("overlap_solver", "wide_overlap_solver", "shifted_overlap_solver"):
        out += ["grid(%d,%d)." % g for g in p["grids"]]
        if p["diagonal"]:
            out.append("diagonal.")
        out += ["colour(%d,%d,%d)." % (x, y, c) for (x, y), c in sorted(p.get("colours", {}).items())]
    out += ["given(%d,%d,%d)." % (x, y, d) for (x, y), d in sorted(p["givens"].items())]
    return "\n".join(out) + "\n"


def board_shape(program, p):
    """Width and height of the board rows the program prints."""
    if program in ("inequality_solver", "linked_inequality_solver"):
        return p["n"], p["n"]
    if program == "cage_solver":
        return 9, 9
    if program == "wide_overlap_solver":
        return p["w"], p["h"]
    if program == "shifted_overlap_solver":
        return SHIFTED_FIELD, SHIFTED_FIELD
    return FIELD, FIELD
