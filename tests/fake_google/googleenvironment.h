#pragma once
// What every Google test sets up: the loopback fake Google, private settings pointing every
// Google address at it, the following browser as the application's opener, and what the
// run printed (diagnostic lines and Qt's own messages), so that a test can check at its end
// that no code or token the fake handed out, and no Authorization header, is in a line, a
// setting or a file of its folder.

#include "fakegoogle.h"
#include "followingbrowser.h"
#include "settings.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class GoogleEnvironment {
public:
    GoogleEnvironment();
    ~GoogleEnvironment();
    GoogleEnvironment(const GoogleEnvironment &) = delete;
    GoogleEnvironment &operator=(const GoogleEnvironment &) = delete;

    // Where a secret shows: "line: ...", "Qt message: ...", "file <name>"; empty when nowhere.
    QStringList secretSightings() const;
    QStringList lines() const { return m_lines; }
    void clearLines() { m_lines.clear(); }

    FakeGoogle google;
    QTemporaryDir dir;
    std::unique_ptr<Settings> settings;
    FollowingBrowser *browser; // owned by the application's opener slot

private:
    QStringList m_lines;
    int m_sink;
};
