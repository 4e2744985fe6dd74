#ifndef BENCH_ENDTOEND_FLOOD_RUN_H
#define BENCH_ENDTOEND_FLOOD_RUN_H

// The real client flooded with chunks announced far from the player, by a
// scripted server once the world around the player is drawn: how long the
// flood takes to be turned away, and how long the ticks pause meanwhile.
// Prints the figures; false when the run gave none.
bool benchFlood();

#endif
