#!/usr/bin/env python3
"""Writes the Don't Drop levels (assets/Levels/DontDrop/level_N and count).

Every level stacks the frog on loose pieces above a landing board (a BoardStatic: the only kind
the frog may land on, so fixed supports are pegs and blocks, never BoardStatic). The pieces sleep
until the first tap, then everything falls under gravity, so a pile must stand on fixed supports.
Each piece to tap carries its place in the tap order as its label (the hint); the automatic
player taps them in that order: `inkfrog autoplay --game DontDrop --screenshots DIR`.

    make_dontdrop_levels.py [--game PATH_TO_INKFROG] [N ...]

With --game each file is passed through the game's own level writer (`inkfrog design --roundtrip`).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_levels as ml  # noqa: E402  (its helpers; its own table of main levels is not written)

OUT = os.path.join(ml.HERE, '..', '..', 'assets', 'Levels', 'DontDrop')
FROG_FOOT = 0.78   # from the frog's centre down to its soles
LANDING_H = 0.4


def frog(x, top):
    """A frog standing on a surface whose top is at `top`."""
    return ml.rec('Glass', x, top + FROG_FOOT, 0, {'manualSmile': True})


def landing(x, y, w=1.8):
    """The landing board; `y` is its top."""
    return ml.board(x, y - LANDING_H / 2, w, LANDING_H)


def plank(x, y, w, label='', h=0.3, angle=0):
    """A loose wooden plank; `y` is its centre."""
    return ml.rec('Board', x, y, angle, {'size': {'x': w, 'y': h}, 'customData': label})


def post(x, bottom, height, label=''):
    """A loose plank standing on end on a surface whose top is `bottom`."""
    return ml.rec('Board', x, bottom + height / 2, 0, {'size': {'x': 0.3, 'y': height}, 'customData': label})


def ball(x, bottom, label='', big=True):
    r = 0.48 if big else 0.34
    return ml.rec('Ball1' if big else 'Ball2', x, bottom + r, 0, {'customData': label})


def wedge(x, bottom, label='', flip=False):
    """The loose right-angled triangle lying on its long leg."""
    return ml.rec('Triangle1', x, bottom + 0.5, 0, {'customData': label}, sx=-1 if flip else 1)


PEG_R = {'BallStatic1': 0.295, 'BallStatic2': 0.495, 'BallStatic3': 0.695}


def pegs(x, top, gap, kind='BallStatic2'):
    """Two fixed round pegs whose tops are at `top`, `gap` apart (centre to centre)."""
    r = PEG_R[kind]
    return [ml.shape(kind, x - gap / 2, top - r), ml.shape(kind, x + gap / 2, top - r)]


def bridge(x, top, label, gap=3.0, kind='BallStatic1'):
    """A plank lying across two pegs; returns (items, the plank's top). The gap between the pegs
    lets the frog and its lid (2 units wide) fall through."""
    return [pegs(x, top, gap, kind), plank(x, top + 0.15, gap + 0.7, label)], top + 0.3


# Posts that a frog falls between stand this far apart (centre to centre): the lid passes. The
# landing board under posts is wide enough to carry them.
POSTS = 2.7


def tower(x, top, upper, lower, height=1.6):
    """Two storeys: a plank (`lower`) across pegs whose tops are at `top`, and `height` above it a
    plank (`upper`) across two fixed stone blocks that hang clear of the lower plank's ends.
    Returns (items, the top of the upper plank)."""
    block_top = top + 0.3 + height
    items = [bridge(x, top, lower)[0],
             [ml.shape('ShapeStatic1', x + side * 1.6, block_top - 0.38) for side in (-1, 1)],
             plank(x, block_top + 0.15, 4.0, upper)]
    return items, block_top + 0.3


def candy(x, y, count=40, interval=0.06):
    return ml.pipe(x, y, count=count, interval=interval)


LEVELS = []


def level(*items):
    LEVELS.append('|'.join(ml.flatten(list(items))))


# ---- the levels ------------------------------------------------------------------------------
# Landing boards sit low (top near y = -4); the frog starts near the middle of the screen.

# 1. One plank over two pegs: tap it and the frog drops onto the board.
b, top = bridge(0, -1.0, '1')
level(landing(0, -4), b, frog(0, top), candy(0, top + 3.2, 30))

# 2. The same, higher up and off to the left, with more candy on the lid.
b, top = bridge(-1.0, 0.5, '1')
level(landing(-1.0, -4.2), b, frog(-1.0, top), candy(-1.0, top + 3.0, 40))

# 3. A plank on two posts: tap the plank, not a post (a post topples the plank and the frog).
level(landing(0.6, -4, POSTS + 0.5), post(0.6 - POSTS / 2, -4, 2.0), post(0.6 + POSTS / 2, -4, 2.0), plank(0.6, -1.85, 3.2, '1'),
      frog(0.6, -1.7), candy(0.6, 2.0, 30))

# 4. Two planks, one above the other: the frog comes down step by step.
b1, top1 = bridge(0, 1.2, '1')
b2, top2 = bridge(0, -1.4, '2', gap=3.4)
level(landing(0, -4.2), b1, b2, frog(0, top1), candy(0, top1 + 3.0, 40))

# 5. A post standing in the landing spot: take it away first, then the plank.
b, top = bridge(0, -0.6, '2')
level(landing(0, -4, 2), post(0.35, -4, 1.4, '1'), b, frog(0, top), candy(0, top + 3.0, 40))

# 6. Three planks stacked flat on the board: peel them away from the top.
level(landing(0, -3.6, 2), plank(0, -3.45, 2.6, '3'), plank(0, -3.15, 2.6, '2'), plank(0, -2.85, 2.6, '1'),
      frog(0, -2.7), candy(0, 1.2, 40))

# 7. A wedge under the drop: it would tip the frog, so it goes first.
b, top = bridge(0.8, -0.4, '2')
level(landing(0.8, -4, 2), wedge(0.8, -4, '1'), b, frog(0.8, top), candy(0.8, top + 3.0, 40))

# 8. Two frogs, each on its own plank: both must land before the countdown runs.
bl, tl = bridge(-2.1, -0.5, '1', gap=2.9)
br, tr = bridge(2.1, 0.6, '2', gap=2.9)
level(landing(-2.1, -4), landing(2.1, -4), bl, br, frog(-2.1, tl), frog(2.1, tr), candy(-2.1, tl + 3.0, 30), candy(2.1, tr + 3.0, 30))

# 9. The plank on posts again, with a short post standing on the board between them.
level(landing(0, -4, POSTS + 0.5), post(-POSTS / 2, -4, 2.4), post(POSTS / 2, -4, 2.4), post(-0.3, -4, 1.2, '1'),
      plank(0, -1.45, 3.2, '2'), frog(0, -1.3), candy(0, 2.4, 30))

# 10. A tower: the frog on a plank across two stone blocks, a second plank below. Top first.
t, top = tower(0, -1.6, '1', '2')
level(landing(0, -4.2, 2), t, frog(0, top), candy(0, top + 3.0, 40))

# 11. Breather: a high single plank with a long fall and a thick stream of candy.
b, top = bridge(1.0, 1.6, '1', kind='BallStatic2', gap=3.4)
level(landing(1.0, -4.4, 2), b, frog(1.0, top), candy(1.0, top + 3.0, 40, 0.04))

# 12. Two obstacles below: a ball and a wedge, then the plank.
b, top = bridge(0, -0.2, '3')
level(landing(0, -4, 2), ball(-0.55, -4, '1', big=False), wedge(0.6, -4, '2'), b, frog(0, top), candy(0, top + 3.0, 40))

# 13. Two frogs on one wide board, each on its own stack of two planks.
level(landing(0, -3.8, 5.2), plank(-1.5, -3.65, 1.8, '2'), plank(-1.5, -3.35, 1.8, '1'), frog(-1.5, -3.2),
      plank(1.5, -3.65, 1.8, '4'), plank(1.5, -3.35, 1.8, '3'), frog(1.5, -3.2), candy(-1.5, 0.8, 30), candy(1.5, 0.8, 30))

# 14. Steps down: the frog drops onto a lower plank with a ball on it, which must go before the last plank.
b1, t1 = bridge(0.4, 1.0, '1')
b2, t2 = bridge(0.4, -1.6, '3', gap=3.4)
level(landing(0.4, -4.3, 2.4), b1, b2, ball(-0.9, t2, '2', big=False), frog(0.4, t1), candy(0.4, t1 + 2.4, 30))

# 15. Posts on the board and a wedge between them: the wedge first, or the frog slides off it.
level(landing(-0.5, -4, POSTS + 0.5), post(-0.5 - POSTS / 2, -4, 1.6), post(-0.5 + POSTS / 2, -4, 1.6), wedge(-0.5, -4, '1', flip=True),
      plank(-0.5, -2.25, 3.2, '2'), frog(-0.5, -2.1), candy(-0.5, 1.8, 30))

# 16. Two frogs, two piles on posts: each frog's plank, then what would stop it.
level(landing(-2.05, -4.2, POSTS + 0.3), landing(2.05, -4.2, POSTS + 0.3),
      post(-3.4, -4.2, 1.8), post(-0.7, -4.2, 1.8), plank(-2.05, -2.25, 3.1, '1'), frog(-2.05, -2.1),
      post(0.7, -4.2, 1.8), post(3.4, -4.2, 1.8), post(2.4, -4.2, 1.0, '2'), plank(2.05, -2.25, 3.1, '3'), frog(2.05, -2.1),
      candy(0, 1.6, 40))

# 17. A stack of three planks over pegs, the frog on top: peel them one by one from the top.
level(landing(0, -4.2, 2), pegs(0, -1.0, 3.0), plank(0, -0.85, 3.9, '3'), plank(0, -0.55, 3.5, '2'), plank(0, -0.25, 3.1, '1'),
      frog(0, -0.1), candy(0, 3.0, 40))

# 18. The tower with a wedge in the landing spot.
t, top = tower(0.5, -1.4, '2', '3', height=1.4)
level(landing(0.5, -4.3, 2), wedge(0.5, -4.3, '1', flip=True), t, frog(0.5, top), candy(0.5, top + 2.8, 40))

# 19. Two frogs over obstacles, high and low.
bl, tl = bridge(-2.1, 0.4, '2', gap=2.9)
br, tr = bridge(2.1, -1.2, '4', gap=2.9)
level(landing(-2.1, -4.2), landing(2.1, -4.2), post(-1.8, -4.2, 1.4, '1'), wedge(2.1, -4.2, '3'), bl, br,
      frog(-2.1, tl), frog(2.1, tr), candy(-2.1, tl + 3.0, 40), candy(2.1, tr + 3.0, 40))

# 20. The last: the tower over a ball and a wedge, and candy pouring hard.
t, top = tower(0, -1.8, '3', '4')
level(landing(0, -4.4, 2), ball(-0.55, -4.4, '1', big=False), wedge(0.6, -4.4, '2'), t, frog(0, top),
      candy(0, top + 2.8, 40, 0.05))


def main():
    ml.write_levels(LEVELS, OUT, sys.argv[1:])


if __name__ == '__main__':
    main()
