#include "dadudedapi.h"
#include "passwordcommand.h"
#include "secretstore.h"
#include "tasks.h"

#include <QApplication>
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
    // No window yet: run the start-up load against the configured back end, then quit.
    DadudedAPI &store = DadudedAPI::shared();
    detach(
        [](DadudedAPI &store) -> QCoro::Task<void> {
            try {
                co_await store.initialize();
            } catch (const Error &) {
            }
            QCoreApplication::quit();
        }(store),
        QStringLiteral("start-up"));
    return app.exec();
}
