#pragma once
// The calendar account's sign-in client, as the views see it: whether sign-in is possible
// at all, whether an account is signed in and which one, the restore of the previous
// sign-in when a view opens, the sign-in in the browser, the sign-out, and the account's
// current access token. Without a configured client ("googleClientID"), the application's
// client reports that nobody is signed in and that sign-in is unavailable.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// A signed-in calendar account.
struct GoogleUser {
    // The profile's e-mail address; nothing when the account came without a profile.
    std::optional<QString> email;

    // The e-mail, or "Inconnu" without a profile.
    QString displayEmail() const;

    bool operator==(const GoogleUser &) const = default;
};

class SignInClient {
public:
    virtual ~SignInClient() = default;

    // Whether a sign-in can succeed at all (a client is configured).
    virtual bool isAvailable() const { return false; }
    virtual bool isSignedIn() const = 0;
    // The signed-in account; nothing while nobody is signed in.
    virtual std::optional<GoogleUser> googleUser() const = 0;
    // Restores the previous sign-in: the account, or nothing (no earlier sign-in, or it
    // could not be restored). Never fails.
    virtual QCoro::Task<std::optional<GoogleUser>> restorePreviousSignIn() = 0;
    // Signs in through the browser, asking for the extra scopes besides the e-mail. Throws
    // Error (its description says why, never with a secret) when the sign-in fails.
    virtual QCoro::Task<std::optional<GoogleUser>> signIn(QStringList extraScopes);
    // Forgets the account here and in the keychain.
    virtual QCoro::Task<void> signOut();
    // The signed-in account's access token, refreshed first when it has expired or is about
    // to. Throws Error when nobody is signed in or the refresh fails.
    virtual QCoro::Task<QString> accessToken();

    // The application's client: the one installed, else a signed-out one.
    static SignInClient &shared();
    // Drops the installed client (at exit, while the application object still exists).
    static void releaseShared();

protected:
    // Installs the application's client: the calendar account's client does when it is
    // configured, and tests do through a subclass of their own.
    static void setShared(std::unique_ptr<SignInClient> client);
};

// The client while the application cannot sign in: nobody is, and nothing is restored.
class SignedOutClient : public SignInClient {
public:
    bool isSignedIn() const override { return false; }
    std::optional<GoogleUser> googleUser() const override { return std::nullopt; }
    QCoro::Task<std::optional<GoogleUser>> restorePreviousSignIn() override;
};
