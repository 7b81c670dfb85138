// Calendar files handed to the window: by a second launch of the application (the real
// executable hands the file over the per-user socket, in a private runtime folder, to the
// running window, which imports it and shows the week of the event), and on the command line
// of the first launch, while the store is still loading its people.

#include "importfixture.h"
#include "mainview.h"
#include "mainviewstate.h"
#include "mainwindow.h"
#include "singleinstance.h"
#include "updatecontroller.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

class SecondLaunchTest : public ImportTest {};

TEST_F(SecondLaunchTest, ASecondLaunchWithAFileHandsItToTheRunningWindowWhichImportsIt)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(QFile::setPermissions(runtime.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // The running instance, wired as the application wires it.
    SingleInstance instance(QDir(runtime.path()).filePath(QStringLiteral("velmarine-%1").arg(::getuid())));
    ASSERT_EQ(instance.start({}, QStringLiteral("/")), SingleInstance::Role::Primary);
    UpdateController updates(*settings);
    MainWindow window(store(), updates);
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &window, &MainWindow::receiveArguments);
    const QDateTime before = window.mainView()->state().weekDate();

    writeFile(QStringLiteral("Comité.ics"),
              calendar({{"UID:second-launch", "SUMMARY:Comité de pilotage", "DTSTAMP:20270101T000000Z",
                         "DTSTART:20270304T130000Z", "DTEND:20270304T143000Z",
                         "ATTENDEE;PARTSTAT=ACCEPTED:mailto:hugo@interne.example"}}));

    // The second launch: the application itself, in the file's folder, with a relative name.
    QTemporaryDir config;
    QProcess launch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), config.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QString::fromLatin1(SingleInstance::predecessorVariable));
    launch.setProcessEnvironment(environment);
    launch.setWorkingDirectory(files.path());
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start(QStringLiteral(VELMARINE_EXECUTABLE), {QStringLiteral("Comité.ics")});
    ASSERT_TRUE(launch.waitForStarted(5000));

    // The launch exits at once; the running window imports the file and asks.
    ASSERT_TRUE(testing_support::spinUntil([&] { return launch.state() == QProcess::NotRunning; }, 20s))
        << launch.readAll().toStdString();
    EXPECT_EQ(launch.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launch.exitCode(), 0) << launch.readAll().toStdString();
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return !responder.seen.isEmpty() && !window.mainView()->importer().isImporting(); }, 20s));

    const QString path = QDir(files.path()).filePath(QStringLiteral("Comité.ics"));
    EXPECT_TRUE(printed.lines().contains(QStringLiteral("OPEN ICS ") + QUrl::fromLocalFile(path).toString()));
    ASSERT_EQ(responder.withButton(QStringLiteral("Ajouter")).size(), 1);
    EXPECT_EQ(responder.seen.first().title, QStringLiteral("Comité de pilotage"));
    EXPECT_EQ(people(creations()), (QStringList{"hugo", "lea"}));
    EXPECT_NE(window.mainView()->state().weekDate(), before);
    EXPECT_EQ(window.mainView()->state().weekDate(), utc(2027, 3, 4, 13));
}

TEST_F(SecondLaunchTest, AFileGivenAtLaunchWaitsForTheStartUpLoadToKnowThePeople)
{
    // As at a first launch: nobody known yet, and the people arrive late.
    resetStore();
    ASSERT_TRUE(store().users().isEmpty());
    fake.script("GET", "/user/", FakeBackend::Script{}.withDelay(400));
    const QString path =
        writeFile(QStringLiteral("atelier.ics"),
                  calendar({{"UID:at-launch", "SUMMARY:Atelier", "DTSTART:20270304T130000Z", "DTEND:20270304T143000Z",
                             "ATTENDEE:mailto:malik@7tisserans.example", "ATTENDEE:mailto:sarah@mirasolene.example"}}));
    UpdateController updates(*settings);
    MainWindow window(store(), updates);
    // What the application does at launch: show the window, then hand it the command line.
    window.show();
    window.openArguments({path});
    ASSERT_TRUE(testing_support::spinUntil(
        [&] { return !responder.seen.isEmpty() && !window.mainView()->importer().isImporting(); }, 20s));
    EXPECT_TRUE(window.mainView()->initialLoadFinished());
    EXPECT_TRUE(responder.seen.first().message.startsWith(QStringLiteral("malik, sarah, lea\n\n")));
    EXPECT_EQ(people(creations()), (QStringList{"malik", "sarah", "lea"}));
    EXPECT_EQ(window.mainView()->state().weekDate(), utc(2027, 3, 4, 13));
}

} // namespace
