#pragma once
// The booking form's footer: one button "Ajouter" that books the chosen equipment for the
// sprint's title, days and hours and the chosen person, through the store's change
// pipeline. A failed or refused booking prints why, shows it in the error line and leaves
// the sheet open; an accepted one takes the new id into the sprint and calls `result`.

#include <QWidget>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class DadudedAPI;
class EditorState;
class QPushButton;

class BookingFooter : public QWidget {
    Q_OBJECT
public:
    BookingFooter(EditorState &state, DadudedAPI &api, std::function<void()> result, QWidget *parent = nullptr);

    QPushButton *addButton() const { return m_add; }

    // A complete project choice, an equipment of the store's list chosen, no booking running.
    bool canBook() const;
    bool isBooking() const { return m_booking; }
    // The button's action (nothing while it is disabled).
    void book();

    // The equipment id sent: the text read as a decimal integer (an optional sign, then
    // digits only); 1 when it is empty, not a number or out of range.
    static qint64 equipmentRoomId(const QString &equipment);

Q_SIGNALS:
    // A booking ended: accepted (and `result` called), or not.
    void bookingFinished(bool succeeded);

private:
    void refresh();
    QCoro::Task<void> runBooking();

    EditorState &m_state;
    DadudedAPI &m_api;
    std::function<void()> m_result;
    QPushButton *m_add;
    bool m_booking = false;
};
