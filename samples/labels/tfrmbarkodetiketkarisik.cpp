#include "samples/labels/tfrmbarkodetiketkarisik.h"

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/ui/appexception.h"
#include "core/ui/reportservice.h"
#include "platform/uikit/messages.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmBarkodEtiketKarisik::TfrmBarkodEtiketKarisik(QWidget* parent) : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("Barkod / Etiket Yazdır - Karışık"));
    reportPrinter = [](const QString& id, bool printFlag, const QString& title, const QString& subtitle, int count,
                       const QVariantList& values) {
        ReportService::PrintReport(id, printFlag, title, subtitle, count, values);
    };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Yazdırmak istediğiniz etiketin kodunu ve miktarını giriniz"), this));
    EBarkod = new QLineEdit(this);
    EBarkod->setObjectName(QStringLiteral("EBarkod"));
    EBarkod->setPlaceholderText(QStringLiteral("Barkodu Giriniz"));
    EBarkod->installEventFilter(this);
    layout->addWidget(EBarkod);
    grid = new QTableWidget(0, 2, this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Kalite Kodu"), QStringLiteral("Etiket Miktarı")});
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid, 1);
    auto* navigator = new QHBoxLayout;
    btnYeni = new QPushButton(QStringLiteral("+"), this);
    btnYeni->setToolTip(QStringLiteral("Yeni satır"));
    btnYeni->setAutoDefault(false);
    btnSil = new QPushButton(QStringLiteral("-"), this);
    btnSil->setToolTip(QStringLiteral("Satırı sil"));
    btnSil->setAutoDefault(false);
    navigator->addWidget(btnYeni);
    navigator->addWidget(btnSil);
    navigator->addStretch(1);
    layout->addLayout(navigator);
    connect(btnYeni, &QPushButton::clicked, this, &TfrmBarkodEtiketKarisik::yeniSatir);
    connect(btnSil, &QPushButton::clicked, this, &TfrmBarkodEtiketKarisik::satirSil);
    lblFooter = new QLabel(this);
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    layout->addWidget(lblFooter);
    auto* buttons = new QHBoxLayout;
    btnOnizleme = new QPushButton(QStringLiteral("Önizleme"), this);
    btnOnizleme->setAutoDefault(false);
    btnKapat = new QPushButton(QStringLiteral("&Kapat"), this);
    btnKapat->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(btnOnizleme);
    buttons->addWidget(btnKapat);
    layout->addLayout(buttons);
    connect(btnOnizleme, &QPushButton::clicked, this, &TfrmBarkodEtiketKarisik::onizleme);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 480);
    updateFooter();
}

TfrmBarkodEtiketKarisik::~TfrmBarkodEtiketKarisik() = default;

int TfrmBarkodEtiketKarisik::rowCount() const { return grid->rowCount(); }

QString TfrmBarkodEtiketKarisik::code(int row) const
{
    if (auto* picker = qobject_cast<const QComboBox*>(grid->cellWidget(row, 0)))
        return picker->currentText().trimmed();
    return grid->item(row, 0)->text();
}

const QStringList& TfrmBarkodEtiketKarisik::knittedCodes()
{
    if (!m_codesLoaded) {
        m_codesLoaded = true;
        orv::db::Query q(DataModul->cnn, QStringLiteral("select distinct \"KaliteKodu\" from \"numune\" where NTYPE = 1"
                                                        " and \"KaliteKodu\" is not null order by 1"));
        q.execute();
        for (int r = 0; r < q.recordCount(); ++r)
            m_codes << q.value(r, 0).toString();
    }
    return m_codes;
}

bool TfrmBarkodEtiketKarisik::yeniSatir()
{
    if (m_locked)
        return false;
    const int last = rowCount() - 1;
    if (last >= 0 && code(last).isEmpty()) {
        orv::ui::showError(kEmptyCode);
        grid->cellWidget(last, 0) ? grid->cellWidget(last, 0)->setFocus() : grid->setFocus();
        return false;
    }
    appendRow(QString(), true);
    grid->setCurrentCell(rowCount() - 1, 0);
    grid->cellWidget(rowCount() - 1, 0)->setFocus();
    return true;
}

void TfrmBarkodEtiketKarisik::satirSil()
{
    const int row = grid->currentRow();
    if (m_locked || row < 0)
        return;
    grid->removeRow(row);
    updateFooter();
}

// The row in edit is cancelled before a print, as a grid cancels an
// unposted line.
void TfrmBarkodEtiketKarisik::dropEmptyEditRow()
{
    const int last = rowCount() - 1;
    if (last >= 0 && qobject_cast<QComboBox*>(grid->cellWidget(last, 0)) && code(last).isEmpty()) {
        grid->removeRow(last);
        updateFooter();
    }
}

int TfrmBarkodEtiketKarisik::count(int row) const
{
    return static_cast<const QSpinBox*>(grid->cellWidget(row, 1))->value();
}

void TfrmBarkodEtiketKarisik::setCount(int row, int count)
{
    static_cast<QSpinBox*>(grid->cellWidget(row, 1))->setValue(count);
}

// The count editor holds only 1 to 40, so no other count can be entered.
void TfrmBarkodEtiketKarisik::appendRow(const QString& code, bool picked)
{
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, 0, new QTableWidgetItem(code));
    if (picked) {
        auto* picker = new QComboBox(grid);
        picker->setEditable(true);
        picker->addItems(knittedCodes());
        picker->setCurrentIndex(-1);
        picker->setEditText(code);
        picker->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        grid->setCellWidget(row, 0, picker);
    }
    auto* counter = new QSpinBox(grid);
    counter->setRange(1, kMaxCount);
    counter->setValue(1);
    connect(counter, &QSpinBox::valueChanged, this, &TfrmBarkodEtiketKarisik::updateFooter);
    grid->setCellWidget(row, 1, counter);
    updateFooter();
}

void TfrmBarkodEtiketKarisik::updateFooter()
{
    int labels = 0;
    for (int r = 0; r < rowCount(); ++r)
        labels += count(r);
    lblFooter->setText(QStringLiteral("Kod: %1    Etiket: %2").arg(rowCount()).arg(labels));
}

void TfrmBarkodEtiketKarisik::loadFuarTalep(int talepId)
{
    orv::db::Query q(DataModul->cnn, QStringLiteral("select \"KaliteKodu\" from \"fuar_numune\" where \"TalepID\" = ?"));
    q.setParams({talepId});
    q.execute();
    for (int r = 0; r < q.recordCount(); ++r)
        appendRow(q.value(r, 0).toString());
    m_locked = true;
    EBarkod->setEnabled(false);
    btnYeni->setVisible(false);
    btnSil->setVisible(false);
}

void TfrmBarkodEtiketKarisik::barkodOku()
{
    const QString text = EBarkod->text().trimmed();
    EBarkod->clear();
    if (text.isEmpty() || m_locked)
        return;
    try {
        bool isNumber = false;
        const int id = text.toInt(&isNumber);
        const QVariant byCode = SelectValue(
            QStringLiteral("select first 1 \"KaliteKodu\" from \"numune\" where NTYPE = 1 and \"KaliteKodu\" = ?"), {text});
        const QVariant byId = byCode.isNull() && isNumber && QString::number(id) == text
            ? SelectValue(QStringLiteral("select \"KaliteKodu\" from \"numune\" where NTYPE = 1 and \"NunumeID\" = ?"), {id})
            : QVariant();
        const QVariant found = byCode.isNull() ? byId : byCode;
        if (found.isNull())
            orv::ui::beep();
        else
            appendRow(found.toString());
    } catch (const std::exception& e) {
        AppException(e);
    }
}

// Codes are resolved among knitted samples only: a woven product may carry
// the same code.
void TfrmBarkodEtiketKarisik::onizleme()
{
    dropEmptyEditRow();
    if (rowCount() == 0) {
        orv::ui::showError(kNoRows);
        return;
    }
    try {
        LabelBatch batch;
        for (int r = 0; r < rowCount(); ++r) {
            const QVariant id = SelectValue(
                QStringLiteral("select first 1 v.ID from VW_NUMUNE_BARKOD v join \"numune\" n on n.\"NunumeID\" = v.ID "
                               "where v.KALITE_KODU = ? and n.NTYPE = 1 order by v.ID"),
                {code(r)});
            for (int i = 0; i < count(r); ++i)
                batch.add(id);
        }
        batch.print(reportPrinter);
    } catch (const std::exception& e) {
        AppException(e);
    }
}

bool TfrmBarkodEtiketKarisik::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EBarkod && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            barkodOku();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmBarkodEtiketKarisik::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (rowCount() == 0
            || orv::ui::ask(windowTitle() + kCloseQuestion, orv::ui::Buttons::YesNoCancel) == orv::ui::Answer::Yes)
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}
