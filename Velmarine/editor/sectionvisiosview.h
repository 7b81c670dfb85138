#pragma once
// The editor's "Description et Visio" section, shown while the calendar account is signed
// in: the description editor and, beside it, the purple button that creates a Google Meet
// meeting for the sprint as edited (while no meeting is known), or the blue one that opens
// the meeting, and the orange one that opens the calendar event once its page is known. A
// created meeting's two addresses are appended to the edited description; they reach the
// back end when the sprint is saved. The create button is disabled while its request runs,
// and a reply that comes after the sheet closed is dropped.

#include "editorsection.h"
#include "meetevent.h"

#include <optional>

class EditorState;
class QPlainTextEdit;
class QPushButton;
class Settings;
class SignInClient;

class SectionVisiosView : public EditorSection {
    Q_OBJECT
public:
    SectionVisiosView(EditorState &state, Settings &settings, SignInClient &signIn, QWidget *parent = nullptr);

    QPlainTextEdit *editor() const { return m_editor; }
    // "Créer une visio Google Meet" (purple), shown while no meeting is known.
    QPushButton *createButton() const { return m_create; }
    // "Ouvrir la visio" (blue), shown once a meeting is known.
    QPushButton *meetingButton() const { return m_meeting; }
    // "Ouvrir l'événement" (orange), shown once the event page is known.
    QPushButton *eventButton() const { return m_event; }
    const std::optional<QString> &meetLink() const { return m_meetLink; }
    const std::optional<QString> &eventLink() const { return m_eventLink; }

    // The create button: sends the request for the sprint as it stands now.
    void createMeetEvent();
    // A meeting created: its addresses appended to the description and kept for the buttons.
    void applyMeetLinks(const MeetEvent::Links &links);

private:
    void detectLinks();
    void showButtons();

    EditorState &m_state;
    Settings &m_settings;
    SignInClient &m_signIn;
    QPlainTextEdit *m_editor;
    QPushButton *m_create;
    QPushButton *m_meeting;
    QPushButton *m_event;
    std::optional<QString> m_meetLink;
    std::optional<QString> m_eventLink;
    bool m_creating = false;
};
