#pragma once
// Watches the Option (Alt) key while a block is moved and shows the drag-copy cursor while
// it is held, the arrow cursor otherwise. It watches from install() to remove(); removing
// it, or destroying it mid-drag, gives the cursor back. Key events pass on unchanged.

#include <QObject>

class OptionMonitor : public QObject {
    Q_OBJECT
public:
    explicit OptionMonitor(QObject *parent = nullptr);
    ~OptionMonitor() override;

    // Starts watching (once; a second call changes nothing); the arrow cursor is current.
    void install();
    // Stops watching and gives the cursor back.
    void remove();
    bool isInstalled() const { return m_installed; }

    // The cursor for a change of the modifier keys: drag-copy with Option, else the arrow.
    void optionCursorHandler(bool optionHeld);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_installed = false;
};
