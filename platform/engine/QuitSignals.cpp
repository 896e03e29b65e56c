#include "platform/engine/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace eng {

namespace {

volatile std::sig_atomic_t g_signal = 0;

void NoteSignal(int signal) {
    g_signal = signal;
}

}  // namespace

void InstallQuitSignalHandlers() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        // A signal the program was started ignoring (nohup, a background job) stays ignored.
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_RESTART;  // the second one is not caught
        sigaction(signal, &action, nullptr);
    }
}

int QuitSignal() {
    return g_signal;
}

void ClearQuitSignal() {
    g_signal = 0;
}

}  // namespace eng
