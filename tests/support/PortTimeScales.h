#pragma once
// The port's time scale (TSerial::timeScale) for rows on a simulated meter. It shortens the port's
// fixed waits (the 12 empty reads that make a meter silent, 24 s at scale 1; the point where a
// meter at work is woken last, 16 s; the ready wait's bound), not the answer times it learns.

namespace cvtest {

// A whole transfer's: a silent wait costs 3.6 s and a meter at work is woken last at 2.4 s, so a
// loaded machine's pause of the simulator (half a second and more on two busy cores) is never
// taken for a silent meter, and a healthy answer always comes before the last wake.
constexpr double kTransferTimeScale = 0.15;

// A row whose point is a meter that does not answer (silent, switched off, unplugged) or a wait
// out to its bound: a silent wait costs 480 ms.
constexpr double kQuickSilenceTimeScale = 0.02;

}  // namespace cvtest
