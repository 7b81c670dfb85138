#include "browseropener.h"

#include "diagnostics.h"
#include "settings.h"

#include <QFileInfo>
#include <QProcess>

namespace {
std::unique_ptr<BrowserOpener> &sharedOpener()
{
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

std::optional<std::pair<QString, QStringList>> SystemBrowserOpener::command(const QString &browserPath, const QUrl &url)
{
    if (browserPath.isEmpty() || !isOpenableLink(url))
        return std::nullopt;
    const QFileInfo info(browserPath);
    // A relative name would run whatever file of that name lies in the folder the
    // application was started from.
    if (!info.isAbsolute())
        return std::nullopt;
    const QString link = url.toString(QUrl::FullyEncoded);
    if (info.suffix() == QLatin1String("desktop") && info.isFile())
        return std::pair{QStringLiteral("gio"), QStringList{QStringLiteral("launch"), info.absoluteFilePath(), link}};
    if (info.isFile() && info.isExecutable())
        return std::pair{info.absoluteFilePath(), QStringList{link}};
    return std::nullopt;
}

bool SystemBrowserOpener::open(const QUrl &url)
{
    const auto cmd = command(m_settings.selectedBrowser(), url);
    if (!cmd)
        return false;
    return QProcess::startDetached(cmd->first, cmd->second);
}

void openInSelectedBrowser(const QUrl &url)
{
    BrowserOpener::shared().open(url);
}
