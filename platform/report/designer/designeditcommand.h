#pragma once

#include <QUndoCommand>

#include "platform/report/designer/designref.h"
#include "platform/report/model/reportdesign.h"

namespace orv::report {

class DesignDocument;

// One edit of a design kept as the design before and after it. Designs are
// implicitly shared value types, so a snapshot costs little and undo can
// never drift from what the edit did.
class DesignEditCommand : public QUndoCommand {
public:
    DesignEditCommand(DesignDocument& document, const QString& text, ReportDesign before, ReportDesign after,
                      DesignRefs selectBefore, DesignRefs selectAfter, int mergeId);

    void undo() override;
    void redo() override;
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    DesignDocument& m_document;
    ReportDesign m_before;
    ReportDesign m_after;
    DesignRefs m_selectBefore;
    DesignRefs m_selectAfter;
    int m_mergeId;
};

}  // namespace orv::report
