#pragma once
// What a store is made with: its services, addresses, clock, diagnostics and limits.

#include "replylimits.h"

#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class Settings;
class SyncStore;
class SecretStore;

// What a store is made with. The application's store takes the shared services and the
// addresses from the settings; tests inject their own.
struct StoreEnvironment {
    Settings *settings = nullptr;
    SyncStore *syncStore = nullptr;
    SecretStore *secrets = nullptr;
    QNetworkAccessManager *network = nullptr;
    // Addresses; when unset they are read from "dadudedBaseURL" and "holidaysBaseURL".
    std::optional<QString> baseURL;
    std::optional<QString> holidaysBaseURL;
    std::function<QDateTime()> clock;                                     // default: Clock::now
    std::function<void(const QString &)> diagnostics;                     // default: Diagnostics::print
    std::chrono::milliseconds transferTimeout = std::chrono::seconds(30); // without progress
    ReplyLimits replyLimits; // every reply: 16 MiB at most, finished within 60 s
    bool startTokenTimer = true;
    std::chrono::milliseconds tokenTimerInterval = std::chrono::seconds(5);
};
