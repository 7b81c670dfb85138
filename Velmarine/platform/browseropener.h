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
    // Why the last open() started nothing although a browser is chosen, in French, for the
    // place where the user asked ("le navigateur choisi ne peut pas être lancé : …"); empty
    // after a start, while no browser is chosen (see noBrowserChosen) and for a link that is
    // not a web address.
    virtual QString startFailure() const { return {}; }
    // Whether the last open() of a web address started nothing because no browser is chosen.
    virtual bool noBrowserChosen() const { return false; }
    // "aucun navigateur n'est choisi dans les préférences"
    static QString noBrowserText();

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
    // A chosen browser that cannot be started prints its line and keeps its startFailure();
    // a web address while no browser is chosen sets noBrowserChosen().
    bool open(const QUrl &url) override;
    QString startFailure() const override { return m_startFailure; }
    bool noBrowserChosen() const override { return m_noBrowser; }

    // The program and arguments that open the link with the chosen browser, or nothing.
    static std::optional<std::pair<QString, QStringList>> command(const QString &browserPath, const QUrl &url);
    // Why a chosen browser (not empty) cannot be started, in French; nothing when it can be.
    static std::optional<QString> browserProblem(const QString &browserPath);

private:
    Settings &m_settings;
    QString m_startFailure;
    bool m_noBrowser = false;
};

bool isOpenableLink(const QUrl &url);

// Opens the link with the chosen browser; nothing happens when none is chosen. True when a
// browser was started; otherwise BrowserOpener::shared() says why (noBrowserChosen,
// startFailure), if there is something to tell.
bool openInSelectedBrowser(const QUrl &url);
