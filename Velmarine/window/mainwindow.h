#pragma once
// The one window, "Velmarine": the main view in its fixed frame, and the application menu
// with "Vérifier les mises à jour…", enabled while the update controller can check. The
// outcome of a check is told in an alert, which may open the release page.

#include <QMainWindow>
#include <QSize>
#include <QStringList>

class DadudedAPI;
class MainView;
class QAction;
class UpdateController;
struct UpdateCheckResult;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(DadudedAPI &api, UpdateController &updates, QSize frameSize = QSize(800, 600),
               QWidget *parent = nullptr);

    MainView *mainView() const { return m_view; }
    QAction *checkForUpdatesAction() const { return m_checkForUpdates; }

    // Arguments handed to the application (absolute paths or URLs); a later launch's also
    // bring the window to the front.
    void openArguments(const QStringList &arguments);
    void receiveArguments(const QStringList &arguments);

protected:
    // Tab with no control focused yet starts the main view's walk.
    bool focusNextPrevChild(bool next) override;

private:
    void showUpdateOutcome(const UpdateCheckResult &result);
    void showAbout();

    UpdateController &m_updates;
    MainView *m_view;
    QAction *m_checkForUpdates;
};
