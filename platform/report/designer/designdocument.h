#pragma once

#include <functional>

#include <QObject>
#include <QUndoStack>

#include "platform/report/designer/designref.h"
#include "platform/report/model/reportdesign.h"

namespace orv::report {

// The design being edited and its undo history. Every change goes through
// edit(), which records it as one undoable step, so the canvas and the
// property panel only ever read the model and ask for edits.
class DesignDocument : public QObject {
    Q_OBJECT

public:
    using Edit = std::function<void(ReportDesign&)>;

    explicit DesignDocument(QObject* parent = nullptr);

    const ReportDesign& design() const { return m_design; }
    // Replaces the design and forgets the history (open, reload).
    void reset(ReportDesign design);

    // Applies the edit as an undoable step named text; the selection after
    // it (and after its redo) is selectAfter. Steps with the same non-negative
    // mergeId that follow each other become one (arrow-key moves).
    // False when the edit changed nothing (no step is recorded).
    bool edit(const QString& text, const Edit& change, const DesignRefs& selectAfter, int mergeId = -1);

    QUndoStack& undoStack() { return m_stack; }
    bool isModified() const { return !m_stack.isClean(); }
    void markSaved() { m_stack.setClean(); }

    const Band* band(const DesignRef& ref) const;
    const ReportObject* object(const DesignRef& ref) const;

    // The canvas reports its selection, so an undo step restores it.
    void noteSelection(const DesignRefs& selection) { m_lastSelection = selection; }
    const DesignRefs& selection() const { return m_lastSelection; }

    // Used by the undo command only.
    void restore(const ReportDesign& design, const DesignRefs& selection);

signals:
    // The design changed; select what is given (the canvas rebuilds).
    void changed(const orv::report::DesignRefs& selection);

private:
    ReportDesign m_design;
    QUndoStack m_stack;
    DesignRefs m_lastSelection;
};

}  // namespace orv::report
