/*
 * Binds a plain-text editor to the sprint's description in both directions. Each edit is written
 * into the state. A change to the sprint from elsewhere replaces the text only when it differs,
 * and the write back is blocked while it does. The file also finds a meeting link in the
 * description and builds icon-only buttons.
 */
#include "descriptioneditor.h"

#include "diagnostics.h"
#include "editorstate.h"
#include "fonts.h"
#include "meetinglinks.h"
#include "namedcolors.h"
#include "prominentbutton.h"
#include "symbolicon.h"

#include <QPushButton>

DescriptionEditor::DescriptionEditor(EditorState &state, QWidget *parent)
    : QPlainTextEdit(parent)
    , m_state(state)
{
    setFont(Fonts().subheadline());
    setAccessibleName(QStringLiteral("Description"));
    setTabChangesFocus(true);
    setMinimumHeight(80);
    setMaximumHeight(140);
    setPlainText(state.sprint().description.value_or(QString()));
    // This fires on every keystroke, so the state always holds the editor's current text.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = toPlainText();
        m_state.editSprint([&](records::Sprint &s) { s.description = text; });
    });
    connect(&state, &EditorState::sprintChanged, this, &DescriptionEditor::refresh);
}

void DescriptionEditor::refresh()
{
    const QString text = m_state.sprint().description.value_or(QString());
    // Skipping equal text keeps the cursor and the undo history of the edit that caused this
    // change.
    if (toPlainText() == text)
        return;
    // Without the blocker, setPlainText would emit textChanged and write the same text straight
    // back to the sprint.
    const QSignalBlocker blocker(this);
    setPlainText(text);
}

std::optional<QString> DescriptionEditor::detectMeetingLink(const EditorState &state)
{
    const auto &description = state.sprint().description;
    if (!description)
        return std::nullopt;
    const auto link = firstMeetingLink(*description);
    if (!link)
        return std::nullopt;
    Diagnostics::print(QStringLiteral("new visio"));
    // FullyEncoded percent-encodes the URL, so the text returned is ready to be opened as a link.
    return link->toString(QUrl::FullyEncoded);
}

QPushButton *makeMeetingButton(QWidget *parent, const QString &symbol, const QColor &tint, const QString &name)
{
    QPushButton *button = makeProminentButton(QString(), parent, ProminentText::centred, tint);
    SymbolIcon::apply(button, symbol, NamedColors::white());
    button->setAccessibleName(name);
    button->setToolTip(name);
    return button;
}
