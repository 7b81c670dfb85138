/*
 * Turns a failure of a read into a French sentence for the user, or nothing for no failure and for
 * cancellation. The exception is rethrown and matched by type, from the most specific to the most
 * general.
 */
#include "readfailure.h"

#include "errors.h"

#include <QNetworkReply>

namespace {

const QString setPassword = QStringLiteral("enregistrez-le avec la commande « velmarine --set-password »");

QString missingAccount(const ServiceAccountMissingError &e)
{
    // When the login is present, the text speaks only of the missing password.
    if (!e.loginMissing())
        return QStringLiteral("Aucun mot de passe du compte de service n'est enregistré : ") + setPassword + u'.';
    QString text = QStringLiteral("Le compte de service n'est pas configuré : renseignez son identifiant "
                                  "(« dadudedLogin ») dans la configuration");
    if (e.passwordMissing())
        text += QStringLiteral(", et son mot de passe : ") + setPassword;
    return text + u'.';
}

QString refusedLogin(const LoginRefusedError &e)
{
    QString text = QStringLiteral("L'ERP a refusé la connexion du compte de service");
    if (!e.message().isEmpty())
        text += QStringLiteral(" (« %1 »)").arg(e.message());
    return text + QStringLiteral(". Vérifiez son identifiant (« dadudedLogin ») et son mot de passe "
                                 "(« velmarine --set-password »).");
}

QString network(const NetworkError &e)
{
    // A timeout gets its own text; every other transport code is reported as unreachable.
    if (e.code() == int(QNetworkReply::TimeoutError))
        return QStringLiteral("L'ERP ne répond pas : la lecture a été abandonnée au bout du délai d'attente.");
    return QStringLiteral("L'ERP est injoignable (réseau ou serveur indisponible).");
}

QString status(const HttpStatusError &e)
{
    // 401 and 403 are reported as the account being refused, and any other status as a plain
    // error.
    if (e.status() == 401 || e.status() == 403)
        return QStringLiteral("L'ERP a refusé l'accès du compte de service (statut %1).").arg(e.status());
    return QStringLiteral("L'ERP a répondu par une erreur (statut %1).").arg(e.status());
}

} // namespace

namespace ReadFailure {

std::optional<QString> reason(const std::exception_ptr &failure)
{
    if (!failure)
        return std::nullopt;
    // The catch order matters: ServiceAccountMissingError must come before NotConfiguredError, and
    // ReplyTooLargeError before NetworkError, or the base handler would take them.
    try {
        std::rethrow_exception(failure);
    } catch (const CancelledError &) {
        // A replaced load is not reported to the user.
        return std::nullopt;
    } catch (const ServiceAccountMissingError &e) {
        return missingAccount(e);
    } catch (const NotConfiguredError &) {
        return QStringLiteral("L'adresse de l'ERP (« dadudedBaseURL ») n'est pas configurée ou n'est pas valide.");
    } catch (const LoginRefusedError &e) {
        return refusedLogin(e);
    } catch (const ReplyTooLargeError &) {
        return QStringLiteral("La réponse de l'ERP est trop volumineuse : elle a été refusée.");
    } catch (const NetworkError &e) {
        return network(e);
    } catch (const HttpStatusError &e) {
        return status(e);
    } catch (const DecodingError &) {
        return QStringLiteral("La réponse de l'ERP est illisible.");
    } catch (const BadServerResponseError &) {
        return QStringLiteral("La réponse de l'ERP est illisible.");
    } catch (const InvalidRequestError &) {
        return QStringLiteral("La demande n'a pas pu être envoyée à l'ERP.");
    } catch (const Error &e) {
        // Failures in the Keychain domain are told apart by domain, since they have no class of
        // their own here.
        if (e.domain() == QLatin1String("Keychain"))
            return QStringLiteral("Le trousseau n'a pas pu être lu : le mot de passe du compte de service n'est "
                                  "pas accessible.");
        return QStringLiteral("Une erreur inattendue a interrompu la lecture.");
    } catch (...) {
        return QStringLiteral("Une erreur inattendue a interrompu la lecture.");
    }
}

} // namespace ReadFailure
