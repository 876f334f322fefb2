/*
 * Routes SIGTERM, SIGINT and SIGHUP through a socket pair: the handler only writes the signal
 * number as one byte, and a QSocketNotifier on the read end calls readSignal in the event loop,
 * which hands it to the callback. The constructor installs the handlers and keeps the previous
 * ones, and the destructor puts them back.
 */
#include "app/terminationsignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> HandledSignals{SIGTERM, SIGINT, SIGHUP};

// Shared by every instance: the pipe is created once, and a later instance reuses it.
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[HandledSignals.size()];

void WriteSignal(int signal)
{
    const int savedErrno = errno;
    const char code = char(signal);
    // Async-signal-safe: one byte into the pipe, nothing else.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &code, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    if (signalPipe[0] < 0) {
        // If the pair cannot be made, no notifier or handler is installed, and the destructor sees
        // the null notifier and restores nothing.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
            return;
        ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);

    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes system calls that the signal interrupts resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < HandledSignals.size(); ++i)
        ::sigaction(HandledSignals[i], &action, &previousActions[i]);
}

TerminationSignals::~TerminationSignals()
{
    // Only a constructor that got as far as installing handlers has anything to restore.
    if (!m_notifier)
        return;
    for (size_t i = 0; i < HandledSignals.size(); ++i)
        ::sigaction(HandledSignals[i], &previousActions[i], nullptr);
}

void TerminationSignals::readSignal()
{
    char code = 0;
    // One byte per notification; a short or failed read leaves the callback uncalled.
    if (::read(signalPipe[0], &code, 1) != 1)
        return;
    if (m_onSignal)
        m_onSignal(int(code));
}
