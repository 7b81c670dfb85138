#include "sectiontitleview.h"

#include "editorstate.h"
#include "fonts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString headerOf(const EditorState &state)
{
    return state.isBooking() ? QStringLiteral("Réservation véhicule") : QStringLiteral("Événement");
}
} // namespace

SectionTitleView::SectionTitleView(EditorState &state, DadudedAPI &api, QWidget *parent)
    : EditorSection(headerOf(state), parent)
    , m_state(state)
    , m_api(api)
    , m_searchable(!state.isBooking())
    , m_title(new QLineEdit(this))
    , m_searchSlot(new QHBoxLayout)
    , m_labels(new QVBoxLayout)
{
    m_title->setPlaceholderText(QStringLiteral("Titre"));
    m_title->setAccessibleName(QStringLiteral("Titre"));
    m_title->setFrame(false);
    // Title 2, bold.
    m_title->setFont(Fonts::system(17, QFont::Bold));
    m_title->setText(state.sprint().title);
    contentLayout()->addWidget(m_title);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    m_searchSlot->setContentsMargins(0, 0, 0, 0);
    m_labels->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_searchSlot);
    row->addLayout(m_labels, 1);
    contentLayout()->addLayout(row);

    connect(m_title, &QLineEdit::textEdited, this,
            [this](const QString &text) { m_state.editSprint([&](records::Sprint &s) { s.title = text; }); });
    connect(&state, &EditorState::sprintChanged, this, &SectionTitleView::refresh);
}

void SectionTitleView::refresh()
{
    if (m_title->text() != m_state.sprint().title)
        m_title->setText(m_state.sprint().title);
}

void SectionTitleView::showEvent(QShowEvent *event)
{
    EditorSection::showEvent(event);
    if (m_focusScheduled)
        return;
    m_focusScheduled = true;
    // A new sprint can be typed into at once.
    QTimer::singleShot(100, this, [field = QPointer<QLineEdit>(m_title)] {
        if (field)
            field->setFocus(Qt::OtherFocusReason);
    });
}
