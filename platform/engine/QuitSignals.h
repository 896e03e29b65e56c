// The signals that end a program (SIGTERM, SIGINT, SIGHUP, SIGQUIT) turned into a request to quit:
// the handler only notes the signal, and the frame loops (the window's, the headless runs') see it
// and leave through their normal quit path, which saves. A second signal of the same kind ends the
// program at once, as it would have without the handler.
#pragma once

namespace eng {

// Installs the handlers (before SDL starts, which then keeps them). A signal that is ignored when
// the program starts (nohup ignores SIGHUP, a shell's background job SIGINT and SIGQUIT) stays
// ignored.
void InstallQuitSignalHandlers();
// The signal that asked the program to quit, or 0.
int QuitSignal();
// Forgets a noted signal (tests).
void ClearQuitSignal();

}  // namespace eng
