#pragma once
// The sprint editor's footer: "Supprimer" for a stored sprint (it only calls `remove`), the
// line "Dernières modifications : " with the sprint's last update, and the save button,
// "Ajouter" for a new sprint and "Modifier" for a stored one (Ctrl+End, which the sheet hands
// to save() from every field). Saving writes the sprint for the chosen people through the
// store's change pipeline and calls `result` once it is written; a failed save leaves the
// editor open with its values and shows why.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class DadudedAPI;
class EditorState;
class QLabel;
class QPushButton;

class SprintFooter : public QWidget {
    Q_OBJECT
public:
    SprintFooter(EditorState &state, DadudedAPI &api, std::function<void()> result, std::function<void()> remove,
                 QWidget *parent = nullptr);

    QPushButton *deleteButton() const { return m_delete; }
    QLabel *lastUpdateLabel() const { return m_lastUpdate; }
    QPushButton *saveButton() const { return m_save; }

    // A title, at least one person and a complete project choice, and no save running.
    bool canSave() const;
    bool isSaving() const { return m_saving; }
    // The save button's and Ctrl+End's action (nothing while the button is disabled).
    void save();

Q_SIGNALS:
    // A save ended: written (and `result` called), or failed.
    void saveFinished(bool succeeded);

private:
    void refresh();
    QCoro::Task<void> runSave();

    EditorState &m_state;
    DadudedAPI &m_api;
    std::function<void()> m_result;
    std::function<void()> m_remove;
    QPushButton *m_delete;
    QLabel *m_lastUpdate;
    QPushButton *m_save;
    bool m_saving = false;
};
