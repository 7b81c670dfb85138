#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "velmarine " << VELMARINE_VERSION << Qt::endl;
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmarine"));
    QApplication::setApplicationName(QStringLiteral("Velmarine"));
    return 0;
}
