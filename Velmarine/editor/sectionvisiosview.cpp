/*
 * Builds the description-and-meeting section: the description editor with a centred column of
 * three meeting buttons beside it, whose visibility follows two optional links. detectLinks reads
 * the meeting link from the edited sprint, and from the description reads the calendar event page.
 * showButtons derives each button's visibility from those links, and whether the create button is
 * enabled from m_creating. createMeetEvent runs a detached coroutine whose reply, unless the
 * section is gone or the sheet closed, clears m_creating and hands any links to applyMeetLinks,
 * which writes them into the sprint and both fields.
 */
#include "sectionvisiosview.h"

#include "descriptioneditor.h"
#include "editorstate.h"
#include "namedcolors.h"
#include "sectiondescriptionview.h"
#include "tasks.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SectionVisiosView::SectionVisiosView(EditorState &state, Settings &settings, SignInClient &signIn, QWidget *parent)
    : EditorSection(QStringLiteral("Description et Visio"), parent)
    , m_state(state)
    , m_settings(settings)
    , m_signIn(signIn)
    , m_editor(new DescriptionEditor(state, this))
    , m_create(makeMeetingButton(this, QStringLiteral("video.badge.plus"), NamedColors::purple(),
                                 QStringLiteral("Créer une visio Google Meet")))
    , m_meeting(
          makeMeetingButton(this, QStringLiteral("video"), NamedColors::blue(), QStringLiteral("Ouvrir la visio")))
    , m_event(
          makeMeetingButton(this, QStringLiteral("link"), NamedColors::orange(), QStringLiteral("Ouvrir l'événement")))
{
    // The editor takes all spare width (stretch 1); the button column keeps its own size.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(m_editor, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    // The stretches above and below the buttons centre them vertically against the editor's
    // height.
    buttons->addStretch(1);
    buttons->addWidget(m_create, 0, Qt::AlignHCenter);
    buttons->addWidget(m_meeting, 0, Qt::AlignHCenter);
    buttons->addWidget(m_event, 0, Qt::AlignHCenter);
    buttons->addStretch(1);
    row->addLayout(buttons);
    contentLayout()->addLayout(row);

    connect(m_create, &QPushButton::clicked, this, &SectionVisiosView::createMeetEvent);
    connect(m_meeting, &QPushButton::clicked, this, [this] {
        if (m_meetLink)
            SectionDescriptionView::openMeetingLink(this, *m_meetLink, QStringLiteral("open url"));
    });
    connect(m_event, &QPushButton::clicked, this, [this] {
        if (m_eventLink)
            SectionDescriptionView::openMeetingLink(this, *m_eventLink, QStringLiteral("open event link"));
    });
    // Runs before showButtons, so the first layout already reflects a meeting present in the
    // loaded description.
    detectLinks();
    showButtons();
}

void SectionVisiosView::detectLinks()
{
    // The event page is looked for only beside a meeting link.
    m_meetLink = DescriptionEditor::detectMeetingLink(m_state);
    if (!m_meetLink)
        return;
    // A description with a meeting link but no event page leaves m_eventLink empty, so only the
    // blue button shows.
    if (const auto page = MeetEvent::findCalendarEventLink(*m_state.sprint().description))
        m_eventLink = page->toString(QUrl::FullyEncoded);
}

void SectionVisiosView::showButtons()
{
    m_create->setVisible(!m_meetLink);
    // The create button is disabled while a request runs, and createMeetEvent also returns early
    // on m_creating, so a second click starts nothing.
    m_create->setEnabled(!m_creating);
    m_meeting->setVisible(m_meetLink.has_value());
    m_event->setVisible(m_eventLink.has_value());
}

void SectionVisiosView::createMeetEvent()
{
    if (m_creating)
        return;
    m_creating = true;
    showButtons();
    // The coroutine gets a guarded pointer and a by-value sprint, so it sends the sprint as it
    // stood at the click and touches the section only while it still exists.
    auto create = [](QPointer<SectionVisiosView> self, SignInClient &signIn, Settings &settings,
                     records::Sprint sprint) -> QCoro::Task<void> {
        const std::optional<MeetEvent::Links> links =
            co_await MeetEvent::create(signIn, MeetEvent::sharedNetwork(), settings, std::move(sprint));
        // The sheet closed meanwhile: the reply is dropped.
        if (!self || self->m_state.isClosed())
            co_return;
        self->m_creating = false;
        self->showButtons();
        // With no links, the buttons go back to their earlier state and the create button is
        // enabled again.
        if (links)
            self->applyMeetLinks(*links);
    };
    detach(create(QPointer<SectionVisiosView>(this), m_signIn, m_settings, m_state.sprint()),
           QStringLiteral("Visio Google Meet"));
}

void SectionVisiosView::applyMeetLinks(const MeetEvent::Links &links)
{
    // The links go into the edited sprint through editSprint, rebuilt from the current description
    // by MeetEvent::withLinks; they reach the back end only with the next save.
    m_state.editSprint([&](records::Sprint &s) { s.description = MeetEvent::withLinks(s.description, links); });
    m_meetLink = links.meet;
    m_eventLink = links.event;
    showButtons();
}
