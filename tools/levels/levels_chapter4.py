# ---- Chapter 4: seesaws that tip under the candy, spouts that throw sideways or upward ----
# Read by make_levels.py after levels.py, with the same helpers.

# 31. A seesaw under the spout: the candy lands right of its pin, the board tips and pours it off
# its right end; a ramp below carries it back left to the frog.
i, s, e = cane((3.2, 1.2), 30, 3.8, side=-1)
level([pipe(1.5, 6.0, count=50), pin_board(0.6, 3.6, 2.6), i, catch(under(e, -1, 2.0, angle=30), -1)], [s])

# 32. The seesaw tips away from the frog: the ramp goes under its far end and brings the candy
# back under the board, past a hot ball, to the frog on the right.
i, s, e = cane((-3.3, 1.0), 30, 4.0)
level([pipe(-0.2, 6.0, count=50), pin_board(0.6, 3.6, 2.8), i, shape('HotBallStatic1', 0.4, -2.8),
       catch(under(e, 1, 2.0, angle=30), 1)], [s])

# 33. The spout throws the candy sideways from the wall: the ramp catches it in flight and turns
# it back to the frog under the spout.
i, s, e = cane((-0.6, 1.4), 30, 2.4, side=-1)
level([pipe(-4.2, 4.4, direction='right', velocity=2.5, count=45), i,
       catch(inside(under(e, -1, 1.6, angle=30)), -1, board_w=1.8)], [s])

# 34. A breather: the spout points up from low on the right; the candy rises, falls back and
# the ramp under it runs to the frog on the left.
i, s, e = cane((2.9, 0.8), 30, 4.2, side=-1)
level([pipe(2.3, 2.4, direction='up', velocity=2.5, count=45), i, catch(under(e, -1, 2.0, angle=30), -1)], [s])

# 35. The spout on the right wall throws its candy onto the right arm of a seesaw, which tips and
# pours it down by the wall; the ramp there brings it back left to the frog.
i, s, e = cane((3.7, 0.4), 30, 4.0, side=-1)
level([pipe(4.2, 4.4, direction='left', velocity=2.0, count=50), pin_board(2.2, 2.4, 2.6), i,
       catch(under(e, -1, 2.0, angle=30), -1)], [s])

# 36. A seesaw tips left under the candy; a no-drawing zone fills the easy place for the ramp on
# the right, so the ramp hangs low under the board's end and runs beneath the zone.
i, s, e = cane((-3.2, 0.2), 28, 4.0)
level([pipe(-1.9, 6.0, count=50), pin_board(-1.0, 3.8, 2.6),
       rec('DisabledZone1', 1.8, 2.0, 0, {'size': {'x': 2.8, 'y': 1.6}}), i,
       catch(under(e, 1, 2.0, angle=28), 1)], [s])

# 37. The spout points up over open ground, far from the frog: what falls back straight is lost,
# so one long ramp must start right under the spout and pass over the hot ball to the frog.
i, s, e = cane((2.9, 0.8), 30, 4.0, side=-1)
level([pipe(2.3, 2.4, direction='up', velocity=3.0, count=50), i, shape('HotBallStatic1', 0.8, -1.8),
       catch(inside(under(e, -1, 2.0, angle=30)), -1)], [s])

# 38. Two spouts, two frogs: one throws its candy from the left wall over its frog's head, one
# points up in the middle; each needs its own ramp.
i1, s1, e1 = cane((-1.0, 1.6), 34, 1.8, side=-1)
i2, s2, e2 = cane((0.3, 0.8), 32, 1.8, side=1)
level([pipe(-4.2, 4.6, direction='right', velocity=3.5, count=40), pipe(1.0, 2.4, direction='up', velocity=2.5, count=40),
       i1, i2, catch(inside(under(e1, -1, 1.6, angle=34)), -1, board_w=1.8),
       catch(inside(under(e2, 1, 1.6, angle=32)), 1, board_w=1.8)], [s1, s2])

# 39. A breather: a seesaw tips under the candy and a shallow ramp on the left takes it to the
# frog standing low in the middle.
i, s, e = cane((-3.0, 1.4), 26, 2.6)
level([pipe(-2.0, 6.0, count=45), pin_board(-1.2, 3.8, 2.4), i, catch(under(e, 1, 1.8, angle=26), 1)], [s])

# 40. Everything at once: a seesaw pours the top spout's candy to the left, a spout low on the
# right wall throws its candy into the middle; two ramps, two frogs, hot shapes below.
i1, s1, e1 = cane((-3.3, 0.8), 30, 2.8)
i2, s2, e2 = cane((2.0, 0.4), 34, 1.6, side=1)
level([pipe(-1.9, 6.0, count=45), pipe(4.2, 2.4, direction='left', velocity=2.0, count=40),
       pin_board(-1.0, 3.6, 2.6), shape('HotBallStatic1', -3.4, -2.6), shape('HotTriangleStatic1', -0.2, -4.6), i1, i2,
       catch(under(e1, 1, 2.0, angle=30), 1), catch(inside(under(e2, 1, 1.6, angle=34)), 1, board_w=1.8)], [s1, s2])
