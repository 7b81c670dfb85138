/*
 * Forks a child that ignores SIGXFSZ, lowers its RLIMIT_FSIZE and runs the body, sending each
 * diagnostic line back through a pipe. The parent reads the pipe to end-of-file, reaps the child
 * and splits what arrived into lines.
 */
#include "filesizelimit.h"

#include "diagnostics.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

LimitedRun runWithFileSizeLimit(qint64 limitBytes, const std::function<int()> &body)
{
    LimitedRun run;
    int fds[2];
    if (::pipe(fds) != 0)
        return run;
    // Flushing before the fork keeps buffered output from being written once by each process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return run;
    }
    if (child == 0) {
        ::close(fds[0]);
        const int out = fds[1];
        Diagnostics::addSink([out](const QString &line) {
            const QByteArray bytes = line.toUtf8() + '\n';
            [[maybe_unused]] const ssize_t n = ::write(out, bytes.constData(), size_t(bytes.size()));
        });
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(limitBytes);
        // Exit code 125 means the limit could not be set; 123 below means the body threw.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(125);
        int code = 124;
        try {
            code = body();
        } catch (...) {
            code = 123;
        }
        std::fflush(stdout);
        ::_exit(code);
    }
    ::close(fds[1]);
    QByteArray received;
    char buffer[4096];
    for (;;) {
        // Reading ends at end-of-file once the child's write end closes at exit, since the parent
        // closed its own copy; an interrupted read is retried.
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            received.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal reports -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    for (const QByteArray &line : received.split('\n')) {
        if (!line.isEmpty())
            run.lines.append(QString::fromUtf8(line));
    }
    return run;
}

} // namespace testing_support
