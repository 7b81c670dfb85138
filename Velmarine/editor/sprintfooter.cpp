/*
 * Builds the footer row and keeps it in step with the editor state. refresh reruns whenever the
 * sprint, the chosen people or the project choice's validity changes. save checks canSave, marks a
 * save running and detaches runSave, which writes through the store's ScheduleChanges. If the
 * sheet is still open, runSave then clears the running flag, shows the error or calls `result`,
 * and emits saveFinished.
 */
#include "sprintfooter.h"

#include "dadudedapi.h"
#include "diagnostics.h"
#include "editorstate.h"
#include "error.h"
#include "fonts.h"
#include "namedcolors.h"
#include "prominentbutton.h"
#include "schedulechanges.h"
#include "tasks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SprintFooter::SprintFooter(EditorState &state, DadudedAPI &api, std::function<void()> result,
                           std::function<void()> remove, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_api(api)
    , m_result(std::move(result))
    , m_remove(std::move(remove))
    , m_delete(makeProminentButton(QStringLiteral("Supprimer"), this, ProminentText::centred, NamedColors::pink()))
    , m_lastUpdate(new QLabel(this))
    , m_save(makeProminentButton(QString(), this, ProminentText::centred, NamedColors::purple()))
{
    auto *row = new QHBoxLayout(this);
    // 20 points left and right; the buttons' 10 points around them.
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(0);

    m_delete->setAccessibleName(QStringLiteral("Supprimer"));
    row->addWidget(m_delete);
    row->addSpacing(10);
    row->addStretch(1);

    m_lastUpdate->setTextFormat(Qt::PlainText);
    m_lastUpdate->setFont(Fonts::system(10));
    m_lastUpdate->setContentsMargins(10, 0, 10, 0);
    row->addWidget(m_lastUpdate);
    row->addStretch(1);

    m_save->setToolTip(QStringLiteral("Ctrl+Fin"));
    row->addWidget(m_save);

    connect(m_save, &QPushButton::clicked, this, &SprintFooter::save);
    // The footer deletes nothing itself; the button only forwards to the remove callback.
    connect(m_delete, &QPushButton::clicked, this, [this] { m_remove(); });
    connect(&state, &EditorState::sprintChanged, this, &SprintFooter::refresh);
    connect(&state, &EditorState::selectPeopleChanged, this, &SprintFooter::refresh);
    connect(&state, &EditorState::changeProjectIsValidChanged, this, &SprintFooter::refresh);
    refresh();
}

bool SprintFooter::canSave() const
{
    return m_state.changeProjectIsValid() && !m_state.selectPeople().isEmpty() && !m_state.sprint().title.isEmpty() &&
           !m_saving;
}

void SprintFooter::refresh()
{
    const records::Sprint &sprint = m_state.sprint();
    // A sprint whose id is "x" counts as not stored: it gets no delete button and the "Ajouter"
    // label.
    const bool stored = sprint.id != QLatin1String("x");
    m_delete->setVisible(stored);
    m_lastUpdate->setText(QStringLiteral("Dernières modifications : ") + sprint.last_update());
    const QString label = stored ? QStringLiteral("Modifier") : QStringLiteral("Ajouter");
    m_save->setText(label);
    m_save->setAccessibleName(label);
    // save and runSave call refresh around m_saving, so the button stays disabled for the whole
    // write.
    m_save->setEnabled(canSave());
}

void SprintFooter::save()
{
    if (!canSave())
        return;
    // Logs the version the editor started from, not the edited one.
    Diagnostics::print(QStringLiteral("sprintSave ") + QString::fromUtf8(json::encode(m_state.sprintSave())));
    m_saving = true;
    refresh();
    detach(runSave(), QStringLiteral("Enregistrement du sprint"));
}

QCoro::Task<void> SprintFooter::runSave()
{
    QPointer<SprintFooter> self(this);
    // Both versions and the people are copied before the first co_await, so edits made while the
    // request runs do not change what is sent. editSprint gets the loaded version alongside the
    // edited one.
    const records::Sprint loaded = m_state.sprintSave();
    const records::Sprint edited = m_state.sprint();
    const QList<records::User> people = m_state.selectPeopleByPseudo();
    // An earlier write error is cleared before the new attempt.
    m_state.clearWriteError();

    std::optional<QString> failure;
    try {
        ScheduleChanges &changes = m_api.changes();
        if (m_state.sprintViewType() == records::SprintViewType::creation)
            co_await changes.createSprints(edited, people, {});
        else
            co_await changes.editSprint(loaded, edited, people, {}, false);
    } catch (const Error &e) {
        failure = e.description();
    }
    // The opener closed the sheet meanwhile: nothing to show, nobody to tell.
    if (!self || m_state.isClosed())
        co_return;
    m_saving = false;
    refresh();
    if (failure) {
        m_state.showWriteError(*failure);
    } else {
        m_result();
    }
    // Emitted on both paths, after the error is shown or `result` has run.
    Q_EMIT saveFinished(!failure);
}
