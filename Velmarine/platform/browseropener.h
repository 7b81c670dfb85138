#pragma once
// Opening a link in the browser the user chose ("selectedBrowser", the absolute path of an
// executable or of a .desktop file). Only absolute http and https links with a host are
// opened, always with an argument list, never through a shell.

#include <QUrl>
#include <memory>

class Settings;

class BrowserOpener {
public:
    virtual ~BrowserOpener() = default;
    // True when a browser was started for the link.
    virtual bool open(const QUrl &url) = 0;

    // The application's opener: the system's, made on first use.
    static BrowserOpener &shared();

protected:
    // Replaces the application's opener (none: the system's again). Tests do, through a
    // subclass of their own, to record what is opened.
    static void setShared(std::unique_ptr<BrowserOpener> opener);
};

class SystemBrowserOpener : public BrowserOpener {
public:
    explicit SystemBrowserOpener(Settings &settings);
    bool open(const QUrl &url) override;

    // The program and arguments that open the link with the chosen browser, or nothing.
    static std::optional<std::pair<QString, QStringList>> command(const QString &browserPath, const QUrl &url);

private:
    Settings &m_settings;
};

bool isOpenableLink(const QUrl &url);

// Opens the link with the chosen browser; nothing happens when none is chosen.
void openInSelectedBrowser(const QUrl &url);
