/*
 * Holds the edited design and swaps in whole new versions of it. edit() builds the changed copy
 * and hands both versions to a command on the undo stack; the command comes back through
 * restore(), which stores the design and emits changed().
 */
#include "platform/report/designer/designdocument.h"

#include "platform/report/designer/designeditcommand.h"

namespace orv::report {

DesignDocument::DesignDocument(QObject* parent) : QObject(parent) {}

void DesignDocument::reset(ReportDesign design)
{
    m_stack.clear();
    m_design = std::move(design);
    m_lastSelection.clear();
    m_stack.setClean();
    emit changed({});
}

bool DesignDocument::edit(const QString& text, const Edit& change, const DesignRefs& selectAfter, int mergeId)
{
    ReportDesign after = m_design;
    change(after);
    if (after == m_design)
        return false;
    // push() runs redo() at once, and that calls restore(), so m_design is replaced and changed()
    // emitted before this returns. Callers must expect the canvas to be rebuilt by then.
    m_stack.push(new DesignEditCommand(*this, text, m_design, std::move(after), m_lastSelection, selectAfter, mergeId));
    return true;
}

void DesignDocument::restore(const ReportDesign& design, const DesignRefs& selection)
{
    m_design = design;
    m_lastSelection = selection;
    emit changed(selection);
}

const Band* DesignDocument::band(const DesignRef& ref) const
{
    // A ref may outlive the element it named, so bad indexes give null.
    if (ref.page < 0 || ref.page >= m_design.pages.size())
        return nullptr;
    const DesignPage& page = m_design.pages[ref.page];
    if (ref.band < 0 || ref.band >= page.bands.size())
        return nullptr;
    return &page.bands[ref.band];
}

const ReportObject* DesignDocument::object(const DesignRef& ref) const
{
    const Band* b = band(ref);
    if (!b || ref.object < 0 || ref.object >= b->objects.size())
        return nullptr;
    return &b->objects[ref.object];
}

}  // namespace orv::report
