/*
 * Starts the browser chosen in the settings for a web link, through one application-wide opener
 * made on first use. open() checks in a fixed order: first the link, then the setting, then
 * browserProblem's file checks. Only after all three does it build the argument list with
 * command() and start it detached. Each refusal after the link check leaves either noBrowserChosen
 * or startFailure set, for the caller to report.
 */
#include "browseropener.h"

#include "diagnostics.h"
#include "settings.h"

#include <QFileInfo>
#include <QProcess>

namespace {
std::unique_ptr<BrowserOpener> &sharedOpener()
{
    // A function-local static holds the opener, so it exists only once it is asked for. Calling
    // setShared with an empty pointer makes the next shared() build the system's opener again.
    static std::unique_ptr<BrowserOpener> opener;
    return opener;
}
} // namespace

BrowserOpener &BrowserOpener::shared()
{
    auto &opener = sharedOpener();
    if (!opener)
        opener = std::make_unique<SystemBrowserOpener>(Settings::shared());
    return *opener;
}

void BrowserOpener::setShared(std::unique_ptr<BrowserOpener> opener)
{
    sharedOpener() = std::move(opener);
}

bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

SystemBrowserOpener::SystemBrowserOpener(Settings &settings)
    : m_settings(settings)
{
}

QString BrowserOpener::noBrowserText()
{
    return QStringLiteral("aucun navigateur n'est choisi dans les préférences");
}

std::optional<QString> SystemBrowserOpener::browserProblem(const QString &browserPath)
{
    const QFileInfo info(browserPath);
    // A relative name would run whatever file of that name lies in the folder the
    // application was started from.
    if (!info.isAbsolute())
        return QStringLiteral("« %1 » n'est pas un chemin absolu").arg(browserPath);
    if (!info.exists()) {
        // "/usr/bin/firefox --new-window": a program followed by arguments, which the setting
        // does not take.
        const QString first = browserPath.section(u' ', 0, 0);
        // The refusal speaks of arguments only when the text holds a space and its first word is
        // an existing file. Otherwise the path is simply reported as missing.
        if (first != browserPath && QFileInfo(first).isFile())
            return QStringLiteral("« %1 » n'est pas un fichier : un chemin seul est attendu, sans arguments")
                .arg(browserPath);
        return QStringLiteral("« %1 » est introuvable").arg(browserPath);
    }
    // A .desktop file need not be executable, but any other file must be both a regular file and
    // executable.
    const bool desktopEntry = info.suffix() == QLatin1String("desktop") && info.isFile();
    if (!desktopEntry && !(info.isFile() && info.isExecutable()))
        return QStringLiteral("« %1 » n'est ni un programme ni une application (.desktop)").arg(browserPath);
    return std::nullopt;
}

std::optional<std::pair<QString, QStringList>> SystemBrowserOpener::command(const QString &browserPath, const QUrl &url)
{
    // Repeats the checks of open(), so this static helper never yields a command for an unchecked
    // path or an unopenable link.
    if (browserPath.isEmpty() || !isOpenableLink(url) || browserProblem(browserPath))
        return std::nullopt;
    const QFileInfo info(browserPath);
    const QString link = url.toString(QUrl::FullyEncoded);
    if (info.suffix() == QLatin1String("desktop"))
        return std::pair{QStringLiteral("gio"), QStringList{QStringLiteral("launch"), info.absoluteFilePath(), link}};
    return std::pair{info.absoluteFilePath(), QStringList{link}};
}

bool SystemBrowserOpener::open(const QUrl &url)
{
    // Both outcomes are reset first, so they always describe this call only. A link that is not a
    // web address returns with both cleared.
    m_startFailure.clear();
    m_noBrowser = false;
    const QString browser = m_settings.get(SettingKeys::selectedBrowser);
    if (!isOpenableLink(url))
        return false;
    if (browser.isEmpty()) {
        // The place where the user asked says it (BrowserLink); the sign-in says it its way.
        m_noBrowser = true;
        return false;
    }
    std::optional<QString> problem = browserProblem(browser);
    if (!problem) {
        const auto cmd = command(browser, url);
        if (cmd && QProcess::startDetached(cmd->first, cmd->second))
            return true;
        // Reached when the checks passed but startDetached failed. The problem then names the
        // launch rather than the file.
        problem = QStringLiteral("le lancement de « %1 » a échoué").arg(browser);
    }
    m_startFailure = QStringLiteral("le navigateur choisi ne peut pas être lancé : ") + *problem;
    Diagnostics::print(QStringLiteral("⚠️ Lien non ouvert : ") + Diagnostics::outside(m_startFailure));
    return false;
}

bool openInSelectedBrowser(const QUrl &url)
{
    return BrowserOpener::shared().open(url);
}
