#pragma once
// "Visios du jour": the sheet that lists today's video meetings of the displayed week, one
// row per meeting with its hours and title, highlighted from twenty minutes before its start
// (see Visios::isVisioCurrent). A click on a row opens its link in the chosen browser and
// closes the sheet; the close button and Escape close it too. It only reads the store.

#include "visios.h"

#include <QAbstractButton>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <qcoro/qcorotask.h>

class BusyIndicator;
class DadudedAPI;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class SymbolButton;

// One meeting of the list: the hours over the title, on a blue ground while current.
class VisioRow : public QAbstractButton {
    Q_OBJECT
public:
    VisioRow(const Visio &visio, QWidget *parent = nullptr);

    const Visio &visio() const { return m_visio; }
    // Whether the row is drawn highlighted now (the rule is read at each paint).
    bool isCurrent() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Visio m_visio;
};

class VisiosView : public QWidget {
    Q_OBJECT
public:
    explicit VisiosView(DadudedAPI &api, QWidget *parent = nullptr);
    ~VisiosView() override;

    // Shows the sheet centred on its parent's window, and keeps it centred when its list
    // arrives; it deletes itself when it closes.
    void present();

    // None while the first lookup runs; then the meetings found, possibly none.
    const std::optional<QList<Visio>> &visios() const { return m_visios; }
    // Today's meetings of the store's displayed week.
    QCoro::Task<QList<Visio>> checkVisio();

    QList<VisioRow *> rows() const { return m_rows; }
    BusyIndicator *progressIndicator() const { return m_progress; }
    QLabel *emptyLabel() const { return m_empty; }
    QScrollArea *list() const { return m_list; }
    SymbolButton *closeButton() const { return m_close; }

    // A click on a row: "visio VisiosView", the link opened, the sheet closed.
    void openVisio(const Visio &visio);

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startLookup();
    void showVisios();
    void placeCloseButton();

    DadudedAPI &m_api;
    std::optional<QList<Visio>> m_visios;
    BusyIndicator *m_progress;
    QLabel *m_empty;
    QScrollArea *m_list;
    QVBoxLayout *m_rowsLayout;
    QList<VisioRow *> m_rows;
    SymbolButton *m_close;
    QTimer m_repaint; // the highlight follows the clock while the sheet stays open
};
