/*
 * Starts a detached /bin/sh that waits and then runs this executable, and schedules this
 * instance's own end only once that start succeeded. The executable follows the name the script
 * runs under, so the script sees it as $1.
 */
#include "relaunch.h"

#include "diagnostics.h"
#include "singleinstance.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

Relauncher::Relauncher(QObject *parent)
    : QObject(parent)
    , m_shell(QStringLiteral("/bin/sh"))
    , m_executable(QCoreApplication::applicationFilePath())
    , m_terminate([] { QCoreApplication::quit(); })
{
}

Relauncher &Relauncher::shared()
{
    static Relauncher *instance = new Relauncher();
    return *instance;
}

QStringList Relauncher::shellArguments(const QString &executable)
{
    return {QStringLiteral("-c"), QString::fromLatin1(script), QStringLiteral("velmarine-relaunch"), executable};
}

bool Relauncher::relaunch()
{
    if (m_executable.isEmpty()) {
        Diagnostics::print(QStringLiteral("❌ Relance impossible : chemin de l'application inconnu"));
        return false;
    }
    QProcess process;
    process.setProgram(m_shell);
    process.setArguments(shellArguments(m_executable));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The new instance gets this process id through the environment, under SingleInstance's
    // predecessor variable.
    environment.insert(QString::fromLatin1(SingleInstance::predecessorVariable),
                       QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        Diagnostics::print(
            QStringLiteral("❌ Relance impossible (%1) : l'application continue").arg(process.errorString()));
        return false;
    }
    Diagnostics::print(QStringLiteral("🔄 Relance de l'application"));
    // The end goes through the event loop after the delay; a terminate callback left empty by
    // setTerminate is skipped.
    QTimer::singleShot(terminateDelayMs, this, [this] {
        if (m_terminate)
            m_terminate();
    });
    return true;
}
