#pragma once
// The sprint editor: one window-modal sheet that creates a sprint (`creation`), edits a
// stored one (`edition`) or books an equipment (`reservation`). The opener gives it the
// store, the sprint, the mode and three callbacks, and keeps its own copy of the sprint in
// step through sprintChanged. The sheet never closes itself: `result` (after a save or a
// booking), `remove` ("Supprimer") and `cancel` (closing without saving) hand the decision
// to the opener, which closes the sheet with dismiss().
//
//   auto *sheet = new SprintView(api, sprint, SprintViewType::edition,
//                                {.result = ..., .remove = ..., .cancel = ...}, window);
//   connect(sheet, &SprintView::sprintChanged, ...);   // the opener's copy follows the edits
//   sheet->present();
//   ... in a callback: sheet->dismiss();               // never delete it directly

#include "records.h"

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <functional>

class BookingFooter;
class DadudedAPI;
class EditorHeader;
class EditorState;
class ProjectChoice;
class QScrollArea;
class QVBoxLayout;
class SignInClient;
class SprintFooter;

class SprintView : public QWidget {
    Q_OBJECT
public:
    using Sprint = records::Sprint;
    using SprintViewType = records::SprintViewType;

    struct Callbacks {
        std::function<void()> result; // after a successful save or booking
        std::function<void()> remove; // "Supprimer" was pressed (no confirmation, nothing sent)
        std::function<void()> cancel; // the user leaves without saving
    };

    // The sections of the list, as the mode and the flags lay them out.
    enum class Section { title, projectSearch, team, descriptionVisio, date, description, equipment };
    static QList<Section> sectionOrder(SprintViewType type, bool changeProject, bool isSignedIn);

    // `signIn`: the calendar account's client (the application's when none is given).
    SprintView(DadudedAPI &api, const Sprint &sprint, SprintViewType type, Callbacks callbacks,
               QWidget *parent = nullptr, SignInClient *signIn = nullptr);
    ~SprintView() override;

    // Shows the sheet centred on its parent's window, which it blocks.
    void present();
    // The opener closes the sheet: it hides, drops whatever arrives later and deletes itself.
    void dismiss();
    bool isDismissed() const;

    EditorState &state() const { return *m_state; }
    // The project and rate-card choice (the sprint layout; null for a booking).
    ProjectChoice *projectChoice() const { return m_projectChoice; }
    const Sprint &sprint() const;
    SprintViewType sprintViewType() const;

    EditorHeader *header() const { return m_header; }
    // The sprint footer (creation, edition) or the booking footer (reservation); the other is null.
    SprintFooter *footer() const { return m_footer; }
    BookingFooter *bookingFooter() const { return m_bookingFooter; }
    // The sections shown, top to bottom, and the widget of one (null while not shown, and for
    // the part that another section brings: the video meeting).
    QList<Section> shownSections() const { return m_order; }
    QWidget *section(Section section) const { return m_sections.value(section); }
    QScrollArea *list() const { return m_list; }

Q_SIGNALS:
    // Every edit of the sprint, for the opener's copy.
    void sprintChanged(const records::Sprint &sprint);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onEditorAppear();
    void restoreSignIn();
    void layoutSections();
    QWidget *makeSection(Section section);
    void placeHeader();

    DadudedAPI &m_api;
    SignInClient &m_signIn;
    Callbacks m_callbacks;
    EditorState *m_state;
    ProjectChoice *m_projectChoice = nullptr;
    EditorHeader *m_header;
    QScrollArea *m_list;
    QVBoxLayout *m_sectionsLayout;
    SprintFooter *m_footer = nullptr;
    BookingFooter *m_bookingFooter = nullptr;
    QList<Section> m_order;
    QMap<Section, QWidget *> m_sections;
    bool m_appeared = false;
    bool m_dismissing = false;
};
