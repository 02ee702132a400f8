#pragma once

namespace eng {

// Shape of a punch: the share of the punch vector applied at progress t (0..1).
// The motion is `vibrato` half-swings whose size falls linearly to zero: the first swing goes
// the full punch in its own direction, each following one swings back the other way scaled by
// `elasticity` (0 = never past the start, 1 = as far back as forward). It is exactly 0 at t = 0
// and t = 1, so a punch always ends where it started.
float PunchCurve(float t, int vibrato, float elasticity);

} // namespace eng
