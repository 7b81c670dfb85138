/*
 * Builds the sprint or booking sheet: a window-modal dialog whose EditorState holds the edited
 * sprint and decides which sections are shown. sectionOrder derives the sections from the view
 * type, the project-change flag and the sign-in state. layoutSections reruns when either of the
 * last two changes, keeping the widgets of sections that stay. The header lies over the list
 * outside the layout and is placed again on each show and resize. Callbacks to the opener are
 * wrapped so none runs once dismiss has marked the state closed.
 */
#include "sprintview.h"

#include "bookingfooter.h"
#include "dadudedapi.h"
#include "editorheader.h"
#include "editorstate.h"
#include "projectchoice.h"
#include "projectsearchsection.h"
#include "sectiondateview.h"
#include "sectiondescriptionview.h"
#include "sectionequipmentview.h"
#include "sectionteamview.h"
#include "sectiontitleview.h"
#include "sectionvisiosview.h"
#include "sheetkeyfilter.h"
#include "sheetplacement.h"
#include "signinclient.h"
#include "sprintfooter.h"
#include "tasks.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The list: exactly 500 points wide, at least 500 tall, 20 points around it and 25 more on
// top, where the header lies over it.
constexpr int listWidth = 500;
constexpr int listMinimumHeight = 500;
constexpr int listPadding = 20;
constexpr int headerRoom = 25;
} // namespace

// Examples: a sprint with no project change, signed out, gives title, team, date, description;
// signed in with a project change, it gives title, projectSearch, team, descriptionVisio, date.
QList<SprintView::Section> SprintView::sectionOrder(SprintViewType type, bool changeProject, bool isSignedIn)
{
    if (type == SprintViewType::reservation)
        return {Section::title, Section::equipment, Section::team, Section::date};
    QList<Section> order{Section::title};
    if (changeProject)
        order.append(Section::projectSearch);
    order.append(Section::team);
    if (isSignedIn)
        order.append(Section::descriptionVisio);
    order.append(Section::date);
    if (!isSignedIn)
        order.append(Section::description);
    return order;
}

SprintView::SprintView(DadudedAPI &api, const Sprint &sprint, SprintViewType type, Callbacks callbacks, QWidget *parent,
                       SignInClient *signIn)
    : QWidget(parent, Qt::Dialog)
    , m_api(api)
    , m_signIn(signIn ? *signIn : SignInClient::shared())
    , m_callbacks(std::move(callbacks))
    , m_state(new EditorState(sprint, type, this))
    , m_list(new QScrollArea(this))
{
    // Window-modal: the sheet blocks input to its parent window, not to the whole application.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(type == SprintViewType::reservation ? QStringLiteral("Réservation") : QStringLiteral("Sprint"));
    setAccessibleName(windowTitle());

    // Every callback passes through here: nothing reaches the opener once it closed the sheet.
    const auto guarded = [this](std::function<void()> Callbacks::*callback) {
        // The closure reads the closed flag and m_callbacks when it is called, not when it is
        // made.
        return [this, callback] {
            if (!m_state->isClosed() && m_callbacks.*callback)
                (m_callbacks.*callback)();
        };
    };

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *body = new QVBoxLayout;
    // The top padding is 20 + 25 = 45 points, leaving room for the header laid over the list.
    body->setContentsMargins(listPadding, listPadding + headerRoom, listPadding, listPadding);
    m_list->setFixedWidth(listWidth);
    m_list->setMinimumHeight(listMinimumHeight);
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *content = new QWidget;
    content->setBackgroundRole(QPalette::Window);
    m_sectionsLayout = new QVBoxLayout(content);
    m_sectionsLayout->setContentsMargins(0, 0, 0, 0);
    m_sectionsLayout->setSpacing(16);
    // The stretch stays last; layoutSections inserts sections at positions before it.
    m_sectionsLayout->addStretch(1);
    m_list->setWidget(content);
    body->addWidget(m_list, 1, Qt::AlignHCenter);
    root->addLayout(body, 1);

    // A booking gets BookingFooter only, so m_footer and m_projectChoice stay null for it; a
    // sprint gets SprintFooter and the ProjectChoice used by the project search section.
    if (type == SprintViewType::reservation) {
        m_bookingFooter = new BookingFooter(*m_state, api, guarded(&Callbacks::result), this);
        root->addWidget(m_bookingFooter);
    } else {
        m_projectChoice = new ProjectChoice(api, *m_state, this);
        m_footer = new SprintFooter(*m_state, api, guarded(&Callbacks::result), guarded(&Callbacks::remove), this);
        root->addWidget(m_footer);
    }

    // Over the top of the list, outside the layout.
    m_header = new EditorHeader(*m_state, api.settings(), guarded(&Callbacks::cancel), this);
    m_header->raise();
    // Escape anywhere in the sheet (text fields included) and Ctrl+Escape: the close rule;
    // Ctrl+End from any field: the save button's action.
    auto *keys =
        new SheetKeyFilter(this, m_footer ? SheetKeyFilter::SaveKey::window : SheetKeyFilter::SaveKey::fieldsOwn);
    connect(keys, &SheetKeyFilter::escapePressed, m_header, &EditorHeader::requestClose);
    // A booking has no SprintFooter, and its filter leaves Ctrl+End to the fields.
    if (m_footer)
        connect(keys, &SheetKeyFilter::saveKeyPressed, m_footer, &SprintFooter::save);

    connect(m_state, &EditorState::sprintChanged, this, &SprintView::sprintChanged);
    connect(m_state, &EditorState::changeProjectChanged, this, &SprintView::layoutSections);
    connect(m_state, &EditorState::signedInChanged, this, &SprintView::layoutSections);
    // Sections are made only after the footers and ProjectChoice exist, since makeSection uses
    // m_projectChoice.
    layoutSections();
}

SprintView::~SprintView() = default;

const records::Sprint &SprintView::sprint() const
{
    return m_state->sprint();
}

records::SprintViewType SprintView::sprintViewType() const
{
    return m_state->sprintViewType();
}

bool SprintView::isDismissed() const
{
    return m_state->isClosed();
}

void SprintView::present()
{
    SheetPlacement::centreOnOwner(this);
    show();
    raise();
    activateWindow();
}

void SprintView::dismiss()
{
    // Marked closed first, so guarded callbacks and pending coroutines stop. closeEvent lets the
    // close through only while m_dismissing is set.
    m_state->markClosed();
    m_dismissing = true;
    close();
    deleteLater();
}

void SprintView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeHeader();
    // Later shows only place the header again. Taking the saved version and restoring sign-in
    // happen on the first show alone.
    if (m_appeared)
        return;
    m_appeared = true;
    onEditorAppear();
}

void SprintView::onEditorAppear()
{
    // Taken before any input can reach the sheet: the close rule's reference and the
    // version a save starts from.
    m_state->setSprintSave(m_state->sprint());
    restoreSignIn();
}

void SprintView::restoreSignIn()
{
    auto restore = [](QPointer<SprintView> self, SignInClient &client) -> QCoro::Task<void> {
        const auto user = co_await client.restorePreviousSignIn();
        // A restore that yields no user leaves the sheet in its signed-out layout.
        if (!self || self->isDismissed() || !user)
            co_return;
        self->m_state->setSignedIn(*user);
    };
    detach(restore(QPointer<SprintView>(this), m_signIn), QStringLiteral("Restauration de la connexion"));
}

void SprintView::closeEvent(QCloseEvent *event)
{
    if (m_dismissing) {
        QWidget::closeEvent(event);
        return;
    }
    // The window's own close box follows the close rule; only the opener closes the sheet.
    event->ignore();
    m_header->requestClose();
}

void SprintView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeHeader();
}

void SprintView::placeHeader()
{
    // Full width at the top with the header's preferred height, raised so the list never covers
    // it.
    m_header->setGeometry(0, 0, width(), m_header->sizeHint().height());
    m_header->raise();
}

QWidget *SprintView::makeSection(Section section)
{
    switch (section) {
    case Section::title:
        return new SectionTitleView(*m_state, m_api);
    case Section::team:
        return new SectionTeamView(*m_state, m_api);
    case Section::date:
        return new SectionDateView(*m_state);
    case Section::description:
        return new SectionDescriptionView(*m_state);
    case Section::equipment:
        return new SectionEquipmentView(*m_state, m_api);
    case Section::projectSearch:
        return new ProjectSearchSection(*m_projectChoice);
    case Section::descriptionVisio:
        return new SectionVisiosView(*m_state, m_api.settings(), m_signIn);
    }
    return nullptr;
}

void SprintView::layoutSections()
{
    const QList<Section> order =
        sectionOrder(m_state->sprintViewType(), m_state->changeProject(), m_state->isSignedIn());
    // Sections that stay keep their widget and their own state; the others go.
    for (auto it = m_sections.begin(); it != m_sections.end();) {
        if (order.contains(it.key())) {
            ++it;
            continue;
        }
        if (QWidget *widget = it.value()) {
            m_sectionsLayout->removeWidget(widget);
            widget->hide();
            widget->deleteLater();
        }
        it = m_sections.erase(it);
    }
    for (Section section : order) {
        if (!m_sections.contains(section))
            m_sections.insert(section, makeSection(section));
    }
    // Laid out again in the order, above the closing stretch.
    int position = 0;
    for (Section section : order) {
        QWidget *widget = m_sections.value(section);
        if (!widget)
            continue;
        // Removing and then inserting at `position` moves an existing widget into place, so
        // afterwards the sections stand in the order's sequence above the stretch.
        m_sectionsLayout->removeWidget(widget);
        m_sectionsLayout->insertWidget(position++, widget);
    }
    m_order = order;
}
