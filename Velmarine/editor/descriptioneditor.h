#pragma once
// What the editor's two description sections share: the text editor bound to the sprint's
// description (every edit stores the text, so clearing it stores an empty description, not
// none), the search for a meeting link in the description, and the icon-only buttons beside
// the editor.

#include <QPlainTextEdit>
#include <optional>

class EditorState;
class QPushButton;

class DescriptionEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit DescriptionEditor(EditorState &state, QWidget *parent = nullptr);

    // The first meeting link of the sprint's description, as text; "new visio" is printed
    // when there is one.
    static std::optional<QString> detectMeetingLink(const EditorState &state);

private:
    void refresh();

    EditorState &m_state;
};

// A bordered-prominent button showing only `symbol` in white on `tint`; `name` is its
// accessible name and tooltip.
QPushButton *makeMeetingButton(QWidget *parent, const QString &symbol, const QColor &tint, const QString &name);
