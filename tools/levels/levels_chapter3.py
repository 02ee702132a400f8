# ---- Chapter 3: pinned boards (gates the candy pushes open, shelves that hold until loaded) and
# several spouts and frogs whose flow must be split, merged or sent each its own way ----
# Read by make_levels.py after levels.py, with the same helpers.


def gate_house(x0, y, side, w=3.2, tilt=26, cover=1.2, gate_h=1.2, gate_mass=0.05, frog_dx=0.6, frog_dy=1.7, stop=0.0):
    """A chute from x0 (its top at height y there) running `w` towards `side`, sloping down by
    `tilt` degrees into a little house: its roof runs parallel over the chute from `cover` past the
    chute's start to the far wall, a gate hangs from the roof over the chute's end and the frog
    sits below, against the wall; a `stop` high post at the chute's start catches candy that comes
    in too fast. The candy can only come in at the chute's open start; a line
    aimed straight at the frog meets the roof, and what lands on the roof rolls off past the wall."""
    t = _m.tan(_m.radians(tilt))
    top = lambda x: y - t * abs(x - x0)  # the chute's top surface
    lift = gate_h + 0.12                 # from the chute's top up to the roof's underside
    xe = x0 + side * w
    gx = xe - side * 0.3
    fx, fy = xe + side * frog_dx, top(xe) - frog_dy
    wall_x = fx + side * 1.0
    floor_y = fy - 0.98
    rx0, rx1 = x0 + side * cover, wall_x + side * 0.15
    roof_mid = (rx0 + rx1) / 2
    roof_len = abs(rx1 - rx0) / _m.cos(_m.radians(tilt))
    wall_top = top(wall_x) + lift
    items = [board(x0 + side * w / 2, top(x0 + side * w / 2) - 0.15 / _m.cos(_m.radians(tilt)), w / _m.cos(_m.radians(tilt)), angle=-side * tilt),
             pin_board(gx, top(gx) + lift, gate_h, angle=90, pivot=(gate_h / 2, 0), mass=gate_mass),
             board(roof_mid, top(roof_mid) + lift + 0.12, roof_len, 0.24, angle=-side * tilt),
             board(wall_x, (floor_y + wall_top) / 2, 0.3, wall_top - floor_y)]
    # The front wall closes the room under the chute, so nothing comes in below it.
    front_top = top(x0 + side * 0.3) - 0.3
    items.append(board(x0 + side * 0.3, (floor_y + front_top) / 2, 0.24, front_top - floor_y))
    if stop:
        items.append(board(x0 - side * 0.1, top(x0) + stop / 2 - 0.2, 0.3, stop))
    items += frog(fx, fy, board_w=1.8)
    return items


def shelf(pin_x, y, w, arm, stop_side, mass=1.0):
    """A shelf pinned `arm` from its middle: its longer arm (on `stop_side`) rests on a peg under its
    end, so it holds level until the candy on the short arm outweighs it and tips it over. A post
    beyond the long arm's end keeps the pile from spilling that way."""
    cx = pin_x + stop_side * arm
    peg_x = cx + stop_side * (w / 2 - 0.25)
    post_x = cx + stop_side * (w / 2 + 0.2)
    return [pin_board(pin_x, y, w, pivot=(-stop_side * arm, 0), mass=mass), shape('BallStatic1', peg_x, y - 0.45),
            board(post_x, y + 0.3, 0.24, 1.0)]


# 21. Teach the gate: the frog sits in a house under the spout, its door round the other side. A
# line straight down to the frog meets the roof; the ramp carries the candy over the roof to the
# open end of the chute, and the candy runs down it and pushes the gate open.
i, s, e = cane((2.5, 4.2), 26, 3.0, side=-1)
level([pipe(1.9, 6.0, count=40), i, gate_house(-1.9, 1.4, 1, w=3.2, stop=1.6)], [s])

# 22. Teach the shelf that holds until loaded: the candy piles on its short arm until it tips and
# pours off its end; a no-draw zone under the spout keeps the ramp out of the straight fall.
i, s, e = cane((3.4, 2.2), 30, 4.0, side=-1)
level([pipe(1.9, 6.0, count=50), shelf(1.5, 5.0, 2.6, 0.5, -1), i, catch(under(e, -1, 2.0, angle=30), -1)], [s])

# 23. The gate again: the house stands in the middle with its door towards the right wall, far from
# the spout; one long ramp carries the candy over a hot ball and the roof to the chute's open end.
i, s, e = cane((-3.2, 4.4), 20, 5.4)
level([pipe(-2.7, 6.0, count=45), shape('HotBallStatic1', -0.6, 2.2), i, gate_house(3.3, 1.2, -1, w=3.0, stop=1.6)], [s])

# 24. Split: one spout over a big ball, two frogs in two houses back to back, their doors out by
# the walls. Each half of the stream needs its own ramp over its roof; a no-draw strip under the
# ball keeps one tent-shaped line from serving both.
i1, s1, e1 = cane((-0.9, 3.3), 20, 2.6, side=-1)
i2, s2, e2 = cane((0.9, 3.3), 20, 2.6, side=1)
level([pipe(0, 6.0, count=75, radius=0.05), shape('BallStatic3', 0, 4.7), i1, i2,
       gate_house(-4.0, 0.6, 1, w=2.4, stop=2.8), gate_house(4.0, 0.6, -1, w=2.4, stop=2.8),
       rec('DisabledZone1', 0, 3.0, 0, {'size': {'x': 0.5, 'y': 1.4}})], [s1, s2])

# 25. A breather: two spouts, two frogs, one above the other's ramp; each stream its own ramp.
i1, s1, e1 = cane((-3.4, 4.4), 32, 2.6)
i2, s2, e2 = cane((3.4, 1.0), 32, 2.8, side=-1)
level([pipe(-2.9, 6.0, count=40), pipe(3.0, 3.4, direction='up', velocity=2.0, count=40), i1, i2,
       catch(under(e1, 1, 1.5), 1, board_w=1.8), catch(under(e2, -1, 1.8), -1)], [s1, s2])

# 26. The gate with a no-draw zone: the spout pours over the house's roof and the door is at the far
# left; a dark zone fills the sky over the door, so the ramp must run low, just over the roof.
i, s, e = cane((3.6, 4.0), 22, 4.0, side=-1)
level([pipe(3.0, 6.0, count=40), i, rec('DisabledZone1', -1.0, 4.3, 0, {'size': {'x': 2.8, 'y': 1.2}}),
       gate_house(-1.6, 1.4, 1, w=3.2, stop=1.4)], [s])

# 27. Twist: the shelf is the frog's lid. Candy on its long arm only presses it onto its peg; the
# ramp must carry the candy past the pin to the short arm over the frog, which tips and pours.
i, s, e = cane((-3.4, 4.6), 20, 5.0)
level([pipe(-2.9, 6.0, count=45), i, shelf(1.4, 2.4, 3.4, 0.5, -1),
       frog(2.4, 0.4, board_w=1.8), board(3.35, 1.0, 0.3, 3.2)], [s])

# 28. Shelf and gate together: the shelf under the spout tips right when loaded and pours over the
# house's roof; the house's door is at the far left, so one long ramp under the shelf's end runs
# back over the roof to the chute.
i, s, e = cane((3.4, 3.6), 22, 5.6, side=-1)
level([pipe(1.9, 6.0, count=70), shelf(1.5, 5.0, 2.6, 0.5, -1), i,
       gate_house(-2.8, -0.4, 1, w=3.4, stop=2.6)], [s])

# 29. Split to two kinds of board: a big ball halves the stream; the left half goes over the roof
# to the door by the left wall, the right half past the pin of the lid over the second frog. The
# no-draw strip under the ball again keeps one line from serving both.
i1, s1, e1 = cane((-0.9, 3.3), 20, 2.6, side=-1)
i2, s2, e2 = cane((0.9, 3.3), 20, 2.0, side=1)
level([pipe(0, 6.0, count=90, radius=0.05), shape('BallStatic3', 0, 4.7), i1, i2,
       gate_house(-4.0, 0.6, 1, w=2.4, stop=2.8), shelf(3.0, 1.6, 2.6, 0.4, -1),
       frog(3.5, -0.4, board_w=1.8), board(4.45, 0.2, 0.3, 3.2),
       rec('DisabledZone1', 0, 3.0, 0, {'size': {'x': 0.5, 'y': 1.4}})], [s1, s2])

# 30. The hardest: two spouts, two frogs. The top spout pours onto the roof of a house whose door
# is by the right wall (what rolls off the roof is thrown away to the left), so its ramp must carry
# the candy over the roof; the spout low on the right wall throws its candy left under the house,
# and the second ramp catches it and carries it over a hot ball to the frog at the bottom.
i1, s1, e1 = cane((0.0, 4.8), 20, 3.4)
i2, s2, e2 = cane((3.7, -2.6), 16, 4.0, side=-1)
level([pipe(0.4, 6.0, count=60), pipe(4.2, -1.6, direction='left', velocity=2.0, count=50),
       i1, gate_house(4.0, 2.6, -1, w=2.4, stop=2.4), board(-1.9, 1.3, 3.2, angle=20),
       i2, shape('HotBallStatic1', 1.2, -4.1), catch(under(e2, -1, 1.6, angle=16), -1)], [s2, s1])
