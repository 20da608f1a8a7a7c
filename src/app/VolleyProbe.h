#pragma once
// A board to measure frames on (the browser test's probe): --probe opens level 1 on a run that
// keeps nothing, and Launch puts N balls in flight on it at once, spread below the bricks, each
// on a path of its own. The floor lets none land and the bricks take the hits without breaking,
// so the volley goes on as long as it is measured. On any other run it does nothing: it is no
// way to play.
class GameControll;
class ObjectPooler;

namespace VolleyProbe {
// The app allows it on a --probe run (the call also brings the page's probe into the browser
// build's link: it lives beside Launch).
void Allow(bool on);
// Puts n balls (1 to 20,000) in flight on the open level; the balls then flying, or 0 when this
// is no probe run, no level is open or n is out of range.
int Launch(int n);
// What Launch does once allowed, also for the benches: the floor lets no ball land and n balls
// leave from the same spread of places and angles every time. The balls the pool gave.
int Spread(GameControll& gc, ObjectPooler& balls, int n);
}  // namespace VolleyProbe
