/*
 * Edits a PageSetup through a paper list, size boxes, orientation buttons and margin boxes. The
 * list and the size boxes drive each other: paperChosen writes the listed size into the boxes, and
 * sizeEdited selects the entry that fits the boxes or the custom one. m_updating breaks that loop
 * while code sets the widgets. setSetup fills everything and setup reads the widgets back, whether
 * or not the dialog was accepted.
 */
#include "platform/report/preview/pagesetupdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace orv::report {

namespace {

struct Paper {
    const char* name;
    QSizeF size;  // portrait
};

// The position here is also the index in the paper list, so the constructor must add these entries
// first and in this order.
const Paper kPapers[] = {
    {"A3", {297, 420}},
    {"A4", {210, 297}},
    {"A5", {148, 210}},
    {"Letter", {215.9, 279.4}},
};
const QString kCustomPaper = QStringLiteral("Özel");

// The boxes step in tenths of a millimetre; a tolerance of half a tenth absorbs rounding but keeps
// 210.0 and 210.1 apart. Width is compared with width, so 297 x 210 is not A4.
bool sameSize(QSizeF a, QSizeF b) { return qAbs(a.width() - b.width()) < 0.05 && qAbs(a.height() - b.height()) < 0.05; }

}  // namespace

PageSetupDialog::PageSetupDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sayfa Yapısı"));

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("paper"));
    for (const Paper& p : kPapers)
        m_paper->addItem(QString::fromLatin1(p.name));
    // Has to stay last: sizeEdited takes the final entry as the custom one.
    m_paper->addItem(kCustomPaper);
    m_width = millimetres(10, 2000);
    m_width->setObjectName(QStringLiteral("paperWidth"));
    m_height = millimetres(10, 2000);
    m_height->setObjectName(QStringLiteral("paperHeight"));

    auto* paperBox = new QGroupBox(QStringLiteral("Kağıt"), this);
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(QStringLiteral("Boyut:"), m_paper);
    paperForm->addRow(QStringLiteral("Genişlik (mm):"), m_width);
    paperForm->addRow(QStringLiteral("Yükseklik (mm):"), m_height);

    m_portrait = new QRadioButton(QStringLiteral("Dikey"), this);
    m_portrait->setObjectName(QStringLiteral("portrait"));
    m_landscape = new QRadioButton(QStringLiteral("Yatay"), this);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    auto* orientationBox = new QGroupBox(QStringLiteral("Yönlendirme"), this);
    auto* orientationLayout = new QHBoxLayout(orientationBox);
    // The layout makes both buttons children of the same box, which is what lets Qt keep just one
    // of them checked.
    orientationLayout->addWidget(m_portrait);
    orientationLayout->addWidget(m_landscape);

    m_left = millimetres(0, 200);
    m_left->setObjectName(QStringLiteral("marginLeft"));
    m_top = millimetres(0, 200);
    m_top->setObjectName(QStringLiteral("marginTop"));
    m_right = millimetres(0, 200);
    m_right->setObjectName(QStringLiteral("marginRight"));
    m_bottom = millimetres(0, 200);
    m_bottom->setObjectName(QStringLiteral("marginBottom"));
    auto* marginBox = new QGroupBox(QStringLiteral("Kenar Boşlukları (mm)"), this);
    auto* marginForm = new QFormLayout(marginBox);
    marginForm->addRow(QStringLiteral("Sol:"), m_left);
    marginForm->addRow(QStringLiteral("Üst:"), m_top);
    marginForm->addRow(QStringLiteral("Sağ:"), m_right);
    marginForm->addRow(QStringLiteral("Alt:"), m_bottom);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(paperBox);
    layout->addWidget(orientationBox);
    layout->addWidget(marginBox);
    layout->addWidget(buttons);

    // Connected after the list is filled, because the first addItem already changes the current
    // index and would call paperChosen.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChosen);
    connect(m_width, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
    connect(m_height, &QDoubleSpinBox::valueChanged, this, &PageSetupDialog::sizeEdited);
    setSetup(PageSetup());
}

QDoubleSpinBox* PageSetupDialog::millimetres(double min, double max)
{
    auto* spin = new QDoubleSpinBox(this);
    spin->setRange(min, max);
    spin->setDecimals(1);
    spin->setSingleStep(1.0);
    return spin;
}

void PageSetupDialog::setSetup(const PageSetup& setup)
{
    m_setup = setup;
    // Without the guard the first setValue would run sizeEdited with the new width and the old
    // height. The explicit call afterwards selects the paper once, also when the values did not
    // change and no signal came.
    m_updating = true;
    m_width->setValue(setup.paperSize.width());
    m_height->setValue(setup.paperSize.height());
    m_updating = false;
    sizeEdited();
    (setup.landscape ? m_landscape : m_portrait)->setChecked(true);
    m_left->setValue(setup.margins.left());
    m_top->setValue(setup.margins.top());
    m_right->setValue(setup.margins.right());
    m_bottom->setValue(setup.margins.bottom());
}

PageSetup PageSetupDialog::setup() const
{
    // Starting from the stored setup carries over what the dialog does not show, such as the
    // columns.
    PageSetup s = m_setup;
    // Values come back as the boxes hold them, limited to their ranges: a margin of 250 returns as
    // 200. The size is not swapped for landscape; only the flag tells.
    s.paperSize = QSizeF(m_width->value(), m_height->value());
    s.landscape = m_landscape->isChecked();
    s.margins = QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value());
    return s;
}

void PageSetupDialog::paperChosen(int index)
{
    // The custom entry lies just past the table, so choosing it leaves the size as it is.
    if (m_updating || index < 0 || index >= int(std::size(kPapers)))
        return;
    // Going from A4 to A5, the width alone would give 148 x 297 and switch the list to custom for
    // a moment.
    m_updating = true;
    m_width->setValue(kPapers[index].size.width());
    m_height->setValue(kPapers[index].size.height());
    m_updating = false;
}

void PageSetupDialog::sizeEdited()
{
    if (m_updating)
        return;
    const QSizeF size(m_width->value(), m_height->value());
    int index = m_paper->count() - 1;
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        if (sameSize(size, kPapers[i].size))
            index = i;
    }
    // Keeps setCurrentIndex from calling paperChosen, which would write the listed size over the
    // boxes being edited.
    m_updating = true;
    m_paper->setCurrentIndex(index);
    m_updating = false;
}

}  // namespace orv::report
