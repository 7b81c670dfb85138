// The Google sign-in for real over loopback: the fake authorisation, token and user-info
// servers, the test browser following the authorisation page back to the application's
// listener, and the keychain in a private D-Bus session.

#include "browseropener.h"
#include "error.h"
#include "googleenvironment.h"
#include "googlesettings.h"
#include "googlesignin.h"
#include "secretstore.h"
#include "serviceslots.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gmock/gmock.h>

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

const QStringList calendarScopes{QStringLiteral("https://www.googleapis.com/auth/calendar"),
                                 QStringLiteral("https://www.googleapis.com/auth/calendar.events")};

// The description of the Error the task ends with, or empty when it succeeds.
template <class T>
QString failureOf(QCoro::Task<T> task)
{
    // Runs the task to its end within 15 s and turns an Error it throws into that Error's
    // description, so a case table can compare one string. A task that succeeds gives an empty
    // string. Exceptions of any other type pass through to the test.
    try {
        runTask(std::move(task), 15s);
    } catch (const Error &e) {
        return e.description();
    }
    return {};
}

// Tries a loopback TCP connection to the port and waits up to one second for it. The tests use a
// false result to show that a sign-in's redirect listener has been closed.
bool portAnswers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(1000);
}

} // namespace

// Each test gets its own GoogleEnvironment (fake servers, test browser, settings), a keychain
// store and a client. The refresh-token entry is removed both before and after each test, so an
// account signed in by one test can never be restored by the next.
class GoogleSignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A positive port shows the fake Google server is listening before any client points at
        // it.
        ASSERT_TRUE(env.google.port() > 0);
        runTask(keychain.remove(GoogleSignInClient::refreshTokenKey));
        client = makeClient();
    }
    void TearDown() override
    {
        // The client is destroyed first, so it has finished with the keychain before its entry is
        // removed and the environment's secret sightings are checked.
        client.reset();
        runTask(keychain.remove(GoogleSignInClient::refreshTokenKey));
        EXPECT_THAT(env.secretSightings(), IsEmpty());
    }

    // Builds a client from the environment's client id (with an empty second member), the shared
    // settings and the keychain. The 3 s redirect timeout makes a sign-in whose redirect never
    // comes fail within seconds. Calling this again stands for a restart: a new client over the
    // same keychain and settings.
    std::unique_ptr<GoogleSignInClient> makeClient()
    {
        auto made = std::make_unique<GoogleSignInClient>(GoogleSignInClient::OAuthClient{env.google.clientId, {}},
                                                         *env.settings, keychain);
        made->setRedirectTimeout(3s);
        return made;
    }

    // Reads the entry through the same keychain the client uses; nullopt means nothing is stored.
    std::optional<QString> storedRefreshToken() { return runTask(keychain.read(GoogleSignInClient::refreshTokenKey)); }

    // The form of the token requests, in order.
    QList<QHash<QString, QString>> tokenForms() const
    {
        QList<QHash<QString, QString>> forms;
        for (const auto &logged : env.google.requests("/token"))
            forms.append(decodeForm(logged.request.body).value_or(QHash<QString, QString>()));
        return forms;
    }

    // env is declared first, so it is built before keychain and client and destroyed after them,
    // outliving the client that uses its settings.
    GoogleEnvironment env;
    KeychainSecretStore keychain{QStringLiteral("Velmarine")};
    std::unique_ptr<GoogleSignInClient> client;
};

TEST_F(GoogleSignInTest, SignsInThroughTheBrowserAndRestoresAfterARestart)
{
    // One call runs the whole flow: the browser is opened, the test browser follows the page to
    // the listener, the code is exchanged and the profile is fetched.
    const auto user = runTask(client->signIn(calendarScopes), 15s);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->email, QStringLiteral("lea@velmarine.test"));
    EXPECT_TRUE(client->isSignedIn());
    EXPECT_EQ(client->googleUser(), user);

    // The browser got the authorisation address: the scopes, a state and a S256 challenge.
    ASSERT_EQ(env.browser->opened().size(), 1);
    const QUrl opened = env.browser->opened().first();
    // With the query removed, the opened address must be exactly the fake's authorisation URL, so
    // the client took its endpoint from the settings.
    EXPECT_EQ(opened.adjusted(QUrl::RemoveQuery), env.google.authUrl());
    const QHash<QString, QString> authorization = env.google.lastAuthorization();
    // The client puts "openid email" first, then the requested scopes in their order, joined by
    // single spaces.
    EXPECT_EQ(authorization.value("scope"), QStringLiteral("openid email https://www.googleapis.com/auth/calendar "
                                                           "https://www.googleapis.com/auth/calendar.events"));
    EXPECT_EQ(authorization.value("response_type"), QStringLiteral("code"));
    EXPECT_EQ(authorization.value("client_id"), env.google.clientId);
    EXPECT_EQ(authorization.value("code_challenge_method"), QStringLiteral("S256"));
    // 43 characters is what 32 bytes give in unpadded base64url: 256 bits at 6 bits per character,
    // rounded up.
    EXPECT_EQ(authorization.value("state").size(), 43);
    const QUrl redirect(authorization.value("redirect_uri"));
    EXPECT_EQ(redirect.scheme(), QStringLiteral("http"));
    EXPECT_EQ(redirect.host(), QStringLiteral("127.0.0.1"));

    // The redirect reached the listener, which answered the browser and closed.
    ASSERT_TRUE(testing_support::spinUntil([&] { return env.browser->idle(); }, 5s));
    const auto visit = env.browser->visits().first();
    EXPECT_EQ(visit->finalUrl.port(), redirect.port());
    EXPECT_EQ(visit->status, 200);
    EXPECT_THAT(visit->body.toStdString(), HasSubstr("réussie"));
    EXPECT_FALSE(client->isWaitingForBrowser());
    // The listener no longer accepts connections once the sign-in has ended.
    EXPECT_FALSE(portAnswers(quint16(redirect.port())));

    // The exchange carried the code exactly as issued (decoded once) and the PKCE verifier,
    // which the fake checked against the challenge.
    const auto forms = tokenForms();
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0].value("grant_type"), QStringLiteral("authorization_code"));
    // The fake issues a code holding a literal percent escape; "%41" still being in the form,
    // which the test decodes once, means the client did not decode it a second time (it would then
    // read as "A").
    EXPECT_THAT(forms[0].value("code").toStdString(), HasSubstr("%41"));
    EXPECT_EQ(forms[0].value("code_verifier").size(), 43);
    EXPECT_EQ(forms[0].value("redirect_uri"), authorization.value("redirect_uri"));
    EXPECT_EQ(env.google.requests("/token").first().status, 200);

    // The refresh token is in the keychain; the access token is the live one, in memory.
    ASSERT_EQ(env.google.liveRefreshTokens().size(), 1);
    // Exactly one refresh token is live at the fake, and it is the one held in the keychain.
    EXPECT_EQ(storedRefreshToken(), env.google.liveRefreshTokens().first());
    EXPECT_TRUE(env.google.liveAccessTokens().contains(runTask(client->accessToken())));

    // A restart: a new client restores the account from the stored refresh token.
    client = makeClient();
    EXPECT_FALSE(client->isSignedIn());
    // The restore opens no browser, as the unchanged count of opened pages below shows: it needs
    // only the stored refresh token and the fake's token and user-info servers.
    const auto restored = runTask(client->restorePreviousSignIn(), 15s);
    ASSERT_TRUE(restored.has_value());
    EXPECT_EQ(restored->email, QStringLiteral("lea@velmarine.test"));
    const auto refresh = tokenForms().last();
    EXPECT_EQ(refresh.value("grant_type"), QStringLiteral("refresh_token"));
    EXPECT_EQ(refresh.value("refresh_token"), env.google.liveRefreshTokens().first());
    // A refresh-token grant carries no redirect_uri, unlike the code exchange above.
    EXPECT_FALSE(refresh.contains("redirect_uri"));
    EXPECT_EQ(env.browser->opened().size(), 1);
}

// A redirect whose state is not the one sent is refused and the sign-in goes on waiting,
// until its timeout: no code is exchanged.
TEST_F(GoogleSignInTest, ARedirectWithAnotherStateIsRefused)
{
    // The empty string covers a redirect that carries no state at all, which must be refused as
    // well.
    for (const QString &state : {QStringLiteral("forged-state-from-elsewhere-0000000000000000"), QString()}) {
        SCOPED_TRACE(state.toStdString());
        // The fake's redirect then carries this state instead of the one the client sent.
        env.google.redirectState = state;
        // Clearing the lines makes the warning checked below belong to this round only.
        env.clearLines();
        // A refused redirect leaves the sign-in waiting, so only this timeout can end it; 1.5 s
        // keeps each round short.
        client->setRedirectTimeout(1500ms);
        const QString failure = failureOf(client->signIn(calendarScopes));
        // The failure is the timeout, not the refusal, which shows the refused redirect did not
        // end the sign-in.
        EXPECT_EQ(failure, QStringLiteral("délai de connexion dépassé"));
        ASSERT_TRUE(testing_support::spinUntil([&] { return env.browser->idle(); }, 5s));
        // The listener answered the forged redirect with 400.
        EXPECT_EQ(env.browser->visits().last()->status, 400);
        EXPECT_TRUE(
            env.lines().contains(QStringLiteral("⚠️ Connexion Google : redirection refusée (state invalide)")));
        EXPECT_TRUE(env.google.requests("/token").isEmpty());
        EXPECT_FALSE(client->isSignedIn());
        EXPECT_FALSE(client->isWaitingForBrowser());
    }
}

TEST_F(GoogleSignInTest, ARevokedSignInIsForgottenWhenRestored)
{
    ASSERT_TRUE(runTask(client->signIn(calendarScopes), 15s).has_value());
    ASSERT_TRUE(storedRefreshToken().has_value());
    // Revoking at the fake makes the next refresh of the stored token fail as a revocation, not as
    // a network error.
    env.google.revokeRefreshTokens();
    env.clearLines();

    client = makeClient();
    EXPECT_EQ(runTask(client->restorePreviousSignIn()), std::nullopt);
    EXPECT_FALSE(client->isSignedIn());
    // A revoked token is deleted from the keychain, unlike an unreachable server's case below.
    EXPECT_EQ(storedRefreshToken(), std::nullopt);
    EXPECT_TRUE(env.lines().contains(QStringLiteral("🔑 Connexion Google expirée ou révoquée : à refaire")));
    // Nothing stored any more: the next restore asks nobody.
    const auto asked = env.google.requests("/token").size();
    EXPECT_EQ(runTask(client->restorePreviousSignIn()), std::nullopt);
    EXPECT_EQ(env.google.requests("/token").size(), asked);
}

// A token server that cannot be reached keeps the stored sign-in for a later restore.
TEST_F(GoogleSignInTest, AnUnreachableTokenServerKeepsTheStoredSignIn)
{
    ASSERT_TRUE(runTask(client->signIn(calendarScopes), 15s).has_value());
    const auto stored = storedRefreshToken();
    // Port 1 on loopback, where the test expects nothing to answer, stands for an unreachable
    // token server. A network failure keeps the stored refresh token, whereas a revocation deletes
    // it.
    env.settings->setValue("googleTokenURL", QStringLiteral("http://127.0.0.1:1/token"));
    client = makeClient();
    EXPECT_EQ(runTask(client->restorePreviousSignIn(), 15s), std::nullopt);
    EXPECT_EQ(storedRefreshToken(), stored);
    // Pointing the setting back lets the same client restore, so a failed restore does not stop a
    // later one.
    env.settings->setValue("googleTokenURL", env.google.tokenUrl().toString());
    EXPECT_TRUE(runTask(client->restorePreviousSignIn(), 15s).has_value());
}

TEST_F(GoogleSignInTest, ViewsOpeningTogetherShareOneRestore)
{
    ASSERT_TRUE(runTask(client->signIn(calendarScopes), 15s).has_value());
    client = makeClient();
    // Clearing the log makes the counts below cover only the two restores.
    env.google.clearLog();
    // Both tasks are obtained before either is run. One token request and one user-info request in
    // all show that the second restore shared the first one's work.
    auto first = client->restorePreviousSignIn();
    auto second = client->restorePreviousSignIn();
    EXPECT_EQ(runTask(std::move(first), 15s)->email, QStringLiteral("lea@velmarine.test"));
    EXPECT_EQ(runTask(std::move(second), 15s)->email, QStringLiteral("lea@velmarine.test"));
    EXPECT_EQ(env.google.requests("/token").size(), 1);
    EXPECT_EQ(env.google.requests("/v1/userinfo").size(), 1);
}

TEST_F(GoogleSignInTest, AnExpiredAccessTokenIsRefreshedBeforeUse)
{
    // The fixed clock replaces the wall clock for the token's expiry, so time can be moved without
    // waiting.
    FixedClock clock(local(2026, 3, 4, 10, 0));
    ASSERT_TRUE(runTask(client->signIn(calendarScopes), 15s).has_value());
    const QString first = runTask(client->accessToken());
    // The test takes the token to live 3599 s: after 3479 s, 120 s remain, and the token is still
    // used as it is, with no new token request.
    clock.advance(3599 - 120); // two minutes left: still used as it is
    EXPECT_EQ(runTask(client->accessToken()), first);
    EXPECT_EQ(env.google.requests("/token").size(), 1);

    // 90 s more leaves 30 s, which is below the client's renewal margin, so it refreshes before
    // answering. Expiring the old tokens at the fake makes sure the renewed one is new.
    clock.advance(90); // thirty seconds left: renewed first
    env.google.expireAccessTokens();
    const QString renewed = runTask(client->accessToken());
    EXPECT_NE(renewed, first);
    EXPECT_TRUE(env.google.liveAccessTokens().contains(renewed));
    EXPECT_EQ(tokenForms().last().value("grant_type"), QStringLiteral("refresh_token"));

    // Revoked meanwhile: the account is signed out and the entry deleted.
    clock.advance(3600);
    env.google.revokeRefreshTokens();
    // ADD_FAILURE marks the test failed if the call returns a token instead of throwing.
    try {
        runTask(client->accessToken());
        ADD_FAILURE() << "a revoked account gave a token";
    } catch (const Error &e) {
        EXPECT_EQ(e.description(), QStringLiteral("connexion Google expirée ou révoquée"));
    }
    EXPECT_FALSE(client->isSignedIn());
    EXPECT_EQ(storedRefreshToken(), std::nullopt);
}

TEST_F(GoogleSignInTest, SigningOutForgetsTheAccountAndDeletesTheKeychainEntry)
{
    ASSERT_TRUE(runTask(client->signIn(calendarScopes), 15s).has_value());
    runTask(client->signOut());
    EXPECT_FALSE(client->isSignedIn());
    EXPECT_EQ(client->googleUser(), std::nullopt);
    EXPECT_EQ(storedRefreshToken(), std::nullopt);
    // After signing out, asking for a token throws an Error rather than returning an empty one.
    EXPECT_THROW(runTask(client->accessToken()), Error);
    client = makeClient();
    // A client made afterwards finds nothing to restore.
    EXPECT_EQ(runTask(client->restorePreviousSignIn()), std::nullopt);
}

// A second sign-in while the first still waits for the browser: the first ends as
// abandoned, its listener closed, and only the second counts.
TEST_F(GoogleSignInTest, ASecondSignInReplacesOneStillWaiting)
{
    // With follow off, the test browser records the address but never visits it, so the first
    // sign-in stays waiting.
    env.browser->follow = false;
    auto first = client->signIn(calendarScopes);
    // The assertion runs before the task is awaited, so signIn has already reached its wait for
    // the browser when the call returns.
    ASSERT_TRUE(client->isWaitingForBrowser());
    const QUrl firstRedirect(env.google.lastAuthorization().value("redirect_uri"));
    env.browser->follow = true;
    const auto user = runTask(client->signIn(calendarScopes), 15s);
    // The second sign-in ends the first, whose task then fails as abandoned. The single token
    // request shows that only the second's code was exchanged.
    EXPECT_EQ(failureOf(std::move(first)), QStringLiteral("connexion abandonnée"));
    ASSERT_TRUE(user.has_value());
    EXPECT_TRUE(client->isSignedIn());
    EXPECT_EQ(env.google.requests("/token").size(), 1);
    // The first sign-in's listener is closed as well.
    EXPECT_FALSE(portAnswers(quint16(firstRedirect.port())));
}

// The application's reply limits on every request of the account: a token reply or a
// profile past the size cap, or not whole by the deadline, is cut short and says which. The
// 16 MiB cap is the application's own; the deadline is one second here (a minute in the
// application), against a server that sends its reply a byte every 50 ms.
TEST_F(GoogleSignInTest, EveryReplyLivesUnderTheApplicationsLimits)
{
    // The huge reply is 1024 bytes past the default cap. The slow reply sends 400 bytes at 50 ms
    // each, so it would take 20 s to finish: past both the 1 s deadline and runTask's 15 s bound.
    // Only the client's own deadline can end it in time.
    const FakeGoogle::ScriptedReply huge{200, QByteArray(ReplyLimits::defaultMaxBytes + 1024, ' ')};
    const FakeGoogle::ScriptedReply slow{200, QByteArray(400, ' '), false, 50};
    // This keeps the default size cap and shortens only the deadline.
    const ReplyLimits oneSecond{ReplyLimits::defaultMaxBytes, 1s};
    struct Case {
        const char *name;
        std::function<void(FakeGoogle &)> script;
        ReplyLimits limits;
        QString failure; // the sign-in's failure, or empty when it signs in
        QString line;    // the line it prints, or empty
    };
    // A token reply past the limits ends the sign-in with its reason. A profile past them only
    // prints a warning, and the account is signed in without an e-mail. The {} limits are
    // ReplyLimits' defaults.
    const QList<Case> cases{
        {"token exchange past the cap",
         [&](FakeGoogle &g) { g.scriptTokens({huge}); },
         {},
         QStringLiteral("échange du code refusé : réponse du serveur de jetons de plus de 16 Mio, abandonnée"),
         {}},
        {"token exchange past the deadline",
         [&](FakeGoogle &g) { g.scriptTokens({slow}); },
         oneSecond,
         QStringLiteral("échange du code refusé : serveur de jetons sans réponse complète en 1 s"),
         {}},
        {"profile past the cap",
         [&](FakeGoogle &g) { g.scriptUserInfo({huge}); },
         {},
         {},
         QStringLiteral("⚠️ Profil Google de plus de 16 Mio, abandonné : e-mail inconnu")},
        {"profile past the deadline",
         [&](FakeGoogle &g) { g.scriptUserInfo({slow}); },
         oneSecond,
         {},
         QStringLiteral("⚠️ Profil Google sans réponse complète en 1 s : e-mail inconnu")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case keeps one case's limits from carrying into the next. The
        // script is set before the sign-in starts.
        client = makeClient();
        client->setReplyLimits(c.limits);
        c.script(env.google);
        env.clearLines();
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(failureOf(client->signIn(calendarScopes)), c.failure);
        // Under 10 s, while the slow reply would need 20 s to finish, shows that the deadline cut
        // it short.
        EXPECT_LT(timer.elapsed(), 10'000);
        if (!c.line.isEmpty()) {
            EXPECT_TRUE(env.lines().contains(c.line)) << env.lines().join(u'\n').toStdString();
        }
        if (c.failure.isEmpty()) {
            // Signed in all the same, without a profile: "Inconnu".
            ASSERT_TRUE(client->isSignedIn());
            EXPECT_EQ(client->googleUser()->email, std::nullopt);
            EXPECT_TRUE(storedRefreshToken().has_value());
        } else {
            EXPECT_FALSE(client->isSignedIn());
            EXPECT_EQ(storedRefreshToken(), std::nullopt);
        }
        // Signing out deletes the stored entry, so the next case starts with nothing stored.
        runTask(client->signOut());
    }

    // A restore whose refresh reply does not come whole in time keeps the stored sign-in.
    client = makeClient();
    ASSERT_TRUE(runTask(client->signIn(calendarScopes), 15s).has_value());
    const auto stored = storedRefreshToken();
    ASSERT_TRUE(stored.has_value());
    client = makeClient();
    client->setReplyLimits(oneSecond);
    env.google.scriptTokens({slow});
    env.clearLines();
    // The slow refresh reply makes the restore give up with a warning, yet the stored token stays,
    // as with an unreachable server.
    EXPECT_EQ(runTask(client->restorePreviousSignIn(), 15s), std::nullopt);
    EXPECT_TRUE(env.lines().contains(QStringLiteral(
        "⚠️ Connexion Google : jeton non renouvelé (serveur de jetons sans réponse complète en 1 s)")))
        << env.lines().join(u'\n').toStdString();
    EXPECT_EQ(storedRefreshToken(), stored);
    // The same client and limits now restore, so the slow reply was used only for the one request
    // it was scripted for.
    EXPECT_TRUE(runTask(client->restorePreviousSignIn(), 15s).has_value());
}

// An account whose profile has no e-mail is signed in without one ("Inconnu").
TEST_F(GoogleSignInTest, AProfileWithoutEmailGivesAnAccountWithoutProfile)
{
    // With the fake's e-mail reset, its profile has no e-mail.
    env.google.email.reset();
    const auto user = runTask(client->signIn(calendarScopes), 15s);
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->email, std::nullopt);
    EXPECT_EQ(user->displayEmail(), QStringLiteral("Inconnu"));
}

// Each case on an environment of its own, so that nothing carries over.
TEST(GoogleSignIn, FailuresBeforeTheExchangeEndTheSignInWithTheirReason)
{
    // opened counts the pages the browser opened: 1 when Google's page itself reports the error, 0
    // when the failure comes before the browser (no browser, or a refused address).
    struct Case {
        const char *name;
        std::function<void(GoogleEnvironment &)> arrange;
        QString failure;
        qsizetype opened;
    };
    // An error value with CR LF is not a plain code, so the message shows "inconnue" instead of
    // repeating it.
    const QList<Case> cases{
        {"refused by the user", [](GoogleEnvironment &e) { e.google.authorizationError = "access_denied"; },
         QStringLiteral("Google a refusé la connexion (access_denied)"), 1},
        {"an error code that is no code", [](GoogleEnvironment &e) { e.google.authorizationError = "x\r\nfake line"; },
         QStringLiteral("Google a refusé la connexion (inconnue)"), 1},
        {"no browser chosen", [](GoogleEnvironment &e) { e.browser->refuse = true; },
         QStringLiteral("aucun navigateur n'est choisi dans les préférences"), 0},
        {"plain http to another host",
         [](GoogleEnvironment &e) {
             // Plain http is accepted only for loopback hosts, so this address is refused before
             // the browser is opened.
             e.settings->setValue("googleAuthURL", QStringLiteral("http://accounts.example.com/auth"));
         },
         QStringLiteral("adresse googleAuthURL refusée (must be https (plain http only on loopback))"), 0},
        {"a token address with a query",
         [](GoogleEnvironment &e) { e.settings->setValue("googleTokenURL", e.google.tokenUrl().toString() + "?x=1"); },
         QStringLiteral("adresse googleTokenURL refusée (must not hold user-info, a query or a fragment)"), 0},
    };
    // One keychain serves every case. Since every case fails, the check for an empty entry at the
    // end of each case means that this case stored nothing.
    KeychainSecretStore keychain{QStringLiteral("Velmarine")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GoogleEnvironment env;
        // The browser pointer is taken before arranging, and the environment still owns the
        // browser.
        FollowingBrowser *browser = env.browser;
        c.arrange(env);
        GoogleSignInClient client({env.google.clientId, {}}, *env.settings, keychain);
        client.setRedirectTimeout(3s);
        EXPECT_EQ(failureOf(client.signIn(calendarScopes)), c.failure);
        EXPECT_EQ(browser->opened().size(), c.opened);
        // Waiting until the browser is idle lets any visit end before this case's environment is
        // destroyed.
        ASSERT_TRUE(testing_support::spinUntil([&] { return browser->idle(); }, 5s));
        EXPECT_TRUE(env.google.requests("/token").isEmpty());
        EXPECT_FALSE(client.isWaitingForBrowser());
        EXPECT_FALSE(client.isSignedIn());
        EXPECT_EQ(runTask(keychain.read(GoogleSignInClient::refreshTokenKey)), std::nullopt);
        EXPECT_THAT(env.secretSightings(), IsEmpty());
    }
}

// A browser chosen in the preferences that cannot be started (a relative name, a path followed
// by arguments) is named as such: the preferences show one, so "none chosen" would be wrong.
TEST(GoogleSignIn, AChosenBrowserThatCannotStartIsToldAsSuch)
{
    QTemporaryDir programs;
    // A do-nothing shell script provides a real, executable absolute path for the case with
    // arguments.
    const QString exe = programs.filePath(QStringLiteral("browser"));
    ASSERT_TRUE(testing_support::writeExecutable(exe, "#!/bin/sh\n"));
    struct Case {
        QString selected;
        QString failure;
    };
    const QList<Case> cases{
        {QStringLiteral("firefox"),
         QStringLiteral("le navigateur choisi ne peut pas être lancé : « firefox » n'est pas un chemin absolu")},
        {exe + QStringLiteral(" --new-window"),
         QStringLiteral("le navigateur choisi ne peut pas être lancé : « ") + exe +
             QStringLiteral(" --new-window » n'est pas un fichier : un chemin seul est attendu, sans arguments")},
        {QString(), QStringLiteral("aucun navigateur n'est choisi dans les préférences")},
    };
    KeychainSecretStore keychain{QStringLiteral("Velmarine")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selected.toStdString());
        GoogleEnvironment env;
        // The real opener over this environment's settings replaces the following test browser, so
        // the selectedBrowser setting is what decides.
        BrowserOpenerSlot::setShared(std::make_unique<SystemBrowserOpener>(*env.settings));
        // The empty case leaves the setting unset, for "none chosen".
        if (!c.selected.isEmpty())
            env.settings->setValue(QStringLiteral("selectedBrowser"), c.selected);
        GoogleSignInClient client({env.google.clientId, {}}, *env.settings, keychain);
        EXPECT_EQ(failureOf(client.signIn(calendarScopes)), c.failure);
        EXPECT_FALSE(client.isWaitingForBrowser());
        // Printed where a chosen browser failed; nothing while none is chosen.
        const bool printed = env.lines().contains(QStringLiteral("⚠️ Lien non ouvert : ") + c.failure);
        // The "Lien non ouvert" line is printed when a chosen browser fails, and not when none is
        // chosen.
        EXPECT_EQ(printed, !c.selected.isEmpty()) << env.lines().join(u'|').toStdString();
    }
}

// The start-up step: "check googleClientID", then the client made from the setting when it
// holds a text (an empty one too), or nothing at all.
TEST(GoogleSignIn, StartUpConfiguresTheClientFromTheClientIdSetting)
{
    struct Case {
        const char *name;
        std::optional<QVariant> value;
        QStringList lines;
        bool available;
    };
    // Only a text value, the empty text included, makes the client available and prints
    // "googleClientID OK " followed by the value. An absent setting or a list prints only the
    // check line.
    const QList<Case> cases{
        {"absent", std::nullopt, {QStringLiteral("check googleClientID")}, false},
        {"a list, not a text", QVariant(QStringList{"a", "b"}), {QStringLiteral("check googleClientID")}, false},
        {"an identifier",
         QVariant(QStringLiteral("123-abc.apps.googleusercontent.com")),
         {QStringLiteral("check googleClientID"),
          QStringLiteral("googleClientID OK 123-abc.apps.googleusercontent.com")},
         true},
        {"empty",
         QVariant(QString()),
         {QStringLiteral("check googleClientID"), QStringLiteral("googleClientID OK ")},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("Velmarine.conf");
        {
            // The writer goes out of scope before the reader opens the same path.
            Settings writer(path);
            if (c.value)
                writer.setValue(QStringLiteral("googleClientID"), *c.value);
        }
        Settings settings(path);
        CapturedLines lines;
        EXPECT_EQ(GoogleSignInClient::configureShared(settings), c.available);
        EXPECT_EQ(lines.lines(), c.lines);
        EXPECT_EQ(SignInClient::shared().isAvailable(), c.available);
        EXPECT_FALSE(SignInClient::shared().isSignedIn());
        if (!c.available) {
            try {
                // With no client configured, the shared client's signIn throws the "not
                // configured" Error; ADD_FAILURE catches a call that does not throw.
                runTask(SignInClient::shared().signIn(calendarScopes));
                ADD_FAILURE() << "signed in without a client";
            } catch (const Error &e) {
                EXPECT_EQ(e.description(),
                          QStringLiteral("la connexion Google n'est pas configurée (googleClientID absent)"));
            }
        }
        // Clearing the shared slot keeps this case's client from reaching the next case or other
        // tests.
        SignInClientSlot::setShared(nullptr);
    }
}

TEST(GoogleSignIn, EndpointsDefaultToGooglesAndAcceptOnlyHttpsOrLoopback)
{
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.ini"));
    // Unset endpoints fall back to Google's public addresses.
    EXPECT_EQ(GoogleSettings::endpoint(settings, SettingKeys::googleAuthURL).url,
              QUrl("https://accounts.google.com/o/oauth2/v2/auth"));
    EXPECT_EQ(GoogleSettings::endpoint(settings, SettingKeys::googleTokenURL).url,
              QUrl("https://oauth2.googleapis.com/token"));
    EXPECT_EQ(GoogleSettings::endpoint(settings, SettingKeys::googleUserInfoURL).url,
              QUrl("https://openidconnect.googleapis.com/v1/userinfo"));
    EXPECT_EQ(GoogleSettings::calendarBase(settings).url, QUrl("https://www.googleapis.com"));
    struct Case {
        const SettingKey<QString> &key;
        const char *text;
        bool accepted;
    };
    const Case cases[] = {
        {SettingKeys::googleTokenURL, "http://127.0.0.1:8080/token", true},
        {SettingKeys::googleTokenURL, "http://localhost/o/token", true},
        {SettingKeys::googleTokenURL, "http://oauth2.googleapis.com/token", false},
        {SettingKeys::googleTokenURL, "https://u:p@oauth2.googleapis.com/token", false},
        {SettingKeys::googleUserInfoURL, "https://openidconnect.googleapis.com/v1/userinfo#x", false},
        {SettingKeys::googleCalendarURL, "http://127.0.0.1:9", true},
        {SettingKeys::googleCalendarURL, "https://www.googleapis.com/calendar/v3", false},
        {SettingKeys::googleCalendarURL, "ftp://www.googleapis.com", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        settings.setValue(c.key.name, QString::fromLatin1(c.text));
        // The case holds a reference to the key object, so comparing addresses sends the calendar
        // key to calendarBase and every other key to endpoint.
        const BaseUrlCheck check = &c.key == &SettingKeys::googleCalendarURL
                                       ? GoogleSettings::calendarBase(settings)
                                       : GoogleSettings::endpoint(settings, c.key);
        EXPECT_EQ(check.url.has_value(), c.accepted) << check.problem.toStdString();
    }
}

// The application itself: its start-up prints "check googleClientID", then, only with a
// client identifier in the installation settings, the line that names it.
TEST(GoogleSignIn, TheApplicationsStartUpChecksTheClientId)
{
    for (const bool configured : {true, false}) {
        SCOPED_TRACE(configured ? "configured" : "not configured");
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("config/Velmarine"));
        QDir(dir.path()).mkpath(QStringLiteral("run"));
        // The runtime folder is made owner-only (0700); Qt expects that of XDG_RUNTIME_DIR and
        // otherwise warns.
        QFile::setPermissions(dir.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            Settings conf(dir.filePath(QStringLiteral("config/Velmarine/Velmarine.conf")));
            if (configured)
                conf.setValue(QStringLiteral("googleClientID"),
                              QStringLiteral("4242-velmarine.apps.googleusercontent.com"));
        }
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The XDG variables point the application's configuration, data and runtime files into the
        // temporary folder, so it reads the settings written above. The offscreen platform lets it
        // start without a display.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(VELMARINE_EXECUTABLE), {});
        ASSERT_TRUE(app.waitForStarted());
        QByteArray output;
        // Output arrives in pieces, so each poll appends to what was read before the text is
        // searched.
        const auto sawCheck = [&] {
            output += app.readAllStandardOutput();
            return output.contains("check googleClientID\n");
        };
        EXPECT_TRUE(testing_support::spinUntil(sawCheck, 20s)) << output.toStdString();
        // After the check line, another half second of events lets the line that names the client
        // appear before the process is stopped.
        pumpEvents(500ms);
        output += app.readAllStandardOutput();
        app.terminate();
        app.waitForFinished(5000);
        EXPECT_EQ(output.contains("googleClientID OK 4242-velmarine.apps.googleusercontent.com\n"), configured)
            << output.toStdString();
        // The line that names the client is printed exactly once when an identifier is configured,
        // and never otherwise.
        EXPECT_EQ(output.count("googleClientID OK"), configured ? 1 : 0);
    }
}
