// velmarine [FILE.ics | URL]...: the one window of the schedule. A second launch hands its
// arguments to the running one and exits. --version prints the version; --set-password
// reads the service account password from standard input into the keychain.

#include "dadudedapi.h"
#include "googlesignin.h"
#include "icsparser.h"
#include "mainview.h"
#include "mainwindow.h"
#include "passwordcommand.h"
#include "qttranslations.h"
#include "secretstore.h"
#include "settings.h"
#include "singleinstance.h"
#include "startupwarmup.h"
#include "updatecontroller.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "velmarine " << VELMARINE_VERSION << Qt::endl;
            return 0;
        }
        if (qstrcmp(argv[i], "--set-password") == 0) {
            QCoreApplication app(argc, argv);
            KeychainSecretStore secrets;
            return runSetPasswordCommand(secrets, stdin);
        }
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmarine"));
    QApplication::setApplicationName(QStringLiteral("Velmarine"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmarine"));
    QApplication::setDesktopFileName(QStringLiteral("velmarine"));
    // Qt's own dialogs, menus and pickers speak the interface's language, not the system's.
    QtTranslations::useFrench();

    // Started now, to run while the instance, the settings and the store are set up.
    StartupWarmup warmup;

    const QStringList arguments = app.arguments().mid(1);
    const QString workingDirectory = QDir::currentPath();
    SingleInstance instance;
    // After "Relancer l'application" the ending instance may still hold the socket.
    instance.waitForPredecessor();
    if (instance.start(arguments, workingDirectory) == SingleInstance::Role::Secondary)
        return 0;

    // Made once, before the window, and kept for the whole run.
    UpdateController updates(Settings::shared());
    // The calendar account's client, from the installation's "googleClientID".
    GoogleSignInClient::configureShared(Settings::shared());
    DadudedAPI &api = DadudedAPI::shared();
    // The keychain answers on a thread of its own while the window is built.
    api.readTokenAhead();
    // No icon is made before the warm-up's are: the window's toolbar makes the first ones.
    warmup.awaitIcons();
    MainWindow window(api, updates);
    // The application's importer, made on the first calendar file.
    window.mainView()->setImporterSource([]() -> ICSParser & { return ICSParser::shared(); });
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &window, &MainWindow::receiveArguments);
    window.show();
    window.openArguments(SingleInstance::absoluteArguments(arguments, workingDirectory));
    const int status = app.exec();
    SignInClient::releaseShared(); // while the application object still exists
    return status;
}
