// Test entry: a QApplication on the offscreen platform (unless one is set) and a
// time zone pinned by the environment (TZ, default Europe/Paris), a private XDG home so
// that no test touches the user's own settings, and the application's French locale.

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <time.h>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "Europe/Paris");
    tzset();
    // Settings, caches and data files of a test run go to a throw-away home.
    QTemporaryDir home;
    if (!qEnvironmentVariableIsSet("VELMARINE_TEST_KEEP_XDG")) {
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toUtf8());
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmarine"));
    QApplication::setApplicationName(QStringLiteral("Velmarine"));
    // Widgets format dates and numbers as the application has them, whatever the machine's
    // language: it sets French (France) at start.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    return RUN_ALL_TESTS();
}
