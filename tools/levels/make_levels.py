#!/usr/bin/env python3
"""Writes the main levels (assets/Levels/Main/level_N and count) from the table below.

Each level lists its items and its solution strokes; the ink budget is the length of the
strokes times INK_PER_SOLUTION, rounded up to a half unit, so that drawing the solution tidily
leaves more than two thirds of the ink (three stars) and a clumsy, longer drawing earns fewer.
Run it after editing, then check the levels with `inkfrog autoplay --screenshots DIR`.

    make_levels.py [--game PATH_TO_INKFROG] [--out LEVEL_FOLDER] [N ...]

With --game each file is passed through the game's own level writer (`inkfrog design
--roundtrip`), so the files are byte for byte what the game writes back; N limits the run to
those levels; --out writes them into another folder (a scratch copy of the assets' Levels/Main).
"""
import json
import math
import os
import subprocess
import sys

INK_PER_SOLUTION = 3.4
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', 'assets', 'Levels', 'Main')


def num(v):
    v = round(float(v), 3)
    return ('%g' % v) if v != int(v) else str(int(v))


def rec(kind, x, y, angle=0, data=None, sx=1, sy=1):
    text = '' if data is None else json.dumps(data, separators=(',', ':'))
    return '%s|%s %s %s %s %s|%s' % (kind, num(x), num(y), num(angle % 360), num(sx), num(sy), text)


# ---- item helpers ----------------------------------------------------------------------------

def pipe(x, y, direction='down', count=50, velocity=3.0, interval=0.05, radius=0.1):
    d = {'up': 0, 'right': 1, 'down': 2, 'left': 3}[direction]
    return rec('Pipe', x, y, 0, {'direction': d, 'velocity': velocity, 'spawnRadius': radius,
                                 'waterInterval': interval, 'waterCount': count})


def frog(x, y, board=True, board_w=2.0):
    """A frog standing at (x, y) (its centre), on a board of its own unless told otherwise."""
    out = [rec('Glass', x, y, 0, {'manualSmile': False})]
    if board:
        out.append(rec('BoardStatic', x, y - 0.98, 0, {'size': {'x': board_w, 'y': 0.4}}))
    return out


def board(x, y, w, h=0.3, angle=0, kind='BoardStatic'):
    return rec(kind, x, y, angle, {'size': {'x': w, 'y': h}})


def shape(kind, x, y, angle=0):
    return rec(kind, x, y, angle)


def pin_board(x, y, w, h=0.3, pivot=(0, 0), mass=1.0, angle=0):
    return rec('PinBoard1', x, y, angle, {'mass': mass, 'size': {'x': w, 'y': h},
                                          'pivot': {'x': pivot[0], 'y': pivot[1]}})


def pin_shape(n, x, y, pivot=(0, 0), mass=1.0, angle=0):
    return rec('PinShape%d' % n, x, y, angle, {'mass': mass, 'pivot': {'x': pivot[0], 'y': pivot[1]}})


def stroke(*points):
    """A solution stroke through world points."""
    return [tuple(map(float, p)) for p in points]


def length(s):
    return sum(math.dist(a, b) for a, b in zip(s, s[1:]))


def metadata(strokes, ink=None):
    if ink is None:
        total = sum(length(s) for s in strokes)
        ink = math.ceil(total * INK_PER_SOLUTION * 2) / 2
    hints = []
    for s in strokes:
        ox, oy = s[0]
        hints.append({'position': {'x': ox, 'y': oy, 'z': 0}, 'rotation': 0,
                      'points': [{'x': round(px - ox, 3), 'y': round(py - oy, 3)} for px, py in s]})
    return rec('Metadata', 0, 0, 0, {'ink': ink, 'hints': hints})


def flatten(items):
    for i in items:
        if isinstance(i, list):
            yield from flatten(i)
        else:
            yield i


LEVELS = []


def level(items, strokes, ink=None):
    LEVELS.append('|'.join([metadata(strokes, ink)] + list(flatten(items))))


# ---- the levels ------------------------------------------------------------------------------

exec(open(os.path.join(HERE, 'levels.py')).read())
exec(open(os.path.join(HERE, 'levels_chapter3.py')).read())
exec(open(os.path.join(HERE, 'levels_chapter4.py')).read())
exec(open(os.path.join(HERE, 'levels_chapter5.py')).read())


def normalise(game, path):
    """Rewrites a level file as the game itself writes it; a level the game cannot read stops the run."""
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    out = subprocess.run([game, 'design', '--roundtrip', path], env=env, capture_output=True, check=True).stdout
    if not out:
        sys.exit('%s: the game wrote nothing back for %s' % (game, path))
    with open(path, 'wb') as f:
        f.write(out)


def write_levels(levels, out, args):
    """Writes `levels` (file texts, level 1 first) and their "count" into `out`. `args` are the
    command line's: --game INKFROG passes each file through the game's own writer, numbers limit
    the run to those levels."""
    args = list(args)
    game = None
    if '--out' in args:
        k = args.index('--out')
        out = args[k + 1]
        del args[k:k + 2]
    if '--game' in args:
        k = args.index('--game')
        game = args[k + 1]
        del args[k:k + 2]
    os.makedirs(out, exist_ok=True)
    only = set(int(a) for a in args)
    for n, text in enumerate(levels, 1):
        if only and n not in only:
            continue
        path = os.path.join(out, 'level_%d' % n)
        with open(path, 'w') as f:
            f.write(text)
        if game:
            normalise(game, path)
    with open(os.path.join(out, 'count'), 'w') as f:
        f.write(str(len(levels)))
    print('%d levels written' % len(levels))


def main():
    write_levels(LEVELS, OUT, sys.argv[1:])


if __name__ == '__main__':
    main()
