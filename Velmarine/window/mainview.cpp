#include "mainview.h"

#include "alertquestions.h"
#include "browserlink.h"
#include "calendarview.h"
#include "clock.h"
#include "dadudedapi.h"
#include "datepopover.h"
#include "diagnostics.h"
#include "erppages.h"
#include "filterview.h"
#include "focuswalk.h"
#include "icsparser.h"
#include "inspectorpanel.h"
#include "maintoolbar.h"
#include "mainviewstate.h"
#include "openedurls.h"
#include "symbolbutton.h"
#include "tasks.h"
#include "visiosview.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace {
constexpr int sidebarWidth = 170;

QFrame *separator(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setForegroundRole(QPalette::Mid);
    return line;
}
} // namespace

MainView::MainView(DadudedAPI &api, QSize frameSize, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_state(new MainViewState(this))
    , m_toolbar(new MainToolbar(api, *m_state, this))
    , m_split(new QWidget)
    , m_sidebar(new QScrollArea(m_split))
    , m_sidebarSeparator(separator(m_split))
    , m_filterView(new FilterView(api, *m_state))
    , m_calendarView(new CalendarView(api, *m_state, m_split))
    , m_inspectorSeparator(separator(m_split))
    , m_inspector(new InspectorPanel(m_split))
    , m_datePopover(new DatePopover(*m_state, this))
{
    // The sidebar: a fixed-width column that scrolls when it is taller than the window.
    m_sidebar->setFixedWidth(sidebarWidth);
    m_sidebar->setWidgetResizable(true);
    m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sidebar->setFrameShape(QFrame::NoFrame);
    // Tab goes to the controls inside, which show their focus; the area itself would not.
    m_sidebar->setFocusPolicy(Qt::NoFocus);
    // Hidden at start, the sidebar takes its content (and sizes it) when it first shows; until
    // then the content waits in place, its handlers running all the same.
    m_filterView->setParent(m_sidebar->viewport());

    auto *splitLayout = new QHBoxLayout(m_split);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    splitLayout->setSpacing(0);
    splitLayout->addWidget(m_sidebar);
    splitLayout->addWidget(m_sidebarSeparator);
    splitLayout->addWidget(m_calendarView, 1);
    splitLayout->addWidget(m_inspectorSeparator);
    splitLayout->addWidget(m_inspector);
    // Only the week pane shows at start; the sidebar's handlers run all the same.
    m_sidebar->hide();
    m_sidebarSeparator->hide();
    m_inspector->hide();
    m_inspectorSeparator->hide();

    // The fixed frame, with the split view centred in it.
    auto *frame = new QWidget(this);
    frame->setFixedSize(frameSize);
    m_split->setParent(frame);
    m_split->setFixedSize(frameSize.width() - 2, frameSize.height() - 1);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(m_split, 0, Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(frame);

    connect(m_toolbar, &MainToolbar::sidebarToggled, this, &MainView::toggleSidebar);
    connect(m_toolbar, &MainToolbar::itemClicked, this,
            [this](MainToolbar::Item item, Qt::KeyboardModifiers modifiers) { itemClicked(int(item), modifiers); });

    m_previousWeek = makeShortcut({QKeySequence(Qt::CTRL | Qt::Key_Left)}, nullptr);
    connect(m_previousWeek, &QAction::triggered, this, [this] { shiftWeek(-604800); });
    m_nextWeek = makeShortcut({QKeySequence(Qt::CTRL | Qt::Key_Right)}, nullptr);
    connect(m_nextWeek, &QAction::triggered, this, [this] { shiftWeek(604800); });
    m_today =
        makeShortcut({QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::CTRL | Qt::Key_Up)}, &MainView::goToToday);
    m_reload = makeShortcut({QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::CTRL | Qt::Key_Down)},
                            &MainView::toggleReload);
}

MainView::~MainView()
{
    // The panes refer to the view state: they go first (children would go in creation
    // order, the state before them).
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

QAction *MainView::makeShortcut(const QList<QKeySequence> &keys, void (MainView::*slot)())
{
    auto *action = new QAction(this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    addAction(action);
    return action;
}

void MainView::itemClicked(int item, Qt::KeyboardModifiers modifiers)
{
    switch (MainToolbar::Item(item)) {
    case MainToolbar::Item::previousWeek:
        return shiftWeek(-604800);
    case MainToolbar::Item::thisWeek:
        return goToToday();
    case MainToolbar::Item::chooseDate:
        return toggleDatePopover();
    case MainToolbar::Item::nextWeek:
        return shiftWeek(604800);
    case MainToolbar::Item::reload:
        return toggleReload();
    case MainToolbar::Item::postIts:
        return postItButtonAction(modifiers);
    case MainToolbar::Item::vehicleMode:
        return toggleCarMode();
    case MainToolbar::Item::checkMode:
        return toggleCheckMode();
    case MainToolbar::Item::visios:
        return presentVisios();
    case MainToolbar::Item::preferences:
        return togglePreferences();
    }
}

VisiosView *MainView::visiosView() const
{
    return m_visios;
}

void MainView::presentVisios()
{
    // One sheet at a time; it closes itself (close button, or a meeting opened).
    if (!m_visios)
        m_visios = new VisiosView(m_api, this);
    m_visios->present();
}

bool MainView::isSidebarVisible() const
{
    return !m_sidebar->isHidden();
}

bool MainView::showingDetail() const
{
    return !m_inspector->isHidden();
}

bool MainView::showNewDate() const
{
    return m_datePopover->isVisible();
}

void MainView::toggleSidebar()
{
    const bool show = !isSidebarVisible();
    if (show && !m_sidebar->widget())
        m_sidebar->setWidget(m_filterView);
    m_sidebar->setVisible(show);
    m_sidebarSeparator->setVisible(show);
}

void MainView::shiftWeek(qint64 seconds)
{
    // A fixed number of seconds, not calendar weeks: the week pane works out the week.
    m_state->setWeekDate(m_state->weekDate().addSecs(seconds));
}

void MainView::goToToday()
{
    m_state->setWeekDate(Clock::now());
}

void MainView::toggleDatePopover()
{
    if (m_datePopover->isVisible())
        m_datePopover->hide();
    else
        m_datePopover->showUnder(m_toolbar->button(MainToolbar::Item::chooseDate));
}

void MainView::toggleReload()
{
    // Without the people and lists a failed start-up load left out, no week reads right.
    if (m_initialLoadFailed && m_initialLoadFinished)
        startInitialLoad();
    m_state->toggleReload();
}

void MainView::postItButtonAction(Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::AltModifier | Qt::ControlModifier)) {
        Diagnostics::print(QStringLiteral("⌥ Option + Click"));
        ErpPages::open(ErpPage::postIt, m_api.settings(),
                       [this](const QUrl &url) { return BrowserLink::open(this, url); });
        return;
    }
    m_state->setPostitEnable(!m_state->postitEnable());
}

void MainView::toggleCarMode()
{
    m_state->setCarEnable(!m_state->carEnable());
    if (m_state->carEnable())
        m_state->setCheckEnable(false);
}

void MainView::toggleCheckMode()
{
    m_state->setCheckEnable(!m_state->checkEnable());
    if (m_state->checkEnable())
        m_state->setCarEnable(false);
}

void MainView::togglePreferences()
{
    const bool show = !showingDetail();
    m_inspector->setVisible(show);
    m_inspectorSeparator->setVisible(show);
}

void MainView::openURL(const QUrl &url)
{
    if (OpenedUrls::hasCalendarExtension(url)) {
        Diagnostics::print(QStringLiteral("OPEN ICS ") + Diagnostics::outside(OpenedUrls::forLog(url)));
        detach(importCalendarFile(url), QStringLiteral("OPEN ICS"));
        return;
    }
    // The sign-in client takes the others over when it exists; until then they are only
    // received and written down.
    Diagnostics::print(QStringLiteral("🔗 URL reçue : ") + Diagnostics::outside(OpenedUrls::forLog(url)));
}

ICSParser &MainView::importer()
{
    if (!m_importer) {
        m_importer = m_importerSource ? &m_importerSource() : new ICSParser(m_api, this);
        m_importer->setQuestions(std::make_shared<AlertQuestions>(this));
    }
    return *m_importer;
}

void MainView::setImporterSource(std::function<ICSParser &()> source)
{
    m_importerSource = std::move(source);
}

QCoro::Task<void> MainView::importCalendarFile(QUrl url)
{
    QPointer<MainView> self(this);
    // A file handed over at launch waits for the start-up load: the people who attend are
    // matched against the store's users, which that load brings.
    if (m_initialLoadStarted && !m_initialLoadFinished)
        co_await qCoro(this, &MainView::initialLoadDone);
    if (!self)
        co_return;
    // Imports run one after the other; each moves the week when it ends with an event.
    const std::optional<QDateTime> start = co_await importer().importICS(url);
    if (self && start)
        self->m_state->setWeekDate(*start);
}

void MainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_initialLoadStarted)
        startInitialLoad();
}

bool MainView::moveFocus(bool next)
{
    return FocusWalk::move({m_toolbar, m_sidebar, m_calendarView, m_inspector}, next);
}

bool MainView::focusNextPrevChild(bool next)
{
    return moveFocus(next);
}

void MainView::keyPressEvent(QKeyEvent *event)
{
    // A button lets Enter and Return through: they reach here.
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && button && isAncestorOf(button) &&
        button->isEnabled()) {
        button->animateClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainView::startInitialLoad()
{
    // Once per window: showing it again (after a minimise, say) loads nothing more. Only a
    // reload after a failed one runs it again.
    m_initialLoadStarted = true;
    m_initialLoadFinished = false;
    detach(runInitialLoad(), [](const std::exception &) {});
}

QCoro::Task<void> MainView::runInitialLoad()
{
    QPointer<MainView> self(this);
    std::exception_ptr failure;
    try {
        co_await m_api.initialize();
    } catch (...) {
        // The store is left as far as it got; the week pane says why.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_initialLoadFailed = bool(failure);
    m_calendarView->readEnded(CalendarView::Read::startUp, failure);
    m_initialLoadFinished = true;
    Q_EMIT initialLoadDone();
}
