#pragma once
// SIGTERM, SIGHUP and SIGINT (session logout, kill, Ctrl+C) end the program as a termination request
// does: open modal windows are closed as if cancelled, every message loop ends and the program block
// returns, destroying its modules and with them their connections. No dialog is left waiting for an
// answer that no one can give.

namespace ui {

// Installs the handling for the rest of the process; call once, after the QApplication exists.
void endOnTerminationSignals();

}  // namespace ui
