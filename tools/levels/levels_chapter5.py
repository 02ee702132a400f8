# ---- Chapter 5: purple holes that swallow candy, blue boards the player taps away ----
# Read by make_levels.py after levels.py, with the same helpers. A stroke of one point is a tap.

# The curl of a line hooked over a steel peg, from its start below the peg's near side; mirrored
# for a line that runs left.
HOOK = [(0.0, 0.0), (-0.031, 0.218), (0.045, 0.424), (0.208, 0.572), (0.422, 0.625), (0.636, 0.572)]


def hook(peg, end, via=()):
    """A stroke that curls over the peg and runs, through `via`, to `end`."""
    m = 1 if end[0] > peg[0] else -1
    sx, sy = peg[0] - m * 0.422, peg[1] - 0.17
    return stroke(*([(sx + m * a, sy + b) for a, b in HOOK] + list(via) + [end]))


def peg_under(s, x, gap=0.42):
    """The height of a peg that holds the last straight piece of stroke `s` at x."""
    (x0, y0), (x1, y1) = s[-2:]
    k = (y1 - y0) / (x1 - x0)
    return y0 + k * (x - x0) - gap * math.sqrt(1 + k * k)


def hole(x, y, size=1.0):
    return rec('WaterDestroyer', x, y, 0, None, size, size)


def blue(x, y, w, h=0.3, angle=0):
    return board(x, y, w, h, angle, 'RemovableBoard')


def frog_by(x, y, wall, floor=1.8):
    """A frog on its floor with a wall on the side the candy must not fly past."""
    return [frog(x, y, board_w=floor), board(x + (0.95 if wall == 'right' else -0.95), y + 0.3, 0.3, 2.2)]


def box(x, top, w=1.9, h=1.4):
    """Two stone walls under a spout with a blue floor between them; returns the items and where to tap."""
    floor = (x, top - h + 0.05)
    return [board(x - w / 2, top - h / 2, 0.25, h), board(x + w / 2, top - h / 2, 0.25, h), blue(*floor, w - 0.25)], floor


def tap(at):
    return stroke(at)


def steel(x, y):
    return shape('BallStatic1', x, y)


# 41. Teach the hole: it waits under the spout; a ramp over the peg carries the candy past it.
s = hook((-4.0, 3.4), (1.6, 0.3))
level([pipe(-3.2, 6, count=45), hole(-3.2, 0.4, 2.2), steel(-4.0, 3.4), frog_by(2.8, -1.6, 'right'),
       steel(0.2, 0.79)], [s], ink=24.0)

# 42. The straight ramp to the frog runs through the hole; the line bends over it.
s = hook((-4.2, 3.2), (2.0, -1.0), via=[(0.5, 1.75)])
level([pipe(-3.5, 6, count=45), steel(-4.2, 3.2), hole(0.1, 0.5, 1.8), frog_by(3.1, -2.8, 'right'),
       steel(-0.2, 1.6)], [s], ink=29.0)

# 43. Twist: the hole hangs over the frog; the line is an umbrella that guards it, and a wall and
# a board bring the candy back.
s = hook((2.6, 3.5), (-1.2, 2.1))
level([pipe(0.6, 6, count=45), hole(0.6, 1.8, 1.8), steel(2.6, 3.5), board(-3.35, 0.5, 0.3, 2.6),
       board(-1.85, -1.1, 2.9, 0.3, -20), frog_by(0.4, -3.0, 'right'), steel(-0.7, 1.931)],
      [s], ink=16.5)

# 44. Combine with the sideways spout: thrown left from the right wall into a hole, the candy is
# turned back by a line in its arc to the frog under the spout, clear of the hot ball.
s = hook((0.4, 1.1), (2.4, -1.0))
level([pipe(4.0, 3.5, direction='left', count=45), hole(0.9, -1.2, 2.0), steel(0.4, 1.1),
       shape('HotBallStatic1', 1.7, -2.8), frog_by(3.3, -2.5, 'right'), steel(1.9, peg_under(s, 1.9))],
      [s], ink=13.5)

# 45. Teach the blue board: it closes the box under the spout; draw the ramp, then tap it away.
walls, floor = box(2.4, 5.3)
s = hook((3.6, 2.0), (-1.6, -0.6))
level([pipe(2.4, 6, count=45), walls, steel(3.6, 2.0), frog_by(-2.8, -2.4, 'left'),
       steel(-0.4, peg_under(s, -0.4))], [s, tap(floor)], ink=22.0)

# 46. Test: a slanted blue board turns the candy into a hole; clear it and catch the stream the
# other way.
s = hook((0.3, 1.4), (-1.9, -1.0))
level([pipe(-1.0, 6, count=45), blue(-0.8, 3.7, 2.4, 0.3, -25), hole(1.9, 2.0, 1.6), steel(0.3, 1.4),
       frog_by(-3.0, -2.8, 'left'), steel(-1.1, peg_under(s, -1.1))], [tap((-0.8, 3.7)), s], ink=14.5)

# 47. Twist: two blue boards; the box's floor goes, the slide that guards the hole stays.
walls, floor = box(3.0, 5.3, 1.7)
s = hook((1.0, 1.1), (-1.7, -0.8))
level([pipe(3.0, 6, count=45), walls, blue(2.7, 2.5, 2.6, 0.3, 20), hole(3.2, 1.2, 1.7), steel(1.0, 1.1),
       frog_by(-2.8, -2.6, 'left'), steel(-0.6, peg_under(s, -0.6))], [s, tap(floor)], ink=14.5)

# 48. Combine: two spouts over one blue floor, two frogs, two ramps; the floor holds both streams
# while the ramps are drawn.
left = hook((-0.5, 2.2), (-2.2, -0.7))
right = hook((0.5, 0.9), (2.2, -1.3))
level([pipe(-1.3, 6, count=45), pipe(1.3, 6, count=45), [board(x, 4.6, 0.25, 1.4) for x in (-2.25, 0, 2.25)],
       blue(0, 3.95, 4.25), hole(0, -3.2, 1.6), steel(-0.5, 2.2), steel(0.5, 0.9), frog_by(-3.2, -2.6, 'left'),
       frog_by(3.2, -3.2, 'right'), steel(-1.7, peg_under(left, -1.7)), steel(1.7, peg_under(right, 1.7))],
      [left, right, tap((0.9, 3.95))], ink=28.0)

# 49. Breather: a blue lid on the frog's mouth under an upward spout.
s = hook((-2.9, 2.3), (1.0, 0.55))
level([pipe(-2.3, 3.9, direction='up', velocity=2.5, count=45), steel(-2.9, 2.3), frog_by(2.165, -1.406, 'right'),
       blue(2.1, -0.45, 1.7, 0.25), hole(0.3, -1.8, 1.5), steel(0.1, peg_under(s, 0.1))],
      [tap((2.1, -0.45)), s], ink=17.5)

# 50. Hardest: a boxed spout over a hole pours right to one frog; a spout low on the left wall
# throws over the other frog toward a second hole; a hot ball between the ways.
walls, floor = box(-1.4, 5.3, 1.7)
top = hook((-2.4, 2.9), (2.0, 0.9))
low = hook((-0.6, -1.6), (-2.906, -2.406))
level([pipe(-1.4, 6, count=45), walls, hole(-1.3, 0.9, 1.4), steel(-2.4, 2.9), frog_by(3.2, -0.9, 'right'),
       steel(0.9, peg_under(top, 0.9)), pipe(-4.2, 1.4, direction='right', velocity=2.5, count=45), steel(-0.6, -1.6),
       hole(1.0, -2.8, 1.8), shape('HotBallStatic1', -1.2, -0.2), frog_by(-3.3, -4.006, 'left'),
       steel(-2.2, peg_under(low, -2.2))], [top, low, tap(floor)], ink=30.0)
