#pragma once
// The editor's plain "Description" section, shown while no calendar account is signed in:
// the description editor and, when the description held a meeting link as the section was
// shown, a button that opens it in the chosen browser.

#include "editorsection.h"

#include <optional>

class EditorState;
class QPlainTextEdit;
class QPushButton;

class SectionDescriptionView : public EditorSection {
    Q_OBJECT
public:
    explicit SectionDescriptionView(EditorState &state, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    // The "video" button; hidden while no meeting link is known.
    QPushButton *meetingButton() const { return m_meeting; }
    const std::optional<QString> &meetLink() const { return m_meetLink; }

    // Opens the link text in the chosen browser, after a line with `label` and the link
    // (without its query, which may hold the meeting's passcode); nothing when it is no URL.
    // A chosen browser that cannot start is told over `where`.
    static void openMeetingLink(QWidget *where, const QString &link, const QString &label);

private:
    QPlainTextEdit *m_editor;
    QPushButton *m_meeting;
    std::optional<QString> m_meetLink;
};
