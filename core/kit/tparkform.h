#pragma once

#include <QPointer>
#include <QWidget>

// The base of every list window: a child window of the main window's
// document area that frees itself when closed. Whenever a dialog it opened
// closes, its list grid has the focus again, so the grid's keys (the menu
// key, the F-keys, Enter) work at once.
class TParkForm : public QWidget {
    Q_OBJECT
public:
    explicit TParkForm(QWidget* parent = nullptr);

    // The grid that takes the focus back after the window's dialogs.
    void setListGrid(QWidget* grid) { m_listGrid = grid; }
    QWidget* listGrid() const { return m_listGrid; }

protected:
    // Enter on a focused command button presses it, as Space does: a tool
    // button ("...") would let it pass unanswered.
    void keyPressEvent(QKeyEvent* event) override;

private:
    class DialogWatch;
    QPointer<QWidget> m_listGrid;
};
