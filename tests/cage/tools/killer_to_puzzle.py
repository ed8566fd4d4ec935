#!/usr/bin/env python3
"""Turns killer-sudoku game descriptions of Debian's sgt-puzzles "solo" into
cage_solver puzzle files.

    sgt-solo --generate 5 3x3kdu | killer_to_puzzle.py OUT_DIR [PREFIX]

Each input line "3x3k:GIVENS,CAGE_EDGES,SUMS" becomes OUT_DIR/PREFIXnn.txt.
The description holds three fields:
  GIVENS      the 81 cells in reading order: a number is a given, a letter
              a..z a run of 1..26 empty cells, "_" separates two numbers;
  CAGE_EDGES  the 144 inner cell borders (first the vertical borders in
              reading order, then the horizontal borders column by column),
              each letter a..y a run of 1..25 borders that are no cage wall
              followed by one that is, "_" a wall with no run before it,
              "z" a run of 25 with no wall after it;
  SUMS        like GIVENS: each cage's sum in one of its cells.
"""
import os
import sys


def decode_numbers(text, cells=81):
    out, i = [], 0
    while i < len(text):
        ch = text[i]
        if ch.isdigit():
            j = i
            while j < len(text) and text[j].isdigit():
                j += 1
            out.append(int(text[i:j]))
            i = j
        elif ch == '_':
            i += 1
        else:
            out.extend([0] * (ord(ch) - ord('a') + 1))
            i += 1
    if len(out) != cells:
        raise ValueError('%d cells instead of %d' % (len(out), cells))
    return out


def decode_walls(text, borders=144):
    walls = []
    for ch in text:
        if ch == '_':
            walls.append(True)
        elif ch == 'z':
            walls.extend([False] * 25)
        else:
            walls.extend([False] * (ord(ch) - ord('a') + 1))
            walls.append(True)
    # The last character ends in a wall past the last border.
    if len(walls) != borders + 1 or not walls[-1]:
        raise ValueError('%d borders instead of %d' % (len(walls) - 1, borders))
    return walls[:borders]


def cages_of(walls):
    """Cage index (0-based) of every cell, in reading order."""
    parent = list(range(81))

    def find(a):
        while parent[a] != a:
            parent[a] = parent[parent[a]]
            a = parent[a]
        return a

    def join(a, b):
        parent[find(a)] = find(b)

    for k, wall in enumerate(walls):
        if wall:
            continue
        if k < 72:  # vertical border between (x, y) and (x + 1, y)
            y, x = divmod(k, 8)
            join(y * 9 + x, y * 9 + x + 1)
        else:  # horizontal border between (x, y) and (x, y + 1)
            x, y = divmod(k - 72, 8)
            join(y * 9 + x, (y + 1) * 9 + x)
    roots, cage = {}, []
    for cell in range(81):
        cage.append(roots.setdefault(find(cell), len(roots)))
    return cage


CAGE_NUMBERS = list(range(1, 19)) + list(range(21, 39))


def letter(number):
    return chr(ord('a') + number - 1) if number <= 18 else chr(ord('A') + number - 21)


def puzzle_file(givens, cage, sums, code='4'):
    """The bytes of a cage_solver puzzle file."""
    count = max(cage) + 1
    if count > len(CAGE_NUMBERS):
        raise ValueError('%d cages, more than the 36 a puzzle can have' % count)
    size, total = [0] * 41, [0] * 41
    for cell in range(81):
        number = CAGE_NUMBERS[cage[cell]]
        size[number] += 1
        total[number] += sums[cell]
    lines = [code + '    ']
    lines += [''.join(str(g) if g else ' ' for g in givens[r * 9:r * 9 + 9]) for r in range(9)]
    lines.append('')
    lines += [''.join(letter(CAGE_NUMBERS[c]) for c in cage[r * 9:r * 9 + 9]) for r in range(9)]
    lines.append('')
    lines += ['%4d' % size[n] for n in range(1, 41)]
    lines.append('')
    lines += ['%4d' % total[n] for n in range(1, 41)]
    lines += ['%4d' % 1, '%4d' % 1, '%4d' % total[1]]
    return ('\r\n'.join(lines) + '\r\n').encode('ascii')


def convert(description):
    params, _, body = description.strip().partition(':')
    if not params.startswith('3x3k'):
        raise ValueError('not a 9 x 9 killer puzzle: ' + params)
    givens_text, walls_text, sums_text = body.split(',')
    givens = decode_numbers(givens_text)
    cage = cages_of(decode_walls(walls_text))
    sums = decode_numbers(sums_text)
    for c in range(max(cage) + 1):
        marked = [cell for cell in range(81) if cage[cell] == c and sums[cell]]
        if len(marked) != 1:
            raise ValueError('cage %d carries %d sums' % (c, len(marked)))
    if sum(sums) != 405:
        raise ValueError('the sums add up to %d' % sum(sums))
    return puzzle_file(givens, cage, sums)


def main():
    out_dir = sys.argv[1]
    prefix = sys.argv[2] if len(sys.argv) > 2 else 'killer'
    os.makedirs(out_dir, exist_ok=True)
    n = 0
    for line in sys.stdin:
        if ':' not in line:
            continue
        try:
            data = convert(line)
        except ValueError as e:
            print('skipped: %s' % e, file=sys.stderr)
            continue
        n += 1
        with open(os.path.join(out_dir, '%s%02d.txt' % (prefix, n)), 'wb') as f:
            f.write(data)
        print('%s%02d.txt %s' % (prefix, n, line.strip()))


if __name__ == '__main__':
    main()
