#pragma once
// Watches the key presses of one window (its text fields included) for Escape, whatever
// modifier keys are held, and announces each press once; the key still goes on to its
// target. It belongs to the window: it is made as its child and goes away with it.

#include <QObject>
#include <QPointer>

class QWidget;

class CloseKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s key presses from now on.
    explicit CloseKeyFilter(QWidget *window);
    ~CloseKeyFilter() override;

Q_SIGNALS:
    void escapePressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    // The press being delivered: an unaccepted key press travels from the focus widget up
    // to the window, and the application's filters see it at each step.
    const QEvent *m_press = nullptr;
};
