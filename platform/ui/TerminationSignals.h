#pragma once
// SIGTERM, SIGHUP and SIGINT (session logout, kill, Ctrl+C) end the program with exit status 0 and no
// dialog left waiting for an answer that no one can give. With the main window waiting for its user
// the signal is a termination request, as "Sair": the program block returns and destroys its modules,
// which detach their connections. While a dialog or form waits (or other work is under way) nothing of
// that work resumes, as when the desktop session ends: every connection is detached at once, rolling
// back what was not committed, so only what the program had saved stays.

namespace ui {

// Installs the handling for the rest of the process; call once, after the QApplication exists.
void endOnTerminationSignals();

}  // namespace ui
