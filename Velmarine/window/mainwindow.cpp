/*
 * Builds the single main window around a MainView and wires the application menu to the update
 * controller. The check command is enabled while the controller can check, and it starts the
 * check. The controller's finished signal comes back to showUpdateOutcome, which shows an alert.
 * Arguments from the first launch or a later one become URLs and go to the view one by one; a
 * later launch first restores and raises the window. The preferences page is built each time it is
 * needed and reuses the menu's check action, so both are enabled together.
 */
#include "mainwindow.h"

#include "alertdialog.h"
#include "browserlink.h"
#include "inspectorpanel.h"
#include "mainview.h"
#include "openedurls.h"
#include "prefview.h"
#include "relaunch.h"
#include "updatecontroller.h"
#include "updatefeed.h"

#include <QAction>
#include <QLayout>
#include <QMenuBar>

MainWindow::MainWindow(DadudedAPI &api, UpdateController &updates, QSize frameSize, QWidget *parent)
    : QMainWindow(parent)
    , m_updates(updates)
    , m_view(new MainView(api, frameSize, this))
{
    setWindowTitle(QStringLiteral("Velmarine"));
    setObjectName(QStringLiteral("main"));
    setCentralWidget(m_view);
    // The view itself holds the focus as the window opens: no control shows a focus mark, and
    // the first Tab reaches the first control.
    m_view->setFocus();
    // The content has a fixed size: the window takes it and is not resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    QMenu *appMenu = menuBar()->addMenu(QStringLiteral("Velmarine"));
    QAction *about = appMenu->addAction(QStringLiteral("À propos de Velmarine"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    m_checkForUpdates = appMenu->addAction(QStringLiteral("Vérifier les mises à jour…"));
    m_checkForUpdates->setMenuRole(QAction::ApplicationSpecificRole);
    // Set from the current state here; the connection below keeps it in step afterwards.
    m_checkForUpdates->setEnabled(updates.canCheckForUpdates());
    connect(&updates, &UpdateController::canCheckForUpdatesChanged, m_checkForUpdates, &QAction::setEnabled);
    connect(m_checkForUpdates, &QAction::triggered, &updates, &UpdateController::checkForUpdates);
    connect(&updates, &UpdateController::checkFinished, this, &MainWindow::showUpdateOutcome);
    appMenu->addSeparator();
    QAction *quit = appMenu->addAction(QStringLiteral("Quitter Velmarine"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    // The inspector's preferences, made each time it opens; their update button is the
    // menu's command.
    m_view->inspector()->setContentMaker([&api, this](QWidget *parent) -> QWidget * {
        // The maker captures api by reference and runs on every opening of the inspector, so the
        // API object must outlive this window.
        return new PrefView(api, m_checkForUpdates, Relauncher::shared(), parent);
    });
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // Focus moves go through the view's own order instead of Qt's default chain of children.
    return m_view->moveFocus(next);
}

void MainWindow::openArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        // Empty arguments are skipped; each other one becomes a URL and reaches the view in the
        // order given.
        if (!argument.isEmpty())
            m_view->openURL(OpenedUrls::fromArgument(argument));
    }
}

void MainWindow::receiveArguments(const QStringList &arguments)
{
    // A minimized window is restored first, so that the raise and activation bring it into view.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    openArguments(arguments);
}

void MainWindow::showUpdateOutcome(const UpdateCheckResult &result)
{
    const QString title = QStringLiteral("Vérifier les mises à jour");
    // The release page is offered only when an update is available and the feed accepts that page;
    // any other result, including an unaccepted page, gets a plain OK alert.
    if (result.outcome == UpdateCheckResult::Outcome::UpdateAvailable &&
        UpdateFeed::isAcceptedPage(result.releasePage)) {
        const QUrl page = result.releasePage;
        const QList<AlertButton> buttons{{QStringLiteral("Ouvrir la page"), AlertButton::Role::normal},
                                         {QStringLiteral("Plus tard"), AlertButton::Role::cancel}};
        // Choice 0 is the first button, "Ouvrir la page"; "Plus tard" does nothing. The page is
        // captured by value for the answer.
        AlertDialog::present(this, title, result.message, buttons, [this, page](int choice) {
            if (choice == 0)
                BrowserLink::open(this, page);
        });
        return;
    }
    AlertDialog::present(this, title, result.message, {{QStringLiteral("OK"), AlertButton::Role::cancel}});
}

void MainWindow::showAbout()
{
    AlertDialog::present(
        this, QStringLiteral("Velmarine"),
        QStringLiteral("Velmarine %1\nLe planning hebdomadaire de l'agence.").arg(QStringLiteral(VELMARINE_VERSION)),
        {{QStringLiteral("OK"), AlertButton::Role::cancel}});
}
