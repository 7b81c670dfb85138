/*
 * Reads a password from a stream with terminal echo turned off, then stores it through a
 * SecretStore and keeps the Qt event loop running until the asynchronous write ends. NoEcho puts
 * back the saved terminal settings when its scope closes, so the prompt and its closing newline
 * appear only when echo was really switched off.
 */
#include "passwordcommand.h"

#include "error.h"
#include "secretstore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QString>
#include <termios.h>
#include <unistd.h>

namespace {

// Turns terminal echo off for its lifetime (when the input is a terminal).
class NoEcho {
public:
    explicit NoEcho(int fd)
        : m_fd(fd)
    {
        // Only a terminal whose attributes could be read is changed; a pipe or file leaves
        // m_active false, so nothing is restored and no prompt is printed.
        if (isatty(fd) && tcgetattr(fd, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            m_active = tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~NoEcho()
    {
        if (m_active)
            tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    bool active() const { return m_active; }

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

QString readLine(std::FILE *input)
{
    QByteArray line;
    int c;
    // Reads up to a newline or the end of input; a carriage return left by a CRLF line is dropped,
    // so "abc\r\n" gives "abc".
    while ((c = std::fgetc(input)) != EOF && c != '\n')
        line.append(char(c));
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

// Reports through exitCode and done, which refer to the caller's locals; the caller must keep
// processing events until done is set.
QCoro::Task<void> store(SecretStore &secrets, QString password, int &exitCode, bool &done)
{
    try {
        co_await secrets.write(QStringLiteral("dadudedPassword"), password);
        std::fputs("Mot de passe enregistré dans le trousseau.\n", stderr);
        exitCode = 0;
    } catch (const Error &e) {
        std::fprintf(stderr, "Échec de l'enregistrement : %s\n", qPrintable(e.description()));
        exitCode = 1;
    }
    done = true;
}

} // namespace

int runSetPasswordCommand(SecretStore &secrets, std::FILE *input)
{
    QString password;
    {
        NoEcho noEcho(fileno(input));
        if (noEcho.active())
            std::fputs("Mot de passe du compte de service : ", stderr);
        password = readLine(input);
        if (noEcho.active())
            std::fputs("\n", stderr);
    }
    // Empty input, an empty first line included, exits with 2 before the store is touched.
    if (password.isEmpty()) {
        std::fputs("Aucun mot de passe lu sur l'entrée standard.\n", stderr);
        return 2;
    }
    int exitCode = 1;
    bool done = false;
    // The task is not awaited: the loop below processes events until the coroutine sets done.
    store(secrets, password, exitCode, done);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return exitCode;
}
