#pragma once
// Runs part of a test in a child process whose files cannot grow past a given size: a write
// beyond it fails (EFBIG) as on a full disk, without root and without mounting anything.

#include <QStringList>
#include <functional>

namespace testing_support {

struct LimitedRun {
    // The body's return value; -1 when the child did not end normally (a signal).
    int exitCode = -1;
    // The diagnostic lines the child printed, in order.
    QStringList lines;
};

// Forks; the child lowers its file-size limit to `limitBytes` (SIGXFSZ ignored, so the write
// fails instead of killing it), runs `body` and exits with its value, skipping every
// destructor. The body must not use gtest assertions: it reports through its value.
LimitedRun runWithFileSizeLimit(qint64 limitBytes, const std::function<int()> &body);

} // namespace testing_support
