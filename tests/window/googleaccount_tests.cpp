// The preferences' Google Calendar block with a real sign-in client against the loopback
// fake Google (memory keychain), clicked like a user: sign-in in the browser, the signed-in
// form, the sign-out alert, the restore when the panel opens again, the failures' lines, and
// the block as the panel shows it while no client is configured.

#include "alertdialog.h"
#include "googlecalendarblock.h"
#include "googleenvironment.h"
#include "googlesignin.h"
#include "inspectorpanel.h"
#include "prefview.h"
#include "relaunch.h"
#include "secretstore.h"
#include "serviceslots.h"
#include "storefixture.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

using namespace std::chrono_literals;
using ::testing::IsEmpty;

namespace {

void click(QWidget *widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    ASSERT_TRUE(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

class GoogleAccountTest : public ::testing::Test {
protected:
    void SetUp() override { client.setRedirectTimeout(3s); }
    void TearDown() override
    {
        host.reset();
        EXPECT_THAT(env.secretSightings(), IsEmpty());
    }

    // The block as a newly opened panel shows it (its restore runs on show).
    GoogleCalendarBlock &open(SignInClient &signIn)
    {
        host = std::make_unique<QWidget>();
        block = new GoogleCalendarBlock(signIn, host.get());
        host->resize(280, 160);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        return *block;
    }
    GoogleCalendarBlock &open() { return open(client); }
    bool waitFor(const std::function<bool()> &done) { return testing_support::spinUntil(done, 10s); }
    AlertDialog *waitForAlert()
    {
        waitFor([&] { return block->signOutAlert() && block->signOutAlert()->isVisible(); });
        return block->signOutAlert();
    }

    GoogleEnvironment env;
    MemorySecretStore secrets;
    GoogleSignInClient client{{env.google.clientId, {}}, *env.settings, secrets};
    std::unique_ptr<QWidget> host;
    GoogleCalendarBlock *block = nullptr;
};

TEST_F(GoogleAccountTest, SignInShowsTheAccountAndSignOutAsksFirst)
{
    open();
    EXPECT_EQ(block->button()->text(), QStringLiteral("Connexion Google Calendar"));
    EXPECT_EQ(spokenName(block->button()), QStringLiteral("Connexion Google Calendar"));
    EXPECT_TRUE(block->emailLabel()->isHidden());

    click(block->button());
    ASSERT_TRUE(waitFor([&] { return block->googleUser().has_value(); }));
    EXPECT_EQ(env.browser->opened().size(), 1);
    EXPECT_EQ(block->button()->text(), QStringLiteral("Déconnexion Google Calendar\nlea@velmarine.test"));
    EXPECT_EQ(spokenName(block->button()), block->button()->text());
    EXPECT_EQ(block->emailLabel()->text(), QStringLiteral("(lea@velmarine.test)"));
    EXPECT_TRUE(block->emailLabel()->isVisible());
    EXPECT_TRUE(env.lines().contains(QStringLiteral("Utilisateur connecté : lea@velmarine.test")));
    EXPECT_TRUE(secrets.values.contains(GoogleSignInClient::refreshTokenKey));

    // "Annuler" keeps the account; "Se déconnecter" forgets it, here and in the keychain.
    click(block->button());
    AlertDialog *alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("Google Calendar"));
    EXPECT_EQ(alert->message(), QStringLiteral("Êtes vous sûr de vouloir vous déconnecter ?"));
    ASSERT_EQ(alert->buttonSpecs().size(), 2);
    EXPECT_EQ(alert->buttonSpecs()[0].text, QStringLiteral("Annuler"));
    EXPECT_EQ(alert->buttonSpecs()[0].role, AlertButton::Role::cancel);
    EXPECT_EQ(alert->buttonSpecs()[1].text, QStringLiteral("Se déconnecter"));
    EXPECT_EQ(alert->buttonSpecs()[1].role, AlertButton::Role::destructive);
    click(alert->button(QStringLiteral("Annuler")));
    pumpEvents(20ms);
    EXPECT_TRUE(block->googleUser().has_value());
    EXPECT_TRUE(client.isSignedIn());

    click(block->button());
    alert = waitForAlert();
    ASSERT_NE(alert, nullptr);
    click(alert->button(QStringLiteral("Se déconnecter")));
    ASSERT_TRUE(waitFor([&] { return !secrets.values.contains(GoogleSignInClient::refreshTokenKey); }));
    EXPECT_EQ(block->googleUser(), std::nullopt);
    EXPECT_EQ(block->button()->text(), QStringLiteral("Connexion Google Calendar"));
    EXPECT_TRUE(block->emailLabel()->isHidden());
    EXPECT_FALSE(client.isSignedIn());

    // Opened again, the panel finds nobody to restore.
    open();
    pumpEvents(50ms);
    EXPECT_EQ(block->button()->text(), QStringLiteral("Connexion Google Calendar"));
}

// A panel opened after a restart shows the account the keychain kept; a revoked one is
// dropped and the panel offers to sign in.
TEST_F(GoogleAccountTest, APanelOpenedLaterRestoresTheAccount)
{
    ASSERT_TRUE(runTask(client.signIn(GoogleCalendarBlock::calendarScopes()), 15s).has_value());
    GoogleSignInClient restarted({env.google.clientId, {}}, *env.settings, secrets);
    open(restarted);
    EXPECT_EQ(block->button()->text(), QStringLiteral("Connexion Google Calendar"));
    ASSERT_TRUE(waitFor([&] { return block->googleUser().has_value(); }));
    EXPECT_EQ(block->emailLabel()->text(), QStringLiteral("(lea@velmarine.test)"));

    env.google.revokeRefreshTokens();
    GoogleSignInClient revoked({env.google.clientId, {}}, *env.settings, secrets);
    open(revoked);
    ASSERT_TRUE(waitFor([&] { return !secrets.values.contains(GoogleSignInClient::refreshTokenKey); }));
    pumpEvents(20ms);
    EXPECT_EQ(block->googleUser(), std::nullopt);
    EXPECT_EQ(block->button()->text(), QStringLiteral("Connexion Google Calendar"));
}

TEST_F(GoogleAccountTest, AnAccountWithoutProfileShowsInconnu)
{
    env.google.email.reset();
    open();
    click(block->button());
    ASSERT_TRUE(waitFor([&] { return block->googleUser().has_value(); }));
    EXPECT_EQ(block->button()->text(), QStringLiteral("Déconnexion Google Calendar\nInconnu"));
    EXPECT_EQ(block->emailLabel()->text(), QStringLiteral("(Inconnu)"));
    EXPECT_TRUE(env.lines().contains(QStringLiteral("Utilisateur connecté : Inconnu")));

    // A completion with neither account nor error: nobody, and "Inconnu" in the line.
    env.clearLines();
    block->calendarSignInCompleted(std::nullopt, std::nullopt);
    EXPECT_EQ(block->googleUser(), std::nullopt);
    EXPECT_EQ(env.lines(), QStringList{QStringLiteral("Utilisateur connecté : Inconnu")});
}

TEST_F(GoogleAccountTest, AFailedSignInPrintsItsLineAndKeepsTheBlock)
{
    env.google.authorizationError = QStringLiteral("access_denied");
    open();
    click(block->button());
    EXPECT_EQ(block->noteLabel()->text(), QStringLiteral("Terminez la connexion dans le navigateur…"));
    ASSERT_TRUE(waitFor([&] {
        return env.lines().contains(
            QStringLiteral("Erreur de connexion : Google a refusé la connexion (access_denied)"));
    }));
    EXPECT_EQ(block->googleUser(), std::nullopt);
    EXPECT_EQ(block->button()->text(), QStringLiteral("Connexion Google Calendar"));
    EXPECT_EQ(block->noteLabel()->text(),
              QStringLiteral("Connexion impossible : Google a refusé la connexion (access_denied)"));
    EXPECT_TRUE(block->button()->isEnabled());
}

// The panel's block is the application's client: without "googleClientID" it cannot sign in
// and says so; clicking is impossible and nothing crashes.
class PanelAccountTest : public StoreTest {};

TEST_F(PanelAccountTest, WithoutAClientTheBlockSaysSignInIsUnavailable)
{
    SignInClientSlot::setShared(nullptr);
    Relauncher relauncher;
    QWidget host;
    host.resize(InspectorPanel::columnWidth, 1400);
    auto *panel = new PrefView(store(), nullptr, relauncher, &host);
    panel->resize(host.size());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    GoogleCalendarBlock *block = panel->googleCalendarBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->objectName(), QStringLiteral("googleCalendarBlock"));
    EXPECT_TRUE(block->isVisible());
    EXPECT_EQ(block->button()->text(), QStringLiteral("Connexion Google Calendar"));
    EXPECT_FALSE(block->button()->isEnabled());
    EXPECT_TRUE(block->noteLabel()->isVisible());
    EXPECT_EQ(
        block->noteLabel()->text(),
        QStringLiteral("Connexion indisponible : aucun identifiant client Google (googleClientID) n'est configuré."));
    pumpEvents(20ms);
    EXPECT_EQ(block->googleUser(), std::nullopt);
    // Even asked directly, the sign-in ends with its reason and nothing else.
    CapturedLines printed;
    block->signInToGoogle();
    ASSERT_TRUE(testing_support::spinUntil([&] { return !printed.lines().isEmpty(); }, 5s));
    EXPECT_EQ(printed.lines(),
              QStringList{QStringLiteral(
                  "Erreur de connexion : la connexion Google n'est pas configurée (googleClientID absent)")});
}
