#pragma once
// Watches the key presses of one window, its text fields included: Escape, whatever
// modifier keys are held, is announced once per press and still goes on to its target.
// When the window saves with Ctrl+End, that key is the window's from every one of its
// fields and from the popups they open (a text field, the description, the date and time
// pickers and the calendar would otherwise take it for themselves): it is announced and goes
// no further, and its repeats are swallowed. It belongs to the window: it is made as its
// child and goes away with it.

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;

class SheetKeyFilter : public QObject {
    Q_OBJECT
public:
    enum class SaveKey { fieldsOwn, window };

    // Watches `window`'s key presses from now on; `saveKey` says whether Ctrl+End saves.
    SheetKeyFilter(QWidget *window, SaveKey saveKey);
    ~SheetKeyFilter() override;

Q_SIGNALS:
    void escapePressed();
    void saveKeyPressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window's own widgets, and those of a popup opened from one of them.
    bool isInWindow(const QWidget *widget) const;
    bool takeSaveKey(const QWidget *widget, const QKeyEvent &key);

    QPointer<QWidget> m_window;
    SaveKey m_saveKey;
    // The Escape press being delivered: an unaccepted key press travels from the focus
    // widget up to the window, and the application's filters see it at each step.
    const QEvent *m_press = nullptr;
};
