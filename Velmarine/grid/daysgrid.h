#pragma once
// The week grid under the header row: the all-day band's slot above the half-hour rows of
// the week, and the red present-time marker over them. It works out the height of one hour
// so that the rows fill the height the week pane leaves under the band. The rows, and
// every block placed in them, are made anew when the shown week changes.

#include "calendarhours.h"
#include "gridmetrics.h"

#include <QDateTime>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <optional>

class BandSlot;
class DadudedAPI;
class MainViewState;
class NowMarker;
class Settings;
class TimeGrid;

class DaysGrid : public QWidget {
    Q_OBJECT
public:
    DaysGrid(DadudedAPI &api, MainViewState &state, QWidget *parent = nullptr);
    ~DaysGrid() override;

    // The week pane's measures, which the grid cannot change itself.
    void setGeometryValues(double columnWidth, double totalHeigth);
    double columnWidth() const { return m_columnWidth; }
    double totalHeigth() const { return m_totalHeigth; }

    // The settings, read as the grid reads them.
    int calStart() const { return m_window.calStart; }
    int calEnd() const { return m_window.calEnd; }
    QList<QList<int>> hoursOff() const;
    QString userName() const;
    double fontSize() const;

    // Height of one hour (two rows), at least 10; the band's last reported height.
    double hourHeight() const { return m_hourHeight; }
    double hStackHeight() const { return m_hStackHeight; }
    // hourHeight := max(2 × max(totalHeigth − hStackHeight, 0) ÷ rows, 10).
    void updateHourHeight();

    // The `pseudo` of every person in the store's `selectPeople`.
    QSet<QString> selectedPseudos() const;
    // The marker's centre in the rows' coordinates for the present instant (Clock::now()),
    // or nothing outside Monday to Friday of the shown week.
    std::optional<QPointF> nowPosition() const;
    // The Monday 00:00 UTC of the shown week: the identity of the current rows.
    QDateTime weekIdentity() const;

    BandSlot *bandSlot() const { return m_band; }
    TimeGrid *timeGrid() const { return m_timeGrid; }
    NowMarker *nowMarker() const { return m_marker; }
    GridMetrics metrics() const;
    // The band and the rows together.
    QSizeF contentSize() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void hourHeightChanged(double hourHeight);
    // The rows were made anew for another week; the blocks of the old ones are gone.
    void timeGridReplaced(TimeGrid *timeGrid);
    void contentSizeChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onSettingChanged(const QString &key);
    void onWeekDateChanged();
    void relayout();
    void refreshNowMarker();

    DadudedAPI &m_api;
    MainViewState &m_state;
    Settings &m_settings;
    double m_columnWidth = 0;
    double m_totalHeigth = 0;
    bool m_hasGeometry = false;
    SlotWindow m_window;
    double m_hourHeight = GridMetrics::minimumHourHeight;
    double m_hStackHeight = 0;
    BandSlot *m_band = nullptr;
    TimeGrid *m_timeGrid = nullptr;
    NowMarker *m_marker = nullptr;
    QTimer m_minuteTimer;
    QSizeF m_lastContentSize;
};
