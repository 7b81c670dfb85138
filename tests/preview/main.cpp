// velmarine-preview: draws the week pane, or the whole main window, for a JSON fixture (see
// previewfixture.h) into a PNG, with a store that has no back end. It is how the look is
// checked by eye:
//
//   xvfb-run -a build/tests/preview/velmarine-preview --size 1000x700
//       --fixture tests/preview/fixtures/empty-week.json --out week.png
//   xvfb-run -a build/tests/preview/velmarine-preview --view window --sidebar
//       --fixture tests/preview/fixtures/empty-week.json --out window.png
//
// With --view window, --size is the window's content frame (800x600 unless given).
//
//   xvfb-run -a build/tests/preview/velmarine-preview --view editor --mode edition --sprint 111
//       --fixture tests/preview/fixtures/editor.json --out editor.png
//
// With --view editor, the sprint editor's sheet is drawn on the displayed sprint of that id
// (edition), or on a new sprint drafted in its slot (creation, reservation); --size is
// ignored.
//
//   xvfb-run -a build/tests/preview/velmarine-preview --view window --google signed-in
//       --preferences --fixture tests/preview/fixtures/google.json --out account.png
//   xvfb-run -a build/tests/preview/velmarine-preview --view window --visios
//       --fixture tests/preview/fixtures/google.json --out visios.png
//
// --google draws the calendar account as unavailable (no client), signed-out or signed-in
// (lea@velmarine.test); without it the application's client is used (no "googleClientID":
// unavailable). With --view window, --preferences opens the preferences on the account block
// and --visios presents "Visios du jour".

#include "calendarview.h"
#include "clock.h"
#include "googlecalendarblock.h"
#include "mainview.h"
#include "mainviewstate.h"
#include "mainwindow.h"
#include "previewfixture.h"
#include "secretstore.h"
#include "serviceslots.h"
#include "settings.h"
#include "signinclient.h"
#include "sprintstamp.h"
#include "sprintview.h"
#include "syncstore.h"
#include "teststore.h"
#include "testsupport.h"
#include "updatecontroller.h"
#include "visiosview.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextStream>
#include <time.h>

using namespace std::chrono_literals;

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "velmarine-preview: " << message << Qt::endl;
    return 1;
}

// The calendar account as the preview shows it: a client that can sign in or not, and the
// account it restores.
class PreviewSignInClient : public SignInClient {
public:
    PreviewSignInClient(bool available, std::optional<GoogleUser> account)
        : m_available(available)
        , m_account(std::move(account))
    {
    }
    bool isAvailable() const override { return m_available; }
    bool isSignedIn() const override { return m_account.has_value(); }
    std::optional<GoogleUser> googleUser() const override { return m_account; }
    QCoro::Task<std::optional<GoogleUser>> restorePreviousSignIn() override
    {
        std::optional<GoogleUser> restored = m_account;
        co_return restored;
    }

private:
    bool m_available;
    std::optional<GoogleUser> m_account;
};

int save(QWidget &widget, const QString &path)
{
    if (!widget.grab().save(path, "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream(stdout) << path << Qt::endl;
    return 0;
}

// The whole window: its start-up load fails at once (no back end), then the fixture's
// people and choice go into the store, whose choice handler asks for the week like at a
// real start; that load fails too and the fixture's week is shown.
struct WindowExtras {
    bool preferences = false; // the preferences, scrolled to the calendar account
    bool visios = false;      // the "Visios du jour" sheet
};

int drawWindow(TestStore &api, Settings &settings, const PreviewFixture &fixture, QSize frame, bool sidebar,
               WindowExtras extras, const QString &out)
{
    UpdateController updates(settings);
    MainWindow window(api, updates, frame);
    MainView &view = *window.mainView();
    fixture.applyModes(view.state());
    if (sidebar)
        view.toggleSidebar();
    window.show();
    pumpEvents(100ms);
    fixture.applyStore(api);
    pumpEvents(50ms);
    if (!testing_support::spinUntil([&] { return !view.calendarView()->isReloading(); }, 5s))
        return fail(QStringLiteral("the week load did not end"));
    try {
        runTask(api.updateWeek(), 5s);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    pumpEvents(100ms);
    if (extras.preferences) {
        view.togglePreferences();
        pumpEvents(200ms);
        auto *block = window.findChild<GoogleCalendarBlock *>();
        if (!block)
            return fail(QStringLiteral("no calendar account block"));
        for (QWidget *up = block->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                scroll->ensureWidgetVisible(block, 0, 40);
                break;
            }
        }
        pumpEvents(100ms);
    }
    if (extras.visios) {
        view.presentVisios();
        VisiosView *sheet = view.visiosView();
        if (!sheet || !testing_support::spinUntil([&] { return sheet->visios().has_value(); }, 5s))
            return fail(QStringLiteral("the meetings of the day did not come"));
        pumpEvents(200ms);
        // The sheet is a window of its own over the main one: the screen shows both.
        const QRect area = window.frameGeometry().united(sheet->frameGeometry());
        if (!window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).save(out, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(out));
        QTextStream(stdout) << out << Qt::endl;
        return 0;
    }
    return save(window, out);
}

// The editor's sheet on a sprint of the fixture's displayed week: the sprint itself for an
// edition, a new sprint drafted in its slot (id "x", no title, no people) otherwise.
int drawEditor(TestStore &api, const PreviewFixture &fixture, const QString &sprintId, const QString &modeText,
               const QString &out)
{
    const auto mode = json::enumFromText<records::SprintViewType>(modeText);
    if (!mode)
        return fail(QStringLiteral("unknown mode %1").arg(modeText));
    fixture.applyStore(api);
    try {
        runTask(api.updateWeek(), 5s);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    const auto &sprints = api.sprints();
    const auto found =
        std::find_if(sprints.cbegin(), sprints.cend(), [&](const records::Sprint &s) { return s.id == sprintId; });
    if (found == sprints.cend())
        return fail(QStringLiteral("no displayed sprint %1").arg(sprintId));
    records::Sprint sprint = *found;
    sprint._columnIndex.reset();
    sprint._totalColumns.reset();
    if (*mode != records::SprintViewType::edition) {
        sprint.id = QStringLiteral("x");
        sprint.title.clear();
        sprint.description.reset();
        sprint = withLastUpdate(sprint, QString());
        sprint.assigned_people.clear();
        sprint._users.reset();
    }
    SprintView sheet(api, sprint, *mode, {});
    sheet.present();
    pumpEvents(300ms);
    return save(sheet, out);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmarine"));
    QApplication::setApplicationName(QStringLiteral("Velmarine"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the week pane of a fixture into a PNG."));
    parser.addHelpOption();
    const QCommandLineOption fixtureOption(QStringLiteral("fixture"), QStringLiteral("JSON fixture."),
                                           QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("PNG to write."), QStringLiteral("file"));
    const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Pane size in points."),
                                        QStringLiteral("WxH"), QStringLiteral("1000x700"));
    const QCommandLineOption viewOption(QStringLiteral("view"), QStringLiteral("What to draw: week, window or editor."),
                                        QStringLiteral("name"), QStringLiteral("week"));
    const QCommandLineOption sidebarOption(QStringLiteral("sidebar"), QStringLiteral("Window: reveal the sidebar."));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"), QStringLiteral("Show the store's lines."));
    const QCommandLineOption sprintOption(QStringLiteral("sprint"), QStringLiteral("Editor: the sprint's id."),
                                          QStringLiteral("id"));
    const QCommandLineOption modeOption(QStringLiteral("mode"),
                                        QStringLiteral("Editor: creation, edition or reservation."),
                                        QStringLiteral("mode"), QStringLiteral("edition"));
    const QCommandLineOption googleOption(QStringLiteral("google"),
                                          QStringLiteral("The calendar account: unavailable, signed-out or signed-in."),
                                          QStringLiteral("state"));
    const QCommandLineOption preferencesOption(QStringLiteral("preferences"),
                                               QStringLiteral("Window: open the preferences on the account."));
    const QCommandLineOption visiosOption(QStringLiteral("visios"), QStringLiteral("Window: present Visios du jour."));
    parser.addOptions({fixtureOption, outOption, sizeOption, viewOption, sidebarOption, verboseOption, sprintOption,
                       modeOption, googleOption, preferencesOption, visiosOption});
    parser.process(app);
    if (parser.isSet(googleOption)) {
        const QString google = parser.value(googleOption);
        if (google == QLatin1String("signed-in"))
            SignInClientSlot::setShared(
                std::make_unique<PreviewSignInClient>(true, GoogleUser{QStringLiteral("lea@velmarine.test")}));
        else if (google == QLatin1String("signed-out"))
            SignInClientSlot::setShared(std::make_unique<PreviewSignInClient>(true, std::nullopt));
        else if (google == QLatin1String("unavailable"))
            SignInClientSlot::setShared(std::make_unique<PreviewSignInClient>(false, std::nullopt));
        else
            return fail(QStringLiteral("unknown --google %1").arg(google));
    }
    if (!parser.isSet(fixtureOption) || !parser.isSet(outOption))
        return fail(QStringLiteral("--fixture and --out are required"));
    const bool windowView = parser.value(viewOption) == QLatin1String("window");
    const bool editorView = parser.value(viewOption) == QLatin1String("editor");
    if (editorView && !parser.isSet(sprintOption))
        return fail(QStringLiteral("--view editor needs --sprint"));
    if (!windowView && !editorView && parser.value(viewOption) != QLatin1String("week"))
        return fail(QStringLiteral("unknown view %1").arg(parser.value(viewOption)));
    const QString sizeText =
        windowView && !parser.isSet(sizeOption) ? QStringLiteral("800x600") : parser.value(sizeOption);
    const QStringList sizeParts = sizeText.split(QLatin1Char('x'));
    const int width = sizeParts.value(0).toInt();
    const int height = sizeParts.value(1).toInt();
    if (sizeParts.size() != 2 || width <= 0 || height <= 0)
        return fail(QStringLiteral("--size must read WxH"));

    PreviewFixture fixture;
    try {
        const QString zone = PreviewFixture::timeZoneOf(parser.value(fixtureOption));
        if (!zone.isEmpty()) {
            qputenv("TZ", zone.toUtf8());
            tzset();
        }
        fixture = PreviewFixture::load(parser.value(fixtureOption));
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    const QDateTime now = fixture.now;
    Clock::setSource([now] { return now; });

    // A store with private files and no back end: every request fails closed at once.
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("settings.ini")));
    SyncStore syncStore(dir.filePath(QStringLiteral("sync-store.json")));
    MemorySecretStore secrets;
    QNetworkAccessManager network;
    StoreEnvironment env;
    env.settings = &settings;
    env.syncStore = &syncStore;
    env.secrets = &secrets;
    env.network = &network;
    env.startTokenTimer = false;
    env.clock = [now] { return now; };
    if (!parser.isSet(verboseOption))
        env.diagnostics = [](const QString &) {};
    TestStore api(env);
    fixture.applySettings(settings);

    if (editorView)
        return drawEditor(api, fixture, parser.value(sprintOption), parser.value(modeOption), parser.value(outOption));
    if (windowView)
        return drawWindow(api, settings, fixture, QSize(width, height), parser.isSet(sidebarOption),
                          {parser.isSet(preferencesOption), parser.isSet(visiosOption)}, parser.value(outOption));

    MainViewState state;
    fixture.applyModes(state);
    CalendarView view(api, state);
    view.resize(width, height);
    view.show();

    // The day headers come with a reload; its load fails (no back end), then the fixture's
    // week goes into the store.
    view.reloadWeek();
    if (!testing_support::spinUntil([&] { return !view.isReloading(); }, 5s))
        return fail(QStringLiteral("the week load did not end"));
    fixture.applyStore(api);
    try {
        runTask(api.updateWeek(), 5s);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    pumpEvents(100ms);

    if (!view.grab().save(parser.value(outOption), "PNG"))
        return fail(QStringLiteral("cannot write %1").arg(parser.value(outOption)));
    QTextStream(stdout) << parser.value(outOption) << Qt::endl;
    return 0;
}
