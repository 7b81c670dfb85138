#pragma once
// The browser of the sign-in tests: it records every link the application opens and, for a
// link on 127.0.0.1, follows it with an HTTP client, redirects included, as the user's
// browser would (the authorisation page, then the redirect back to the application).

#include "browseropener.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QUrl>
#include <memory>

class FollowingBrowser : public BrowserOpener {
public:
    struct Visit {
        QUrl url;      // as opened
        QUrl finalUrl; // after the redirects
        int status = 0;
        QByteArray body;
        bool done = false;
    };

    bool open(const QUrl &url) override;

    QList<QUrl> opened() const { return m_opened; }
    const QList<std::shared_ptr<Visit>> &visits() const { return m_visits; }
    // Whether every visit started has ended.
    bool idle() const;
    // false: links are only recorded (the user never comes back from the page).
    bool follow = true;
    // true: nothing opens, as with the application's opener while no browser is chosen.
    bool refuse = false;

private:
    QNetworkAccessManager m_network;
    QList<QUrl> m_opened;
    QList<std::shared_ptr<Visit>> m_visits;
};
