#pragma once
// The booking's equipment choice (a section without header): one segment per equipment of
// the store, labelled with its label, and a button that reloads the list. When shown, the
// first equipment is chosen ("" when the list is empty).

#include "editorsection.h"

class DadudedAPI;
class EditorState;
class SegmentedPicker;
class SymbolButton;

class SectionEquipmentView : public EditorSection {
    Q_OBJECT
public:
    SectionEquipmentView(EditorState &state, DadudedAPI &api, QWidget *parent = nullptr);

    SegmentedPicker *picker() const { return m_picker; }
    SymbolButton *reloadButton() const { return m_reload; }

private:
    void rebuildSegments();
    void showChoice();
    void reload();

    EditorState &m_state;
    DadudedAPI &m_api;
    SegmentedPicker *m_picker;
    QStringList m_ids; // the equipment of each segment, in order
    SymbolButton *m_reload;
};
