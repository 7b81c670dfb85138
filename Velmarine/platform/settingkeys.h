#pragma once
// Every key of the preferences, named once: the name written in the file, the type of its
// value and the value while the key is absent. Settings::get and Settings::set read and write a
// key typed, Settings::onChange follows its changes.
//
// The names are what stored files hold: never rename one.

#include <QByteArray>
#include <QDateTime>
#include <QString>

template <class T>
struct SettingKey {
    QString name;
    T defaultValue{};
};

namespace SettingKeys {

// ---- the user's choices ------------------------------------------------------------------------

// The current user's pseudo and id, chosen together in the preferences.
inline const SettingKey<QString> userName{QStringLiteral("userName")};
inline const SettingKey<QString> userId{QStringLiteral("userId")};
// The raw value of the user's firm.
inline const SettingKey<QString> userEntity{QStringLiteral("userEntity"), QStringLiteral("7_tisserans")};
inline const SettingKey<bool> isMultiUser{QStringLiteral("isMultiUser"), true};
// The base size of the blocks' texts; a value that is no finite number counts as absent.
inline constexpr double defaultFontSize = 12;
inline const SettingKey<double> fontSize{QStringLiteral("fontSize"), defaultFontSize};
// The absolute path of a .desktop entry or of a program.
inline const SettingKey<QString> selectedBrowser{QStringLiteral("selectedBrowser")};
// The first and the last visible half-hour slot, "first,last".
inline const SettingKey<QString> calHours{QStringLiteral("calHours"), QStringLiteral("16,38")};
// The working (open) slots of each weekday, Monday first, ";" between days, "," between slots:
// Monday to Thursday 09:00-12:30 and 14:00-18:30, Friday 09:00-12:30 and 14:00-17:30.
inline const SettingKey<QString> hoursOff{
    QStringLiteral("hoursOff"),
    QStringLiteral("18,19,20,21,22,23,24,28,29,30,31,32,33,34,35,36;18,19,20,21,22,23,24,28,29,30,31,32,33,34,35,36;"
                   "18,19,20,21,22,23,24,28,29,30,31,32,33,34,35,36;18,19,20,21,22,23,24,28,29,30,31,32,33,34,35,36;"
                   "18,19,20,21,22,23,24,28,29,30,31,32,33,34")};
// The chosen people (JSON); the synchronised store keeps a copy under the same name.
inline const SettingKey<QByteArray> selectPeople{QStringLiteral("selectPeople")};
// The answers about the local calendar and reminders: "full" or "denied", absent while the
// user was never asked.
inline const SettingKey<QString> calendarAccess{QStringLiteral("calendarAccess")};
inline const SettingKey<QString> remindersAccess{QStringLiteral("remindersAccess")};

// ---- the session -------------------------------------------------------------------------------

// When the back end's token expires, as the back end wrote it.
inline const SettingKey<QString> dadudedTokenValidUntil{QStringLiteral("dadudedTokenValidUntil")};

// ---- the store's copies (JSON) -------------------------------------------------------------------
// The synchronised store keeps its copies under the same names; the people and the equipment
// are kept there only.

inline const SettingKey<QByteArray> projectsData{QStringLiteral("projectsData")};
inline const SettingKey<QByteArray> proposalsData{QStringLiteral("proposalsData")};
inline const SettingKey<QByteArray> clientsData{QStringLiteral("clientsData")};
inline const SettingKey<QByteArray> ratecardsData{QStringLiteral("ratecardsData")};
inline const SettingKey<QByteArray> usersData{QStringLiteral("usersData")};
inline const SettingKey<QByteArray> equipmentsData{QStringLiteral("equipmentsData")};
// When the people and the equipment lists were last fetched.
inline const SettingKey<QDateTime> lastUsersUpdate{QStringLiteral("lastUsersUpdate")};
inline const SettingKey<QDateTime> lastEquipmentsUpdate{QStringLiteral("lastEquipmentsUpdate")};
// The public holidays of a year, and when they were last fetched (seconds since the epoch).
SettingKey<QByteArray> holidays(int year);
SettingKey<double> holidaysLastFetch(int year);

// ---- the installation ----------------------------------------------------------------------------

// The back end's base (scheme, host and "/api/v2") and its service account.
inline const SettingKey<QString> dadudedBaseURL{QStringLiteral("dadudedBaseURL")};
inline const SettingKey<QString> dadudedLogin{QStringLiteral("dadudedLogin")};
// The public-holidays service, scheme and host.
inline const SettingKey<QString> holidaysBaseURL{QStringLiteral("holidaysBaseURL")};
// The ERP's web pages, scheme and host.
inline const SettingKey<QString> erpWebURL{QStringLiteral("erpWebURL")};
inline const SettingKey<QString> updateFeedURL{QStringLiteral("updateFeedURL")};
// The Google OAuth client, and Google's endpoints (its public addresses while absent).
inline const SettingKey<QString> googleClientID{QStringLiteral("googleClientID")};
inline const SettingKey<QString> googleClientSecret{QStringLiteral("googleClientSecret")};
inline const SettingKey<QString> googleAuthURL{QStringLiteral("googleAuthURL"),
                                               QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth")};
inline const SettingKey<QString> googleTokenURL{QStringLiteral("googleTokenURL"),
                                                QStringLiteral("https://oauth2.googleapis.com/token")};
// Scheme and host of the calendar events service, without a path.
inline const SettingKey<QString> googleCalendarURL{QStringLiteral("googleCalendarURL"),
                                                   QStringLiteral("https://www.googleapis.com")};
inline const SettingKey<QString> googleUserInfoURL{QStringLiteral("googleUserInfoURL"),
                                                   QStringLiteral("https://openidconnect.googleapis.com/v1/userinfo")};
// The firm's mail domains, lower case, comma-separated.
inline const SettingKey<QString> firmMailDomains{QStringLiteral("firmMailDomains")};
// The second-level domain of the web-conferencing service whose links count as meeting links.
inline const SettingKey<QString> meetingServiceDomain{QStringLiteral("meetingServiceDomain"),
                                                      QStringLiteral("zoom.us")};

} // namespace SettingKeys
