#pragma once
// The labels under the sprint's title in the editor's first section: the project (or quote)
// label, and below it, in bold, the label of the sprint's rate-card line; neither while the
// sprint names no project or quote. They follow the sprint, the store's projects and its local
// copies (a quote title or rate-card lines fetched in the background).

#include <QWidget>
#include <optional>
#include <tuple>

class DadudedAPI;
class EditorState;
class QLabel;

class ProjectLabels : public QWidget {
    Q_OBJECT
public:
    ProjectLabels(EditorState &state, DadudedAPI &api, QWidget *parent = nullptr);

    QLabel *projectLabel() const { return m_project; }
    QLabel *rateCardLabel() const { return m_rateCard; }

private:
    using References = std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>>;
    void refresh(bool storeChanged);

    EditorState &m_state;
    DadudedAPI &m_api;
    QLabel *m_project;
    QLabel *m_rateCard;
    std::optional<References> m_shownFor; // the project, quote and line the labels show
};
