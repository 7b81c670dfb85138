#pragma once
// The content of the one window: the toolbar over a fixed frame holding the sidebar (hidden
// at start), the week pane and the inspector (closed at start). It owns the week shown, the
// reload flag and the display modes, runs the store's start-up load at its first show and
// receives the URLs and files handed to the application.

#include <QPointer>
#include <QSize>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class CalendarView;
class DadudedAPI;
class DatePopover;
class FilterView;
class ICSParser;
class InspectorPanel;
class MainToolbar;
class MainViewState;
class QAction;
class QScrollArea;
class VisiosView;

class MainView : public QWidget {
    Q_OBJECT
public:
    // The frame of the panes, in points; the split view fills it less 2 points of width
    // and 1 of height.
    static constexpr QSize defaultFrameSize{800, 600};

    explicit MainView(DadudedAPI &api, QSize frameSize = defaultFrameSize, QWidget *parent = nullptr);
    ~MainView() override;

    MainViewState &state() const { return *m_state; }
    MainToolbar *toolbar() const { return m_toolbar; }
    FilterView *filterView() const { return m_filterView; }
    CalendarView *calendarView() const { return m_calendarView; }
    InspectorPanel *inspector() const { return m_inspector; }
    DatePopover *datePopover() const { return m_datePopover; }
    QWidget *splitView() const { return m_split; }

    bool isSidebarVisible() const;
    bool showingDetail() const;
    bool showNewDate() const;
    bool initialLoadFinished() const { return m_initialLoadFinished; }

    // The toolbar's actions.
    void toggleSidebar();
    void shiftWeek(qint64 seconds);
    void goToToday();
    void toggleDatePopover();
    // Reloads the week; after a start-up load that failed, runs that load again first.
    void toggleReload();
    // Alt or Ctrl held: opens the ERP post-it page; otherwise shows or hides the post-its.
    void postItButtonAction(Qt::KeyboardModifiers modifiers);
    void toggleCarMode();
    void toggleCheckMode();
    void togglePreferences();
    // "Visios du jour": today's video meetings, as a sheet over the window.
    void presentVisios();
    VisiosView *visiosView() const;
    // A URL or file handed to the application (command line or a later launch). A calendar
    // file (path ending in ".ics") is imported; the week then shows the imported event.
    void openURL(const QUrl &url);
    // The calendar-file importer, made on the first file: the one `source` gives (the
    // application's), or else one of this view's own for its store. Its questions are asked
    // over this view.
    ICSParser &importer();
    void setImporterSource(std::function<ICSParser &()> source);
    // Tab and Shift+Tab: the next (or previous) control of the toolbar, the sidebar, the week
    // pane and the inspector, in reading order. False when none takes the focus.
    bool moveFocus(bool next);

Q_SIGNALS:
    // The store's start-up load has ended, however it ended.
    void initialLoadDone();

protected:
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    // Enter or Return on a focused button presses it, as the space bar does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void itemClicked(int item, Qt::KeyboardModifiers modifiers);
    QAction *makeShortcut(const QList<QKeySequence> &keys, void (MainView::*slot)());
    void startInitialLoad();
    QCoro::Task<void> runInitialLoad();
    QCoro::Task<void> importCalendarFile(QUrl url);

    DadudedAPI &m_api;
    MainViewState *m_state;
    MainToolbar *m_toolbar;
    QWidget *m_split;
    QScrollArea *m_sidebar;
    QWidget *m_sidebarSeparator;
    FilterView *m_filterView;
    CalendarView *m_calendarView;
    QWidget *m_inspectorSeparator;
    InspectorPanel *m_inspector;
    DatePopover *m_datePopover;
    // The window's shortcuts: Ctrl+Left, Ctrl+Right, Ctrl+T and Ctrl+Up, Ctrl+R and Ctrl+Down.
    QAction *m_previousWeek;
    QAction *m_nextWeek;
    QAction *m_today;
    QAction *m_reload;
    QPointer<VisiosView> m_visios;
    bool m_initialLoadStarted = false;
    bool m_initialLoadFinished = false;
    // The last start-up load failed: the next reload runs it again.
    bool m_initialLoadFailed = false;
    std::function<ICSParser &()> m_importerSource;
    ICSParser *m_importer = nullptr;
};
