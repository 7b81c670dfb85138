#pragma once
// The editor's "Équipe" section: a firm picker (segments "7°tisserans" and "Mirasolene",
// synchronised with the "userEntity" setting when shown) above one row of chips, one per
// person of that firm in the person's colour. A tap toggles the person (sprints) or makes it
// the only one (bookings); when shown, the section chooses the sprint's people, or else the
// current user.

#include "editorsection.h"
#include "records.h"

class DadudedAPI;
class EditorState;
class PersonCapsule;
class QHBoxLayout;
class SegmentedPicker;

class SectionTeamView : public EditorSection {
    Q_OBJECT
public:
    SectionTeamView(EditorState &state, DadudedAPI &api, QWidget *parent = nullptr);

    records::EntityType entity() const { return m_entity; }
    bool multiUser() const { return m_multiUser; }
    SegmentedPicker *firmPicker() const { return m_picker; }
    // The chips, left to right.
    const QList<PersonCapsule *> &chips() const { return m_chips; }

private:
    void setEntity(records::EntityType entity);
    void rebuildChips();
    void refreshLooks();

    EditorState &m_state;
    DadudedAPI &m_api;
    bool m_multiUser;
    records::EntityType m_entity = records::EntityType::tisserans;
    QList<records::EntityType> m_firms; // the picker's segments, in order
    SegmentedPicker *m_picker;
    QHBoxLayout *m_row;
    QList<PersonCapsule *> m_chips;
};
