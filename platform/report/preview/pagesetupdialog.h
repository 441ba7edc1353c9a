/*
 * Declares a modal-style form whose widgets hold the values being edited; setSetup fills them and
 * setup collects them.
 */
#pragma once

#include <QDialog>

#include "platform/report/model/pagesetup.h"

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace orv::report {

// Paper size, orientation and margins of a report. Columns stay as given.
class PageSetupDialog : public QDialog {
    Q_OBJECT

public:
    explicit PageSetupDialog(QWidget* parent = nullptr);

    void setSetup(const PageSetup& setup);
    PageSetup setup() const;

private:
    void paperChosen(int index);
    void sizeEdited();
    QDoubleSpinBox* millimetres(double min, double max);

    QComboBox* m_paper;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QDoubleSpinBox* m_left;
    QDoubleSpinBox* m_top;
    QDoubleSpinBox* m_right;
    QDoubleSpinBox* m_bottom;
    // The setup last given to setSetup; edits do not reach it, setup() lays them over a copy.
    PageSetup m_setup;
    // True while code sets the size boxes or the paper list; their slots then return at once.
    bool m_updating = false;
};

}  // namespace orv::report
