/*
 * Blocks the stop signals in the calling thread, then has a detached thread wait for the first
 * one, run the cleanup to its end and raise that signal again.
 */
#include "base/signal_cleanup.h"

#include <csignal>
#include <initializer_list>
#include <pthread.h>
#include <thread>

void CleanUpOnSignals(void (*cleanup)())
{
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([signals, cleanup]() {
        int signal = 0;
        if (sigwait(&signals, &signal) != 0)
            return;
        cleanup();
        // Ended by the signal itself, so that the parent sees why.
        std::signal(signal, SIG_DFL);
        // This thread inherited the block, so without unblocking the signal, raise would only
        // leave it pending.
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, signal);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(signal);
    }).detach();
}
