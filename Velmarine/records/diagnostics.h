#pragma once
// Diagnostic lines: one per line on standard output, flushed at once; never shown to the
// user and never holding a secret. Tests add a sink to read them.

#include <QString>
#include <functional>

namespace Diagnostics {

void print(const QString &line);

// A sink that receives every line (in addition to standard output). Returns an id for removal.
int addSink(std::function<void(const QString &)> sink);
void removeSink(int id);

} // namespace Diagnostics
