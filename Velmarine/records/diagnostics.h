#pragma once
// Diagnostic lines: one per line on standard output, flushed at once; never shown to the
// user and never holding a secret. Tests add a sink to read them.

#include <QString>
#include <functional>

namespace Diagnostics {

void print(const QString &line);

// Text from outside (the back end, a file, a user) made safe for one diagnostic line: C0
// controls, DEL, C1 controls, the line and paragraph separators and the bidirectional
// embeddings, overrides and isolates are written as escapes (\r, \n, \t,
// \u{1b}), so that such a text can neither start a forged line nor drive the terminal.
// Everything else is kept as it is.
QString outside(const QString &text);

// Whether a character is one that outside() writes as an escape.
bool isUnsafeInLine(char32_t c);

// A sink that receives every line (in addition to standard output). Returns an id for removal.
int addSink(std::function<void(const QString &)> sink);
void removeSink(int id);

} // namespace Diagnostics
