#pragma once
// A question or alert with its buttons in exactly the given order. It never blocks: it is
// shown window-modal, centred on its parent's window, and returns at once; the choice
// arrives through a callback or is awaited. Tests press the buttons like a user
// (button(text)) or call choose(index).
//
// Whatever it is given, it stays small: the title is cut to titleCharacters and shown on one
// line, the alert as wide as that line needs up to maximumWidth or the screen's width, then
// elided; the message is cut to messageWords words and messageCharacters characters and
// scrolls when taller than the screen allows; the alert never outgrows the screen and its
// buttons stay in view.

#include "alertlimits.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;

struct AlertButton {
    enum class Role { normal, cancel, destructive };
    QString text;
    Role role = Role::normal;
};

class AlertDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr qsizetype titleCharacters = AlertLimits::titleCharacters;
    static constexpr int messageWords = AlertLimits::messageWords;
    static constexpr qsizetype messageCharacters = AlertLimits::messageCharacters;
    // The widest an alert grows for its title and message, in points (and never wider than
    // the screen's available width); a longer title is elided.
    static constexpr int maximumWidth = 600;

    AlertDialog(const QString &title, const QString &message, const QList<AlertButton> &buttons,
                QWidget *parent = nullptr);
    ~AlertDialog() override;

    // Shows the alert over `parent` and returns at once; `onChoice` gets the index of the
    // pressed button. The alert deletes itself when it closes.
    static AlertDialog *present(QWidget *parent, const QString &title, const QString &message,
                                const QList<AlertButton> &buttons, std::function<void(int)> onChoice = {});
    // The same, awaited: the index of the pressed button, or nothing when the alert went
    // away unanswered (its parent closed). Resumes on a later turn of the event loop.
    static QCoro::Task<std::optional<int>> ask(QWidget *parent, QString title, QString message,
                                               QList<AlertButton> buttons);

    // The title and message as cut for showing.
    QString title() const { return m_title; }
    QString message() const { return m_message; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *messageLabel() const { return m_messageLabel; }
    const QList<AlertButton> &buttonSpecs() const { return m_specs; }
    // The push buttons, in the given order.
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    QPushButton *button(const QString &text) const;
    std::optional<int> choice() const { return m_choice; }

    // Acts as a press of the button at `index`; later presses are ignored.
    void choose(int index);
    // Escape and the window's close box answer with the cancel button; without one the
    // alert stays until a button is pressed.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

Q_SIGNALS:
    void chosen(int index);
    // Once per alert: the chosen index, or -1 when it is destroyed unanswered.
    void answered(int index);

private:
    // Room kept between the alert and the screen's edges for its window frame.
    static constexpr int screenAllowance = 40;
    // The title on one line: line breaks read as blanks.
    QString titleLine() const;
    // The title label asks for the width of the whole title line, within the widest allowed.
    void fitTitleWidth();
    void showTitle();

    QString m_title;
    QString m_message;
    QList<AlertButton> m_specs;
    QLabel *m_titleLabel;
    QLabel *m_messageLabel = nullptr;
    QList<QPushButton *> m_buttons;
    std::function<void(int)> m_onChoice;
    std::optional<int> m_choice;
};
