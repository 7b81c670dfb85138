#include "startupwarmup.h"

#include "secretstore.h"
#include "symbolicon.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QIcon>
#include <QImageReader>

StartupWarmup::StartupWarmup()
    : m_icons(m_iconsDone.get_future())
{
    m_thread = std::thread([this] {
        // The icon theme: its index is read on the first lookup (the toolbar's buttons).
        for (const char *symbol : {"chevron.left", "chevron.right", "arrow.counterclockwise"})
            QIcon::hasThemeIcon(SymbolIcon::themeName(QString::fromLatin1(symbol)));
        m_iconsDone.set_value();
        // The font database (filled on the first use of a font) and the keychain's library:
        // each guards itself with its own lock, so the main thread waits at most for the one
        // it reaches first, where it would have done the work itself.
        QFontDatabase::families();
        KeychainSecretStore::loadClientLibrary();
    });
}

StartupWarmup::~StartupWarmup()
{
    if (m_thread.joinable())
        m_thread.join();
}

void StartupWarmup::awaitIcons()
{
    // Meanwhile, what the window's first widgets reach before anything else and which makes
    // no icon: the image format plugins (the toolbar's extension button has a PNG icon) and
    // the accessibility bridge (started on the first accessible name).
    QImageReader::supportedImageFormats();
    QAccessible::isActive();
    if (m_icons.valid())
        m_icons.get();
}
