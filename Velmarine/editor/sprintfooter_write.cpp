// The footer's write. Interim: the store's own multi-person operations, until the change
// pipeline takes the editor's writes.

#include "dadudedapi.h"
#include "editorstate.h"
#include "error.h"
#include "sprintfooter.h"

#include <QPushButton>

QCoro::Task<void> SprintFooter::runSave()
{
    QPointer<SprintFooter> self(this);
    const records::Sprint loaded = m_state.sprintSave();
    const records::Sprint edited = m_state.sprint();
    // The chosen people are sorted by pseudo, so the store gets a stable order: for pseudos "b",
    // "a" the list sent is a, b.
    QList<records::User> people(m_state.selectPeople().cbegin(), m_state.selectPeople().cend());
    std::sort(people.begin(), people.end(),
              [](const records::User &a, const records::User &b) { return a.pseudo < b.pseudo; });
    const bool creation = m_state.sprintViewType() == records::SprintViewType::creation;
    // The editor message is cleared only while it is still the error this footer showed; a message
    // set by another part is left alone.
    if (m_shownError && m_state.message() == m_shownError)
        m_state.setMessage(std::nullopt);
    m_shownError.reset();

    std::optional<QString> failure;
    try {
        if (creation)
            co_await m_api.createSprintForTargets(edited, people, {});
        else
            co_await m_api.saveSprint(loaded, edited, people, {}, false);
    } catch (const Error &e) {
        failure = e.description();
    }
    if (!self || m_state.isClosed())
        co_return;
    m_saving = false;
    refresh();
    if (failure) {
        // Remembered so the next save can tell its own error apart from other messages.
        m_shownError = failure;
        m_state.setMessage(failure);
    } else {
        m_result();
    }
    Q_EMIT saveFinished(!failure);
}
