#pragma once
// Validation of the service addresses read from the settings. An address is accepted only
// when it is https with a host and no user-info, query or fragment (plain http only for a
// loopback host), with exactly the required path.

#include <QString>
#include <QUrl>
#include <optional>

struct BaseUrlCheck {
    std::optional<QUrl> url; // the accepted address, without a trailing slash
    QString problem;         // why it was refused (for a diagnostic line), empty when accepted
};

BaseUrlCheck checkBaseUrl(const QString &text, const QString &requiredPath);

// The same rules for a service endpoint, whose path is its own (kept as written).
BaseUrlCheck checkEndpointUrl(const QString &text);

bool isLoopbackHost(const QString &host);
