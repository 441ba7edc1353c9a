/*
 * Undoes and redoes by handing a whole stored design, with its selection, back to the document.
 */
#include "platform/report/designer/designeditcommand.h"

#include "platform/report/designer/designdocument.h"

namespace orv::report {

DesignEditCommand::DesignEditCommand(DesignDocument& document, const QString& text, ReportDesign before,
                                     ReportDesign after, DesignRefs selectBefore, DesignRefs selectAfter, int mergeId)
    : QUndoCommand(text),
      m_document(document),
      m_before(std::move(before)),
      m_after(std::move(after)),
      m_selectBefore(std::move(selectBefore)),
      m_selectAfter(std::move(selectAfter)),
      m_mergeId(mergeId)
{}

void DesignEditCommand::undo() { m_document.restore(m_before, m_selectBefore); }

void DesignEditCommand::redo() { m_document.restore(m_after, m_selectAfter); }

bool DesignEditCommand::mergeWith(const QUndoCommand* other)
{
    // QUndoStack offers a merge just for equal ids other than -1, so mergeId must stay exclusive
    // to this class.
    const auto* next = static_cast<const DesignEditCommand*>(other);
    // Selecting something else between two steps keeps them apart. On a merge m_before stays, so
    // one undo reverts the whole run.
    if (next->m_selectBefore != m_selectAfter)
        return false;
    m_after = next->m_after;
    m_selectAfter = next->m_selectAfter;
    return true;
}

}  // namespace orv::report
