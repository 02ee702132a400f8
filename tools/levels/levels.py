# The main levels, in order. Helpers come from make_levels.py. Drawn lines are solid bodies that
# fall, so every solution stroke must rest on or hook round something: the ramps hang on a peg by
# a hook round its uphill side and rest on a second peg (a plain line laid on two round pegs
# slides off them), and the bridges lie flat on two boards.
import math as _m


def cane(peg_at, angle, length, side=1, r=0.295, peg='BallStatic1', lower_at=0.85):
    """A ramp hooked on a peg at `peg_at`, `angle` degrees below the horizontal, running down to
    the right (side 1) or the left (side -1). Returns (items, stroke, end point)."""
    px, py = peg_at
    a = _m.radians(angle)
    d = (side * _m.cos(a), -_m.sin(a))
    n = (-d[1] * side, d[0] * side)  # upward normal
    R = r + 0.16
    tn = _m.degrees(_m.atan2(n[1], n[0]))
    start = tn + side * 140
    pts = []
    for k in range(6):
        t = _m.radians(start + (tn - start) * k / 5)
        pts.append((px + R * _m.cos(t), py + R * _m.sin(t)))
    end = (pts[-1][0] + d[0] * length, pts[-1][1] + d[1] * length)
    pts.append(end)
    lx, ly = pts[-2][0] + d[0] * length * lower_at, pts[-2][1] + d[1] * length * lower_at
    g = r + 0.16
    items = [shape(peg, px, py), shape(peg, lx - n[0] * g, ly - n[1] * g)]
    return items, stroke(*[(round(x, 3), round(y, 3)) for x, y in pts]), end


def under(end, side, dy, angle=32, speed=3.6):
    """Where a frog dy below a ramp's end catches the candy that leaves it: a little short of
    where the candy would land, with a wall behind the frog for the candy that flies further."""
    a = _m.radians(angle)
    vx, vy = speed * _m.cos(a), speed * _m.sin(a)
    t = (-vy + _m.sqrt(vy * vy + 4 * 4.9 * dy)) / (2 * 4.9)
    return (end[0] + side * vx * t * 0.8, end[1] - dy)


def inside(at, limit=3.3):
    """`at` pulled in from the side walls, so that a frog and the wall behind it stay on screen."""
    return (max(-limit, min(limit, at[0])), at[1])


def catch(at, side, wall=True, board_w=2.0):
    """A frog at `at`, on its board, with a wall behind it on the far side."""
    x, y = at
    items = frog(x, y, board_w=board_w)
    if wall:
        items.append(board(x + side * 0.95, y + 0.3, 0.3, 2.2))
    return items


# ---- Chapter 1 ----

# 1. One ramp carries the candy over to the frog (the tutorial hand traces it).
i, s, e = cane((-3.2, 3.0), 32, 4.2)
level([pipe(-2.7, 5.6, count=40), i, catch(under(e, 1, 2.0), 1)], [s])

# 2. The same idea the other way round, with a ball in the straight fall.
i, s, e = cane((3.0, 3.4), 32, 4.4, side=-1)
level([pipe(2.5, 6.0, count=40), i, shape('BallStatic2', 2.4, -2.0), catch(under(e, -1, 2.2), -1)], [s])

# 3. A steeper, shorter ramp down to a frog on a high post.
i, s, e = cane((-2.8, 4.0), 40, 3.2)
fx, fy = under(e, 1, 2.0, angle=40)
level([pipe(-2.2, 6.2, count=40), i, catch((fx, fy), 1, board_w=1.6), board(fx, fy - 3.0, 0.4, 3.6)], [s])

# 4. The spout throws the candy across a gap between two boards: a flat line laid on both
# bridges it, and the candy rolls over to the frog.
level([pipe(-3.9, 4.4, direction='right', velocity=2.5, count=40), board(-3.0, 2.6, 1.2), board(1.1, 2.6, 1.0),
       catch((2.7, 0.4), 1)], [stroke((-3.3, 2.9), (1.4, 2.9))])

# 5. A spout pointing left, from the right wall.
i, s, e = cane((2.6, 2.0), 30, 4.2, side=-1)
level([pipe(4.2, 4.5, direction='left', velocity=2.0, count=40), i, catch(under(e, -1, 2.0, angle=30), -1)], [s])

# 6. Two spouts, two frogs, two ramps leading outwards.
i1, s1, e1 = cane((-0.8, 3.4), 36, 1.6, side=-1)
i2, s2, e2 = cane((0.8, 3.4), 36, 1.6, side=1)
level([pipe(-1.4, 6.0, count=40), pipe(1.4, 6.0, count=40), i1, i2,
       catch(under(e1, -1, 1.8, angle=36), -1), catch(under(e2, 1, 1.8, angle=36), 1), shape('TriangleStatic1', 0, -1.0)], [s1, s2])

# 7. A spout pointing up: the candy rises and falls back onto the ramp.
i, s, e = cane((-3.0, 1.6), 30, 4.2)
level([pipe(-2.3, 3.2, direction='up', velocity=3.0, count=40), i, catch(under(e, 1, 2.0, angle=30), 1)], [s])

# 8. Two spouts pour on either side of a block; two ramps bring both streams to one frog.
i1, s1, e1 = cane((-3.6, 3.2), 35, 2.6)
i2, s2, e2 = cane((3.6, 3.2), 35, 2.6, side=-1)
level([pipe(-3.0, 6.0, count=30), pipe(3.0, 6.0, count=30), i1, i2, shape('ShapeStatic2', 0, 4.0),
       frog(0, e1[1] - 3.2)], [s1, s2])

# 9. A no-drawing zone hides the easy place; the ramp goes under it.
i, s, e = cane((-3.2, 1.2), 30, 4.4)
level([pipe(-2.6, 6.0, count=40), rec('DisabledZone1', -0.2, 4.0, 0, {'size': {'x': 4.0, 'y': 2.0}}),
       i, catch(under(e, 1, 2.0, angle=30), 1)], [s])

# 10. Hot obstacles in the way of the fall; the ramp carries the candy past them.
i, s, e = cane((3.2, 3.6), 34, 4.4, side=-1)
level([pipe(2.7, 6.2, count=45), i, shape('HotBallStatic1', 2.6, -0.4), shape('HotTriangleStatic1', 1.0, -2.5),
       catch(under(e, -1, 2.0, angle=34), -1)], [s])


# ---- Chapter 2 ----

def zigzag(peg1, len1, len2, angle=32, side=1, drop=0.9):
    """Two ramps in series: the first runs down towards `side`, the second, hooked further on,
    brings the candy back. Returns (items, strokes, end of the second ramp)."""
    i1, s1, e1 = cane(peg1, angle, len1, side=side)
    peg2 = (e1[0] + side * 1.7, e1[1] - drop)
    i2, s2, e2 = cane(peg2, angle, len2, side=-side)
    return i1 + i2, [s1, s2], e2


# 11. Two ramps in a row: the candy runs right, then back left.
i, ss, e = zigzag((-3.4, 4.2), 3.2, 3.6)
level([pipe(-2.9, 6.2, count=45), i, catch(under(e, -1, 2.0), -1)], ss)

# 12. The candy pours onto one arm of a pinned cross, which turns under it and throws the candy
# to the right; a ramp there saves it from the hot floor.
i, s, e = cane((-1.6, 1.4), 32, 3.6)
level([pipe(-2.0, 6.0, count=50), pin_shape(2, -2.5, 3.8, angle=20), i,
       board(-2.0, -6.2, 3.4, 0.2, kind='HotBoardStatic'), catch(under(e, 1, 2.0), 1)], [s])

# 13. A ball sleeps on a shelf until the candy starts, then rolls away from the frog.
i, s, e = cane((3.0, 3.0), 30, 4.4, side=-1)
level([pipe(2.4, 5.8, count=45), i, board(3.0, -1.5, 2.0, angle=-20), shape('Ball2', 2.6, -0.9),
       catch(under(e, -1, 2.0, angle=30), -1)], [s])

# 14. A ball splits the stream over the frog's head; two strokes make a funnel that brings both
# halves back together into its mouth.
i1, s1, e1 = cane((-2.5, 2.8), 30, 1.5, side=1)
i2, s2, e2 = cane((2.5, 2.8), 30, 1.5, side=-1)
level([pipe(0, 6.0, count=50, radius=0.05), shape('BallStatic3', 0, 4.4), i1, i2,
       frog(0, e1[1] - 2.2, board_w=2.4)], [s1, s2])

# 15. A no-drawing zone on each side leaves one gap for the ramp.
i, s, e = cane((-3.2, 2.4), 30, 4.6)
level([pipe(-2.6, 6.0, count=45), rec('DisabledZone1', 0.6, 3.4, 0, {'size': {'x': 3.0, 'y': 1.2}}),
       rec('DisabledZone1', -0.6, -0.6, 0, {'size': {'x': 2.6, 'y': 1.0}}), i, catch(under(e, 1, 2.0, angle=30), 1)], [s])

# 16. Two frogs by the walls; their spouts throw the candy inwards, the ramps bring it back.
i1, s1, e1 = cane((-1.2, 2.2), 40, 1.6, side=-1)
i2, s2, e2 = cane((1.2, 2.2), 40, 1.6, side=1)
level([pipe(-4.2, 4.4, direction='right', velocity=3.0, count=40), pipe(4.2, 4.4, direction='left', velocity=3.0, count=40),
       i1, i2, catch(under(e1, -1, 1.6, angle=40), -1, board_w=1.8), catch(under(e2, 1, 1.6, angle=40), 1, board_w=1.8)], [s1, s2])

# 17. A bar hangs on its pin in the candy's way: the stream knocks it aside and swings it
# upright, and the candy slides down its side onto the ramp.
i, s, e = cane((-2.0, 1.6), 32, 3.6)
level([pipe(-2.6, 6.0, count=45), pin_shape(1, -3.1, 3.8, angle=-20), i, catch(under(e, 1, 2.0), 1)], [s])

# 18. A steep ramp from a spout pointing up, around a triangle.
i, s, e = cane((2.8, 1.4), 38, 3.4, side=-1)
level([pipe(2.2, 3.0, direction='up', velocity=2.5, count=45), i, shape('TriangleStatic2', 3.6, -2.0),
       catch(under(e, -1, 2.0, angle=38), -1)], [s])

# 19. From the right wall the spout throws the candy over a gap above a hot ball; a flat line on
# the two boards bridges it, and the candy rolls on to the frog.
level([pipe(3.9, 4.0, direction='left', velocity=2.5, count=45), board(3.0, 2.2, 1.2), board(-1.0, 2.2, 1.0),
       shape('HotBallStatic1', 1.0, 0.4), catch((-2.6, 0.0), -1)], [stroke((3.3, 2.5), (-1.3, 2.5))])

# 20. Three spouts into one frog: a ramp from each side under the outer spouts.
i1, s1, e1 = cane((-3.6, 3.0), 35, 2.6)
i2, s2, e2 = cane((3.6, 3.0), 35, 2.6, side=-1)
level([pipe(-3.0, 6.0, count=25), pipe(0, 6.2, count=20), pipe(3.0, 6.0, count=25), i1, i2,
       shape('BallStatic3', 0, 3.2), frog(0, e1[1] - 3.2)], [s1, s2])
