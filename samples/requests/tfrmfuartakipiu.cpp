#include "samples/requests/tfrmfuartakipiu.h"

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/appexception.h"
#include "core/kit/columnlength.h"
#include "core/kit/exportgridtoxls.h"
#include "core/kit/scanburst.h"
#include "core/kit/tfrmsutunsecici.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/messages.h"
#include "samples/requests/scancapture.h"

using orv::ui::GridColumn;

namespace {

QPointer<TfrmFuarTakipIU> g_active;

QList<std::pair<QVariant, QString>> unitChoices(QChar type)
{
    orv::db::Query q(DataModul->cnn,
                     QStringLiteral("select \"BirimID\", \"Birim\" from \"birim_tanimlari\" where \"BirimType\" = ? "
                                    "order by \"Birim\""));
    q.setParams({QString(type)});
    q.execute();
    QList<std::pair<QVariant, QString>> choices;
    for (int r = 0; r < q.recordCount(); ++r)
        choices.append({q.value(r, 0), q.value(r, 1).toString()});
    return choices;
}

QVariant emptyAsNull(const QVariant& v) { return v.isNull() || v.toString().isEmpty() ? QVariant() : v; }

QVariant asDouble(const QVariant& v)
{
    const QVariant value = emptyAsNull(v);
    return value.isNull() ? QVariant() : QVariant(value.toDouble());
}

QVariant asInt(const QVariant& v)
{
    const QVariant value = emptyAsNull(v);
    return value.isNull() ? QVariant() : QVariant(value.toInt());
}

// "Pus/Fein", empty when either is missing.
QString pusFein(const QVariant& pus, const QVariant& fein)
{
    if (pus.toString().isEmpty() || fein.toString().isEmpty())
        return {};
    return pus.toString() + u'/' + fein.toString();
}

}  // namespace

TfrmFuarTakipIU::TfrmFuarTakipIU(QWidget* parent) : TInsertEditForm(parent)
{
    setSizeGripEnabled(true);
    resize(800, 600);
    buildHeader();
    buildGrid();
    setTable(QStringLiteral("fuar_talep"));
    setKey(QStringLiteral("TalepID"), KeySource::NextId, 1000);
    // The request belongs to the list's active place, in both modes.
    bindValue(QStringLiteral("FuarID"), [this] { return QVariant(ActiveFuarID); });
    applyColumnSetting(GetSetting(TfrmSutunSecici::kKartelaSutun));
    g_active = this;
}

TfrmFuarTakipIU::~TfrmFuarTakipIU() = default;

TfrmFuarTakipIU* TfrmFuarTakipIU::active() { return g_active; }

void TfrmFuarTakipIU::buildHeader()
{
    auto line = [this](QLineEdit*& edit, const QString& name, const QString& column) {
        edit = new QLineEdit(body());
        edit->setObjectName(name);
        bindColumn(column, edit);
        return edit;
    };
    auto* visitor = new QGroupBox(QStringLiteral("Ziyaretçi:"), body());
    auto* vf = new QGridLayout(visitor);
    const struct {
        QLineEdit** edit;
        QString name;
        QString caption;
        QString column;
    } editors[] = {
        {&EVAdiSoyadi, QStringLiteral("EVAdiSoyadi"), QStringLiteral("Adı Soyadı"), QStringLiteral("VAdiSoyadi")},
        {&EVFirma, QStringLiteral("EVFirma"), QStringLiteral("Firma adı"), QStringLiteral("VFirma")},
        {&EVFaaliyetAlani, QStringLiteral("EVFaaliyetAlani"), QStringLiteral("Faaliyet alanı"),
         QStringLiteral("VFaaliyetAlani")},
        {&EVAdres, QStringLiteral("EVAdres"), QStringLiteral("Adres"), QStringLiteral("VAdres")},
        {&EVTelefon, QStringLiteral("EVTelefon"), QStringLiteral("Telefon"), QStringLiteral("VTel")},
        {&EVFaks, QStringLiteral("EVFaks"), QStringLiteral("Faks"), QStringLiteral("VFax")},
        {&EVCepTelefonu, QStringLiteral("EVCepTelefonu"), QStringLiteral("Cep telefonu"), QStringLiteral("VGsm")},
        {&EVFirmadakiGorevi, QStringLiteral("EVFirmadakiGorevi"), QStringLiteral("Görevi"), QStringLiteral("VGorevi")},
        {&EVURL, QStringLiteral("EVURL"), QStringLiteral("Web adresi"), QStringLiteral("VURL")},
        {&EVEMail, QStringLiteral("EVEMail"), QStringLiteral("E-mail"), QStringLiteral("VEMail")},
        {&EVFirmaYetkilisi, QStringLiteral("EVFirmaYetkilisi"), QStringLiteral("Firma yetkilisi"),
         QStringLiteral("GorusenYetkili")},
    };
    int i = 0;
    for (const auto& e : editors) {
        const int row = i % 6;
        const int col = (i / 6) * 2;
        vf->addWidget(new QLabel(e.caption, visitor), row, col);
        vf->addWidget(line(*e.edit, e.name, e.column), row, col + 1);
        ++i;
    }
    EVNot = new orv::ui::MemoEdit(visitor);
    EVNot->setObjectName(QStringLiteral("EVNot"));
    EVNot->setMaximumHeight(48);
    bindColumn(QStringLiteral("NotTxt"), EVNot);
    vf->addWidget(new QLabel(QStringLiteral("Notlar"), visitor), 5, 2);
    vf->addWidget(EVNot, 5, 3);

    auto* fair = new QGroupBox(QStringLiteral("Fuar Bilgileri"), body());
    auto* ff = new QFormLayout(fair);
    ETarih = new orv::ui::DateEdit(fair);
    ETarih->setObjectName(QStringLiteral("ETarih"));
    bindColumn(QStringLiteral("Tarih"), ETarih);
    ESaat = new QTimeEdit(fair);
    ESaat->setObjectName(QStringLiteral("ESaat"));
    ESaat->setDisplayFormat(QStringLiteral("HH:mm"));
    bindColumn(QStringLiteral("Saat"), ESaat);
    lblYer = new QLabel(fair);
    lblYer->setObjectName(QStringLiteral("lblYer"));
    ff->addRow(QStringLiteral("Tarih"), ETarih);
    ff->addRow(QStringLiteral("Saat"), ESaat);
    ff->addRow(QStringLiteral("Yer"), lblYer);

    auto* other = new QGroupBox(QStringLiteral("Diğer"), body());
    auto* of = new QVBoxLayout(other);
    auto check = [&](QCheckBox*& box, const QString& name, const QString& caption, const QString& column) {
        box = new QCheckBox(caption, other);
        box->setObjectName(name);
        bindColumn(column, box);
        of->addWidget(box);
    };
    check(EVGenelBilgi, QStringLiteral("EVGenelBilgi"), QStringLiteral("Genel bilgi istiyor"),
          QStringLiteral("RGenelBilgi"));
    check(EVUrunBilgisi, QStringLiteral("EVUrunBilgisi"), QStringLiteral("Ürün bilgisi istiyor"),
          QStringLiteral("RUrunBilgisi"));
    check(EVZiyaret, QStringLiteral("EVZiyaret"), QStringLiteral("Fuar sonrası ziyaret istiyor"),
          QStringLiteral("RZiyaret"));

    auto* right = new QVBoxLayout;
    right->addWidget(fair);
    right->addWidget(other);
    auto* top = new QHBoxLayout;
    top->addWidget(visitor, 1);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(8, 4, 8, 0);
    layout->addLayout(top);
}

void TfrmFuarTakipIU::buildGrid()
{
    // The swatch's values are shown, "Kumaş cinsi" open to typing; the
    // quantity and the prices are the line's own.
    auto shown = [](GridColumn c) { return c.withReadOnly(); };
    QList<GridColumn> columns = {
        shown(GridColumn::text(QStringLiteral("KaliteKodu"), QStringLiteral("Barkod"))),
        shown(GridColumn::text(QStringLiteral("KumasTanimi"), QStringLiteral("Kumaş tanımı"))),
        GridColumn::text(QStringLiteral("KumasCinsi"), QStringLiteral("Kumaş cinsi")),
        shown(GridColumn::number(QStringLiteral("Width"), QStringLiteral("En (cm)"), QStringLiteral("#,##0"))),
        shown(GridColumn::number(QStringLiteral("Weight"), QStringLiteral("Gramaj (gr/m2)"), QStringLiteral("#,##0"))),
        shown(GridColumn::text(QStringLiteral("PusFein"), QStringLiteral("Pus / Fein"))),
        shown(GridColumn::text(QStringLiteral("IplikNo"), QStringLiteral("İplik no"))),
        shown(GridColumn::text(QStringLiteral("Karisim"), QStringLiteral("Elyaf karışımı"))),
        GridColumn::number(QStringLiteral("Miktar"), QStringLiteral("Miktar"), QStringLiteral("#,##0.##")),
        GridColumn::lookup(QStringLiteral("MiktarBirimID"), QStringLiteral("Birim"), unitChoices(u'S'))
            .withDeleteClearing(),
        GridColumn::number(QStringLiteral("Fiyat1"), QStringLiteral("Beyaz fiyatı"), QStringLiteral("#,##0.##")),
        GridColumn::number(QStringLiteral("Fiyat2"), QStringLiteral("Orta fiyatı"), QStringLiteral("#,##0.##")),
        GridColumn::number(QStringLiteral("Fiyat3"), QStringLiteral("Koyu fiyatı"), QStringLiteral("#,##0.##")),
        GridColumn::number(QStringLiteral("Fiyat"), QStringLiteral("Fiyat"), QStringLiteral("#,##0.0000")),
        GridColumn::lookup(QStringLiteral("FiyatBirimID"), QStringLiteral("Birim"), unitChoices(u'P'))
            .withDeleteClearing(),
    };
    auto* group = new QGroupBox(QStringLiteral("Kartela bilgi girişi / Barkod giriş ekranı"), body());
    auto* gl = new QVBoxLayout(group);
    auto* codeRow = new QHBoxLayout;
    EKaliteKodu = new QLineEdit(group);
    EKaliteKodu->setObjectName(QStringLiteral("EKaliteKodu"));
    ScanBurstDetector::attach(this, EKaliteKodu);
    codeRow->addWidget(new QLabel(QStringLiteral("Barkod"), group));
    codeRow->addWidget(EKaliteKodu, 1);
    BitBtn4 = new QPushButton(QStringLiteral("Aktif Kaydı Sil"), group);
    BitBtn3 = new QPushButton(QStringLiteral("Tümünü Sil"), group);
    BitBtn5 = new QPushButton(QStringLiteral("Sütunlar..."), group);
    BitBtn6 = new QPushButton(QStringLiteral("Excel'e Aktar"), group);
    for (QPushButton* b : {BitBtn4, BitBtn3, BitBtn5, BitBtn6}) {
        b->setAutoDefault(false);
        codeRow->addWidget(b);
    }
    gl->addLayout(codeRow);

    tvKumas = new orv::ui::ChildRowGrid(group);
    tvKumas->setObjectName(QStringLiteral("tvKumas"));
    QTableWidget* table = tvKumas->table();
    // Before the columns: turning the stretch off once the hidden key
    // column exists leaves its old width in the header, an empty band
    // before "Barkod".
    table->horizontalHeader()->setSectionsMovable(false);
    table->horizontalHeader()->setStretchLastSection(false);
    tvKumas->setColumns(QStringLiteral("FuarNumuneID"), columns);
    // Lines come only from scans and leave only through the two delete
    // buttons; Enter past the last cell of the last line stays there.
    tvKumas->setRowsFixed(true);
    tvKumas->setRemovingInGrid(false);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    // Cell editors come and go; each one passes its keys here too, ahead
    // of the grid's own Enter handling, for a capture from the grid.
    table->viewport()->installEventFilter(this);
    gl->addWidget(tvKumas, 1);
    // The count follows every added and removed line at once.
    ftKumas = tvKumas->footer();
    ftKumas->show();
    connect(tvKumas, &orv::ui::ChildRowGrid::rowsChanged, this, &TfrmFuarTakipIU::updateCount);
    static_cast<QVBoxLayout*>(body()->layout())->addWidget(group, 1);
    updateCount();

    // Every stored line is written back whole, as requests have always been
    // saved; a new one also takes its code.
    ChildTable lines{QStringLiteral("fuar_numune"), QStringLiteral("FuarNumuneID"), QStringLiteral("TalepID")};
    lines.stored = {{QStringLiteral("KaliteKodu"), Write::InsertOnly, {}, emptyAsNull},
                    {QStringLiteral("Miktar"), Write::Always, {}, asDouble},
                    {QStringLiteral("Fiyat"), Write::Always, {}, asDouble},
                    {QStringLiteral("MiktarBirimID"), Write::Always, {}, asInt},
                    {QStringLiteral("FiyatBirimID"), Write::Always, {}, asInt},
                    {QStringLiteral("Fiyat1"), Write::Always, {}, asDouble},
                    {QStringLiteral("Fiyat2"), Write::Always, {}, asDouble},
                    {QStringLiteral("Fiyat3"), Write::Always, {}, asDouble}};
    lines.wholeRows = true;
    lines.loaded = [this] { fillSwatches(); };
    bindChildGrid(tvKumas, lines);

    connect(BitBtn4, &QPushButton::clicked, this, &TfrmFuarTakipIU::aktifKaydiSil);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmFuarTakipIU::tumunuSil);
    connect(BitBtn5, &QPushButton::clicked, this, &TfrmFuarTakipIU::sutunlar);
    connect(BitBtn6, &QPushButton::clicked, this, &TfrmFuarTakipIU::excelAktar);
}

void TfrmFuarTakipIU::applyColumnSetting(const QString& text)
{
    for (int k = 0; k < text.size() && k + 2 < columnCount; ++k) {
        if (text[k] == u'1')
            tvKumas->table()->setColumnHidden(k + 2, false);
        else if (text[k] == u'0')
            tvKumas->table()->setColumnHidden(k + 2, true);
    }
}

void TfrmFuarTakipIU::Hazirla2()
{
    lblYer->setText(
        SelectValue(QStringLiteral("select \"Fuar\" from \"fuar_tanimlari\" where \"FuarID\" = ?"), {ActiveFuarID})
            .toString());
}

QVariant TfrmFuarTakipIU::cell(int row, int column) const
{
    return column == colFuarNumuneID ? tvKumas->key(row) : tvKumas->value(row, column - 1);
}

void TfrmFuarTakipIU::setCell(int row, int column, const QVariant& value) { tvKumas->setValue(row, column - 1, value); }

void TfrmFuarTakipIU::updateCount()
{
    const orv::ui::GridSummary count{QStringLiteral("KaliteKodu"), orv::ui::SummaryKind::Count,
                                     QStringLiteral("#,##0")};
    ftKumas->setText(colKaliteKodu, orv::ui::summaryText(count, tvKumas->rowCount(), {}), Qt::AlignLeft);
}

// The swatch columns of a line, into `line` (one value per grid column).
bool TfrmFuarTakipIU::readSwatch(QVariantList& line, const QString& code, const QVariant& qualityOfSample)
{
    orv::db::Query q(DataModul->cnn,
                     QStringLiteral("select * from \"kartela\" where \"KaliteKodu\" = ? or \"KaliteKodu\" = ?"));
    q.setParams({code, qualityOfSample});
    q.execute();
    if (q.isEmpty())
        return false;
    line[colWidth - 1] = q.value(u"Width");
    line[colWeight - 1] = q.value(u"Weight");
    line[colKumasTanimi - 1] = q.value(u"KumasTanimi");
    line[colKumasCinsi - 1] = q.value(u"KumasCinsi");
    line[colPusFein - 1] = pusFein(q.value(u"Pus"), q.value(u"Fein"));
    line[colIplikNo - 1] = q.value(u"IplikNo");
    line[colKarisim - 1] = q.value(u"Karisim");
    return true;
}

void TfrmFuarTakipIU::fillSwatch(int row, const QString& code, const QVariant& qualityOfSample)
{
    QVariantList line(columnCount - 1);
    if (!readSwatch(line, code, qualityOfSample))
        return;
    for (int column : {colWidth, colWeight, colKumasTanimi, colKumasCinsi, colPusFein, colIplikNo, colKarisim})
        setCell(row, column, line[column - 1]);
}

// The sample's price at the active place, into `line`.
void TfrmFuarTakipIU::readPrice(QVariantList& line, int sampleId)
{
    orv::db::Query q(DataModul->cnn,
                     QStringLiteral("select SATIS_BIRIM_ID, BIRIM_FIYAT, FIYAT_BIRIM_ID from URUN_FIYAT "
                                    "where NUMUNE_ID = ? and FUAR_ID = ?"));
    q.setParams({sampleId, ActiveFuarID});
    q.execute();
    if (q.isEmpty())
        return;
    line[colMiktarBr - 1] = asInt(q.value(0));
    line[colFiyat - 1] = q.value(1);
    line[colFiyatBr - 1] = asInt(q.value(2));
}

void TfrmFuarTakipIU::capture()
{
    const QString text = EKaliteKodu->text().trimmed();
    if (text.isEmpty())
        return;
    const auto backToBox = qScopeGuard([this] { returnToCaptureBox(EKaliteKodu); });
    guarded([&] {
        // A box cut to the column's width would turn a longer scan into
        // another, shorter code; such a scan is no sample and cannot be
        // stored, so it is refused like a misread.
        if (text.size() > codeLength()) {
            EKaliteKodu->clear();
            orv::ui::beep();
            return;
        }
        // A sample ID is looked up by the key itself (indexed); only the text
        // that spells the number exactly is an ID, as the text comparison of
        // the cast would have it.
        bool isNumber = false;
        const int asId = text.toInt(&isNumber);
        QVariant quality;
        int sample = 0;
        if (isNumber && QString::number(asId) == text) {
            orv::db::Query byId(
                DataModul->cnn,
                QStringLiteral("select \"NunumeID\", \"KaliteKodu\" from \"numune\" where \"NunumeID\" = ?"));
            byId.setParams({asId});
            byId.execute();
            if (!byId.isEmpty()) {
                sample = byId.value(0).toInt();
                quality = byId.value(1);
            }
        }
        // The price belongs to the sample the ID named; only a text that is
        // no sample ID finds its sample by quality code. Ordered by the ID as
        // such, the engine walks the key's index in order and tests every
        // sample against the code (milliseconds at 100,000 samples, the
        // whole index for a code that is none); ordered by an expression of
        // it, it reads the code's few samples through the code's index and
        // sorts them.
        if (sample == 0)
            sample = SelectValue(QStringLiteral("select first 1 \"NunumeID\" from \"numune\" where \"KaliteKodu\" = ? "
                                                "order by \"NunumeID\" + 0"),
                                 {text})
                         .toInt();
        const QString barcode = quality.isNull() ? text : quality.toString();
        // The line goes into the grid whole: set cell by cell, every value
        // would count as an edit of the line and update the grid once more.
        QVariantList line(columnCount - 1);
        line[colKaliteKodu - 1] = barcode;
        readSwatch(line, barcode, quality.isNull() ? QVariant(barcode) : quality);
        if (sample != 0)
            readPrice(line, sample);
        const int row = tvKumas->appendRow(line);
        EKaliteKodu->clear();
        tvKumas->table()->scrollToItem(tvKumas->table()->item(tvKumas->lineOf(row), colKaliteKodu));
    });
}

int TfrmFuarTakipIU::codeLength()
{
    if (m_codeLength > 0)
        return m_codeLength;
    // The shorter of the two columns the scanned code is looked up in and stored into.
    for (const QString& table : {QStringLiteral("numune"), QStringLiteral("fuar_numune")}) {
        const int length = ::columnLength(table, u"KaliteKodu");
        if (length > 0)
            m_codeLength = m_codeLength > 0 ? std::min(m_codeLength, length) : length;
    }
    return m_codeLength;
}

// The stored lines show their swatches.
void TfrmFuarTakipIU::fillSwatches()
{
    for (int row = 0; row < tvKumas->rowCount(); ++row)
        fillSwatch(row, cell(row, colKaliteKodu).toString(), cell(row, colKaliteKodu));
}

void TfrmFuarTakipIU::showEvent(QShowEvent* event)
{
    const bool first = !m_shown;
    m_shown = true;
    TInsertEditForm::showEvent(event);
    if (!first)
        return;
    // Installed after the grid's own Enter handling, so it is asked first.
    tvKumas->table()->installEventFilter(this);
    if (RecordMode == u'i') {
        ETarih->setValue(QDate::currentDate());
        ESaat->setTime(QTime::currentTime());
    }
    EVFirma->setFocus();
}

bool TfrmFuarTakipIU::claimsEnter() const { return !EKaliteKodu->text().trimmed().isEmpty(); }

bool TfrmFuarTakipIU::eventFilter(QObject* watched, QEvent* event)
{
    QTableWidget* table = tvKumas->table();
    watchCellEditors(this, watched, event, table);
    if (event->type() == QEvent::KeyPress && isCaptureEnter(event, EKaliteKodu)) {
        capture();
        return true;
    }
    const bool inGrid = watched == table || table->viewport()->isAncestorOf(qobject_cast<QWidget*>(watched));
    if (!inGrid)
        return TInsertEditForm::eventFilter(watched, event);
    // The grid's own keys: Enter walks its cells, Tab leaves it, Delete
    // clears a unit; Ctrl+Delete is no row delete here (the grid refuses
    // it), lines leave only through the two delete buttons.
    return false;
}

void TfrmFuarTakipIU::aktifKaydiSil()
{
    const int row = tvKumas->currentRow();
    if (row < 0 || row >= tvKumas->rowCount()
        || orv::ui::ask(kAktifSil, orv::ui::Buttons::YesNoCancel) != orv::ui::Answer::Yes)
        return;
    tvKumas->removeRow(row);
}

void TfrmFuarTakipIU::tumunuSil()
{
    if (orv::ui::ask(kTumunuSil, orv::ui::Buttons::YesNoCancel) != orv::ui::Answer::Yes)
        return;
    while (tvKumas->rowCount() > 0)
        tvKumas->removeRow(tvKumas->rowCount() - 1);
}

void TfrmFuarTakipIU::sutunlar()
{
    TfrmSutunSecici chooser(tvKumas->table()->horizontalHeader(), TfrmSutunSecici::kKartelaSutun, this);
    chooser.exec();
}

void TfrmFuarTakipIU::excelAktar()
{
    guarded([&] { ExportGridToXls(*tvKumas); });
}
