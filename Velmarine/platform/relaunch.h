#pragma once
// Starting the application again: a detached shell waits a second and then runs the
// executable, whose path reaches it as a separate argument (never inside the script text),
// while this instance ends half a second after the shell started. The new instance learns
// this instance's process id from the environment and waits for it to go (SingleInstance).

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Relauncher : public QObject {
    Q_OBJECT
public:
    // The script the shell runs: its first positional argument is the executable.
    static constexpr const char *script = "sleep 1; exec \"$1\"";
    static constexpr int terminateDelayMs = 500;

    // Reopens the running executable with /bin/sh and ends the application.
    explicit Relauncher(QObject *parent = nullptr);

    // The application's relauncher.
    static Relauncher &shared();

    // "-c", the script, the name the script runs under, then the executable.
    static QStringList shellArguments(const QString &executable);

    QString shell() const { return m_shell; }
    QString executable() const { return m_executable; }
    void setShell(const QString &shell) { m_shell = shell; }
    void setExecutable(const QString &executable) { m_executable = executable; }
    // What ends this instance (QCoreApplication::quit by default).
    void setTerminate(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    // Starts the shell without waiting for it. When it started, this instance ends
    // terminateDelayMs later and the result is true; when it could not start, a line says why,
    // the application keeps running and the result is false.
    bool relaunch();

private:
    QString m_shell;
    QString m_executable;
    std::function<void()> m_terminate;
};
