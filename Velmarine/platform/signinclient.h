#pragma once
// The calendar account's sign-in client, as the views see it: whether an account is signed
// in, which one, and the restore of the previous sign-in when a view opens. Until the
// account sign-in exists, the only client reports that nobody is signed in.

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// A signed-in calendar account.
struct GoogleUser {
    QString email;

    bool operator==(const GoogleUser &) const = default;
};

class SignInClient {
public:
    virtual ~SignInClient() = default;

    virtual bool isSignedIn() const = 0;
    // The signed-in account; nothing while nobody is signed in.
    virtual std::optional<GoogleUser> googleUser() const = 0;
    // Restores the previous sign-in: the account, or nothing (no earlier sign-in, or it
    // could not be restored). Never fails.
    virtual QCoro::Task<std::optional<GoogleUser>> restorePreviousSignIn() = 0;

    // The application's client; tests replace it.
    static SignInClient &shared();
    static void setShared(std::unique_ptr<SignInClient> client);
};

// The client while the application cannot sign in: nobody is, and nothing is restored.
class SignedOutClient : public SignInClient {
public:
    bool isSignedIn() const override { return false; }
    std::optional<GoogleUser> googleUser() const override { return std::nullopt; }
    QCoro::Task<std::optional<GoogleUser>> restorePreviousSignIn() override;
};
