#!/usr/bin/env python3
"""Plays main levels with their hint strokes disturbed, and with generic strokes in place of the hint.

    check_variations.py --game build/release/src/app/inkfrog LEVEL ...

For every level it writes a copy of the assets whose level file carries, in place of its hint,
(1) the hint with every point moved by up to 0.04 (three seeds), (2) the whole hint moved by
0.05 in each of four directions, and (3) a crumb of a line that falls away at once, and generic strokes that know nothing of the level: a straight
ramp from under each spout to the frog, a cup round each frog's mouth, a shelf under each spout.
Each copy is played with `inkfrog autoplay --mode draw`; a robust level wins (1) and (2), a level
that needs thought loses (3)."""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, '..', '..', 'assets')


def records(text):
    parts = text.split('|')
    return [parts[i:i + 3] for i in range(0, len(parts) - 2, 3)]


def write(recs):
    return '|'.join('|'.join(r) for r in recs)


def strokes_of(meta):
    return [[(h['position']['x'] + p['x'], h['position']['y'] + p['y']) for p in h['points']] for h in meta['hints']]


def with_strokes(recs, strokes):
    out = []
    for kind, place, data in recs:
        if kind == 'Metadata':
            meta = json.loads(data)
            meta['hints'] = [{'position': {'x': s[0][0], 'y': s[0][1], 'z': 0}, 'rotation': 0,
                              'points': [{'x': round(x - s[0][0], 3), 'y': round(y - s[0][1], 3)} for x, y in s]}
                             for s in strokes]
            data = json.dumps(meta, separators=(',', ':'))
        out.append([kind, place, data])
    return out


def where(recs, kind):
    return [tuple(map(float, r[1].split()[:2])) for r in recs if r[0] == kind]


def variants(recs):
    meta = json.loads(next(r[2] for r in recs if r[0] == 'Metadata'))
    hint = strokes_of(meta)
    out = []
    for seed in range(3):
        rnd = random.Random(seed)
        out.append(('jitter %d' % seed, [[(x + rnd.uniform(-0.04, 0.04), y + rnd.uniform(-0.04, 0.04)) for x, y in s]
                                         for s in hint]))
    for dx, dy in ((0.05, 0), (-0.05, 0), (0, 0.05), (0, -0.05)):
        out.append(('moved %+.2f %+.2f' % (dx, dy), [[(x + dx, y + dy) for x, y in s] for s in hint]))
    # A crumb of a line at the edge that falls away: the level must not win by itself.
    naive = [('nothing', [[(-4.6, 0.0), (-4.4, 0.0)]])]
    frogs = where(recs, 'Glass')
    for px, py in where(recs, 'Pipe'):
        for fx, fy in frogs:
            for drop in (1.0, 2.0):
                naive.append(('ramp %.0f' % drop, [[(px - 0.3 * (1 if fx > px else -1), py - drop), (fx, fy + 0.9)]]))
        for drop in (1.0, 2.0):
            naive.append(('shelf %.0f' % drop, [[(px - 0.8, py - drop), (px + 0.8, py - drop)]]))
    for fx, fy in frogs:
        naive.append(('cup', [[(fx - 1.1, fy + 1.6), (fx - 1.0, fy + 0.6), (fx + 1.0, fy + 0.6), (fx + 1.1, fy + 1.6)]]))
    return out, naive


def play(game, recs, level, tmp):
    path = os.path.join(tmp, 'Levels', 'Main', 'level_%d' % level)
    with open(path, 'w') as f:
        f.write(write(recs))
    env = dict(os.environ, SDL_VIDEODRIVER='offscreen', SDL_AUDIODRIVER='dummy')
    run = subprocess.run([game, 'autoplay', '--levels', str(level), '--mode', 'draw', '--assets', tmp,
                          '--data-dir', os.path.join(tmp, 'data')], env=env, capture_output=True, text=True)
    line = next((l for l in run.stdout.splitlines() + run.stderr.splitlines() if l.startswith('level %d:' % level)), '?')
    return 'won' in line.split(':', 1)[1] if ':' in line else False


def main():
    args = sys.argv[1:]
    k = args.index('--game')
    game = os.path.abspath(args[k + 1])
    levels = [int(a) for a in args[:k] + args[k + 2:]]
    tmp = tempfile.mkdtemp(prefix='inkfrog-variations-')
    try:
        shutil.copytree(ASSETS, tmp, dirs_exist_ok=True)
        for level in levels:
            with open(os.path.join(ASSETS, 'Levels', 'Main', 'level_%d' % level)) as f:
                recs = records(f.read())
            fair, naive = variants(recs)
            wins = [name for name, s in fair if play(game, with_strokes(recs, s), level, tmp)]
            falls = [name for name, s in naive if play(game, with_strokes(recs, s), level, tmp)]
            print('level %d: hint variations won %d of %d; naive strokes that win: %s' %
                  (level, len(wins), len(fair), ', '.join(falls) or 'none'), flush=True)
    finally:
        shutil.rmtree(tmp)


if __name__ == '__main__':
    main()
