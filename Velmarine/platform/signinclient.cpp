#include "signinclient.h"

namespace {
std::unique_ptr<SignInClient> &sharedClient()
{
    static std::unique_ptr<SignInClient> client;
    return client;
}
} // namespace

SignInClient &SignInClient::shared()
{
    auto &client = sharedClient();
    if (!client)
        client = std::make_unique<SignedOutClient>();
    return *client;
}

void SignInClient::setShared(std::unique_ptr<SignInClient> client)
{
    sharedClient() = std::move(client);
}

QCoro::Task<std::optional<GoogleUser>> SignedOutClient::restorePreviousSignIn()
{
    co_return std::nullopt;
}
