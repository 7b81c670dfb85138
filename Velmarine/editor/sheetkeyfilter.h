#pragma once
// Watches the key presses of one window, its text fields included: Escape, whatever
// modifier keys are held, is announced once per press and still goes on to its target;
// Ctrl+End in a one-line text field (where the window's own Ctrl+End shortcut never arrives,
// the field taking the key for itself) is announced instead of moving the caret. It belongs
// to the window: it is made as its child and goes away with it.

#include <QObject>
#include <QPointer>

class QWidget;

class SheetKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches `window`'s key presses from now on.
    explicit SheetKeyFilter(QWidget *window);
    ~SheetKeyFilter() override;

Q_SIGNALS:
    void escapePressed();
    void saveKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    // The Escape press being delivered: an unaccepted key press travels from the focus
    // widget up to the window, and the application's filters see it at each step.
    const QEvent *m_press = nullptr;
};
