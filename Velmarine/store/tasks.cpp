/*
 * Runs a task that no caller awaits, turning any escaping exception into one call of the error
 * handler or a diagnostic line.
 */
#include "tasks.h"

#include "diagnostics.h"

namespace {

// Keeps the task alive until it ends. A non-standard exception reaches the handler as a
// runtime_error, and a null handler drops the failure without a trace.
QCoro::Task<void> guard(QCoro::Task<void> task, std::function<void(const std::exception &)> onError)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        if (onError)
            onError(e);
    } catch (...) {
        if (onError)
            onError(std::runtime_error("unknown failure"));
    }
}

} // namespace

void detach(QCoro::Task<void> task, std::function<void(const std::exception &)> onError)
{
    guard(std::move(task), std::move(onError)); // the guard owns the task and finishes on its own
}

void detach(QCoro::Task<void> task, const QString &context)
{
    // Prints the context and the exception's text, which is passed through Diagnostics::outside.
    detach(std::move(task), [context](const std::exception &e) {
        Diagnostics::print(QStringLiteral("❌ %1: %2").arg(context, Diagnostics::outside(QString::fromUtf8(e.what()))));
    });
}
