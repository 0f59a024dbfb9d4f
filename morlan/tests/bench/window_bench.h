/*
** What the window benchmarks share: the toolkit started as the program
** starts it (under xvfb-run without a display), the process's resident
** memory, and letting queued events and paints run.
*/
#ifndef WINDOW_BENCH_H
#define WINDOW_BENCH_H

// False, said on stderr, when there is no display.
bool StartToolkit(int argc, char **argv);

// Resident memory of this process in bytes.
long Resident();

// Runs what is queued: events, layouts, paints.
void Settle();

#endif
