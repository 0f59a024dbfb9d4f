/*
** The end of a process that SIGINT, SIGTERM or SIGHUP stops: the signals are
** taken by a thread of their own, which runs the cleanup in an ordinary
** context (it may take locks and remove folders) and then ends the process
** by the same signal.  Call it first in main, before any other thread starts,
** so that every thread inherits the blocked signals.
*/
#ifndef SIGNAL_CLEANUP_H
#define SIGNAL_CLEANUP_H

void CleanUpOnSignals(void (*cleanup)());

#endif
