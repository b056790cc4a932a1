// SIGINT (Ctrl+C) and SIGTERM: the command notices them, stops after a
// whole line of output, wipes its progress line and exits 128 plus the
// signal's number (130, 143).
#pragma once

namespace numerast {

// From now on the two signals are noted instead of ending the process at
// once; a second one of the same kind ends it as usual.
void CatchInterrupts();

// The number of the signal that arrived, 0 while none has.
int Interruption();

// The exit status for an interruption by signal.
constexpr int InterruptedStatus(int signal) { return 128 + signal; }

// Forgets a noted signal and lets both signals end the process again (for
// tests that interrupt a run of their own).
void ResetInterrupts();

}  // namespace numerast
