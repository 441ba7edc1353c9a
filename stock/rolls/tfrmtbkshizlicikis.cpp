#include "stock/rolls/tfrmtbkshizlicikis.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/ui/appexception.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/text/formats.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"
#include "stock/rolls/rolllines.h"
#include "stock/rolls/rollscan.h"
#include "stock/rolls/rolltexts.h"
#include "stock/rolls/rollvalues.h"
#include "stock/rolls/tbkstools.h"
#include "stock/rolls/tfrmtbksstokhizlicikisiu.h"

using orv::db::Query;
using orv::ui::ChildRowGrid;
using orv::ui::GridColumn;

namespace {

const QString kAvailableSql = QStringLiteral(
    "select first 1 CS.ID, CS.MIKTAR - CS.SEVK_MIKTARI as MEVCUT from CEKILIST_STOK CS inner join CEKILIST_STOK_ANA "
    "CSA on CSA.ID = CS.STOKANAID left join CEKILIST_HAREKET_TIPI CHT on CHT.ID = CSA.HAREKETID where "
    "CHT.HAREKET_YONU = 'G' and CS.MIKTAR - CS.SEVK_MIKTARI > 0.1 and CS.BARCODE = ?");

constexpr double kQualifies = 0.1;
// Another workstation saving an issue of the same roll holds its row until
// it commits; our no-wait transaction then retries for a few seconds.
constexpr int kLockAttempts = 100;
constexpr unsigned long kLockPauseMs = 50;

// The roll's available quantity read under a row lock, so no other
// workstation can issue from it before this save commits.
double lockedAvailable(int rollId)
{
    Query lock(DataModul->cnn,
               QStringLiteral("select MIKTAR - SEVK_MIKTARI from CEKILIST_STOK where ID = ? with lock"));
    lock.setParams({rollId});
    for (int attempt = 1;; ++attempt) {
        try {
            lock.execute();
            return lock.isEmpty() ? 0 : rollAmount(lock.value(0));
        } catch (const orv::db::DbError& e) {
            if (!e.isLockConflict() || attempt >= kLockAttempts)
                throw;
            QThread::msleep(kLockPauseMs);
        }
    }
}

// A receipt roll of this barcode with stock, locked; nullopt when none is left.
std::optional<std::pair<int, double>> lockRoll(const QString& barcode)
{
    QSet<int> emptied;
    Query find(DataModul->cnn, kAvailableSql);
    for (;;) {
        find.setParams({barcode});
        find.execute();
        if (find.isEmpty())
            return std::nullopt;
        const int id = find.value(0).toInt();
        if (emptied.contains(id))
            return std::nullopt;
        const double left = lockedAvailable(id);
        if (left > kQualifies)
            return std::pair{id, left};
        emptied.insert(id);  // taken by another workstation since the search
    }
}

}  // namespace

TfrmTBKSHizliCikis::TfrmTBKSHizliCikis(QWidget* parent)
    : TInsertEditForm(parent),
      m_scanner(std::make_unique<RollScanner>()),
      m_card(DataModul->cnn,
             QStringLiteral("select KUMAS, DESEN_NO, VARYANT from CEKILIST_STOK_TANIMLARI where STOKCODE = ?")),
      m_available(DataModul->cnn, kAvailableSql)
{
    auto* layout = new QVBoxLayout(body());
    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(new QLabel(QStringLiteral("Barkod"), body()));
    edBarkod = new RollBarcodeEdit(body());
    edBarkod->setObjectName(QStringLiteral("edBarkod"));
    scanRow->addWidget(edBarkod, 1);
    layout->addLayout(scanRow);
    auto* gridRow = new QHBoxLayout;
    grid = new ChildRowGrid(body());
    grid->setObjectName(QStringLiteral("grid"));
    const orv::ui::LookupChoices units{{TBKSTools::kUnitKg, QStringLiteral("Kg")},
                                       {TBKSTools::kUnitMetre, QStringLiteral("Metre")}};
    QList<GridColumn> columns{
        GridColumn::text(QStringLiteral("BARKOD"), QStringLiteral("Barkod")),
        GridColumn::text(QStringLiteral("KUMAS"), QStringLiteral("Kumaş")),
        GridColumn::text(QStringLiteral("DESEN_NO"), QStringLiteral("Desen No")),
        GridColumn::text(QStringLiteral("VARYANT"), QStringLiteral("Varyant")),
        GridColumn::number(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), QStringLiteral("#,##0.00")),
        GridColumn::lookup(QStringLiteral("BIRIM"), QStringLiteral("Birim"), units),
        GridColumn::number(QStringLiteral("DEPO_STOK"), QStringLiteral("Depo Stok"), QStringLiteral("#,##0.00"))};
    const int widths[] = {110, 130, 80, 80, 75, 60, 80};
    for (int i = 0; i < columns.size(); ++i) {
        columns[i].readOnly = true;
        columns[i].width = widths[i];
    }
    grid->setColumns(QStringLiteral("ID"), columns);
    grid->setRowsFixed(true);
    gridRow->addWidget(grid, 1);
    auto* side = new QVBoxLayout;
    btnBol = new QPushButton(QStringLiteral("Böl"), body());
    btnSil = new QPushButton(QStringLiteral("Sil"), body());
    side->addWidget(btnBol);
    side->addWidget(btnSil);
    side->addStretch(1);
    gridRow->addLayout(side);
    layout->addLayout(gridRow, 1);
    lblFooter = new QLabel(body());
    lblFooter->setObjectName(QStringLiteral("lblFooter"));
    layout->addWidget(lblFooter);
    connect(edBarkod, &RollBarcodeEdit::scanned, this, &TfrmTBKSHizliCikis::scan);
    connect(btnBol, &QPushButton::clicked, this, &TfrmTBKSHizliCikis::bol);
    connect(btnSil, &QPushButton::clicked, this, &TfrmTBKSHizliCikis::sil);
    connect(grid, &ChildRowGrid::rowsChanged, this, &TfrmTBKSHizliCikis::updateFooter);
    disconnect(btnKaydet, nullptr, this, nullptr);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmTBKSHizliCikis::kaydet);
    btnVazgec->setDefault(false);
    btnVazgec->setAutoDefault(false);
    btnKaydet->setAutoDefault(false);
    updateFooter();
    resize(820, 480);
}

TfrmTBKSHizliCikis::~TfrmTBKSHizliCikis() = default;

std::optional<double> TfrmTBKSHizliCikis::available(const QString& barcode)
{
    Query q(DataModul->cnn, kAvailableSql);
    q.setParams({barcode});
    q.execute();
    if (q.isEmpty())
        return std::nullopt;
    return rollAmount(q.value(1));
}

void TfrmTBKSHizliCikis::scan(const QString& text)
{
    try {
        const RollScan read = m_scanner->read(text);
        if (!read.roll) {
            orv::ui::showError(read.message);
            return;
        }
        m_card.setParams({read.roll->stokCode});
        m_card.execute();
        const auto cardValue = [&](int c) { return m_card.isEmpty() ? QVariant() : m_card.value(c); };
        m_available.setParams({text});
        m_available.execute();
        const std::optional<double> left =
            m_available.isEmpty() ? std::nullopt : std::optional<double>(rollAmount(m_available.value(1)));
        const int row = grid->appendRow({text, cardValue(0), cardValue(1), cardValue(2), read.roll->miktar,
                                         read.roll->birim, left ? QVariant(*left) : QVariant()});
        grid->setCurrentRow(row);
    } catch (const std::exception& e) {
        AppException(e);
    }
    updateFooter();
}

void TfrmTBKSHizliCikis::sil()
{
    if (grid->rowCount() == 0) {
        orv::ui::showWarning(RollTexts::kNoSelection);
        return;
    }
    if (ConfirmDelete())
        grid->removeCurrentRow();
    updateFooter();
}

void TfrmTBKSHizliCikis::bol()
{
    const int row = grid->currentRow();
    if (grid->rowCount() == 0 || row < 0 || row >= grid->rowCount()) {
        orv::ui::showWarning(RollTexts::kNoSelection);
        return;
    }
    const QVariant depo = grid->value(row, DepoStok);
    if (depo.isNull()) {
        orv::ui::showWarning(kNoStock);
        return;
    }
    TfrmTBKSStokHizliCikisIU split(YeniMiktar, rollAmount(depo), this);
    split.Hazirla(QStringLiteral("Böl"), QStringLiteral("u"), QString(), row,
                  QStringLiteral("Topları bölme işlemi yapmak için kullanılır"));
    if (split.exec() == QDialog::Accepted)
        grid->setValue(row, Miktar, YeniMiktar);
    updateFooter();
}

// One unit of work: each row takes what it asks for, but never more than
// its roll has left at that moment, read fresh under a lock; a row that
// asks nothing or finds no stock is skipped.
int TfrmTBKSHizliCikis::saveRows()
{
    int stored = 0;
    orv::db::UnitOfWork work(DataModul->cnn);
    for (const ChildRowGrid::Row& row : grid->rows()) {
        const QString barcode = row.values.value(Barkod).toString();
        double q = rollAmount(row.values.value(Miktar));
        if (q <= 0)
            continue;
        const std::optional<std::pair<int, double>> roll = lockRoll(barcode);
        if (!roll)
            continue;
        q = std::min(q, roll->second);
        Query stokCode(DataModul->cnn, QStringLiteral("select STOKCODE, BIRIM from CEKILIST_STOK where ID = ?"));
        stokCode.setParams({roll->first});
        stokCode.execute();
        RollLines::insertLine(RecordKey, barcode, stokCode.value(0).toString(), q,
                              stokCode.value(1).toString().trimmed(), QVariant(), roll->first);
        ++stored;
    }
    work.commit();
    return stored;
}

void TfrmTBKSHizliCikis::kaydet()
{
    int stored = 0;
    try {
        stored = saveRows();
    } catch (const std::exception& e) {
        AppException(e);
        return;
    }
    orv::ui::showInformation(kSaved.arg(grid->rowCount()).arg(stored));
    m_saved = true;
    accept();
}

void TfrmTBKSHizliCikis::reject()
{
    if (!m_saved && grid->rowCount() > 0
        && orv::ui::ask(RollTexts::kLeaveUnsaved, orv::ui::Buttons::YesNoCancel) != orv::ui::Answer::Yes)
        return;
    TInsertEditForm::reject();
}

// "Vazgeç" is no cancel button here: Esc keeps the scanned rows.
void TfrmTBKSHizliCikis::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TInsertEditForm::keyPressEvent(event);
}

// Enter in the barcode box is the scan, not a move to the next control.
bool TfrmTBKSHizliCikis::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edBarkod)
        return false;
    return TInsertEditForm::eventFilter(watched, event);
}

void TfrmTBKSHizliCikis::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    QTimer::singleShot(0, edBarkod, [this] { edBarkod->setFocus(); });
}

void TfrmTBKSHizliCikis::updateFooter()
{
    double miktar = 0;
    double depo = 0;
    for (int r = 0; r < grid->rowCount(); ++r) {
        miktar += rollAmount(grid->value(r, Miktar));
        depo += rollAmount(grid->value(r, DepoStok));
    }
    lblFooter->setText(QStringLiteral("%1 kayıt    Miktar: %2    Depo Stok: %3")
                           .arg(orv::text::formatFloat(grid->rowCount(), u"#,##0"),
                                orv::text::formatFloat(miktar, u"#,##0.00"),
                                orv::text::formatFloat(depo, u"#,##0.00")));
}
