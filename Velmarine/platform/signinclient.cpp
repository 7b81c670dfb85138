/*
 * Keeps the application's sign-in client in one function-local slot, filled lazily with a
 * signed-out client, and supplies the base class's defaults: sign-in and the token request throw
 * Error, and sign-out does nothing.
 */
#include "signinclient.h"

#include "error.h"

namespace {
std::unique_ptr<SignInClient> &sharedClient()
{
    static std::unique_ptr<SignInClient> client;
    return client;
}
} // namespace

QString GoogleUser::displayEmail() const
{
    return email.value_or(QStringLiteral("Inconnu"));
}

SignInClient &SignInClient::shared()
{
    auto &client = sharedClient();
    // Empty both before any setShared and after releaseShared, so a signed-out client is put in
    // its place.
    if (!client)
        client = std::make_unique<SignedOutClient>();
    return *client;
}

void SignInClient::setShared(std::unique_ptr<SignInClient> client)
{
    sharedClient() = std::move(client);
}

void SignInClient::releaseShared()
{
    sharedClient().reset();
}

QCoro::Task<std::optional<GoogleUser>> SignInClient::signIn(QStringList)
{
    // The co_return makes this a coroutine, so this Error, code 1, reaches the caller when it
    // awaits the task.
    throw Error(QStringLiteral("GoogleSignIn"), 1,
                QStringLiteral("la connexion Google n'est pas configurée (googleClientID absent)"));
    co_return std::nullopt;
}

QCoro::Task<void> SignInClient::signOut()
{
    co_return;
}

QCoro::Task<QString> SignInClient::accessToken()
{
    throw Error(QStringLiteral("GoogleSignIn"), 2, QStringLiteral("Utilisateur non authentifié"));
    co_return QString();
}

QCoro::Task<std::optional<GoogleUser>> SignedOutClient::restorePreviousSignIn()
{
    co_return std::nullopt;
}
