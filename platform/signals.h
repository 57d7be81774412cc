// SIGINT and SIGTERM.  The handler only records the signal; the program's
// top looks at it after every wait and poll and ends the run with 128 + the
// signal number.  Reads, writes and waits of the platform that a signal
// interrupts give up and say so instead of going on.
#pragma once

#include <signal.h>

// Installs the handlers, without SA_RESTART: a read, write or open that is
// blocked when the signal arrives returns EINTR, so the loop around it sees
// the signal.
void installSignalHandlers();
// The signal recorded so far, 0 for none.
int pendingSignal();
// Forgets a recorded signal: what a new run starts from.
void forgetSignal();
// A descriptor (a pipe's non-blocking write end) the handler writes one byte
// to after recording a signal, so a wait that no signal interrupts (the
// window's) can be woken; -1 for none.
void setSignalWakeDescriptor(int descriptor);
// The signals the handlers take (SIGINT and SIGTERM), as a set for
// pthread_sigmask: a thread of ours blocks them, a wait lets them in.
sigset_t handledSignals();
