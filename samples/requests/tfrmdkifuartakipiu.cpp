/*
 * Builds and runs the entry dialog for one visitor request: the constructor binds the visitor
 * fields and product lines to their database columns, and the base form does the loading and
 * saving. Products arrive by two paths, Enter in the capture box (eventFilter, then capture) and a
 * terminal read (btnVeriAlClick). Both end in kartelaSatiriEkle, which appends a line and lets
 * fillProduct look up its details for the current price type. While m_reading is set, validate and
 * reject refuse, so a running read can be neither saved nor closed. m_readPort remembers a
 * complete read until the saved signal lets deleteTerminalFile clear the terminal. The opener must
 * set ActiveFuarID and ActiveFuarName before the first show.
 */
#include "samples/requests/tfrmdkifuartakipiu.h"

#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/data/waitcursor.h"
#include "core/kit/appexception.h"
#include "core/kit/scanburst.h"
#include "core/kit/windowentries.h"
#include "core/kit/windowservice.h"
#include "platform/db/decimal.h"
#include "platform/terminal/serialterminal.h"
#include "platform/terminal/terminalread.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/distinctcombo.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"
#include "samples/requests/scancapture.h"

using orv::terminal::ReadResult;
using orv::ui::ChildRowGrid;
using orv::ui::GridColumn;

namespace {

// The parameters are the product key and the price type from priceType(), bound in that order by
// fillProduct.
const QString kProductSql = QStringLiteral("select * from SP_DKI_GET_KARTELA(?, ?)");
// Grid columns filled from the procedure, with its field names.
const std::pair<int, const char*> kProductFields[] = {
    {TfrmDKIFuarTakipIU::colItemCode, "ITEM_CODE"},      {TfrmDKIFuarTakipIU::colDesign, "DESIGN"},
    {TfrmDKIFuarTakipIU::colComposition, "COMPOSITION"}, {TfrmDKIFuarTakipIU::colYarnCounts, "YARN_COUNTS"},
    {TfrmDKIFuarTakipIU::colGramaj, "GRAMAJ"},           {TfrmDKIFuarTakipIU::colColor, "COLOR"},
    {TfrmDKIFuarTakipIU::colOrigin, "ORIGIN"},           {TfrmDKIFuarTakipIU::colFiyat, "OFFER_PRICE"},
    {TfrmDKIFuarTakipIU::colFiyatBr, "PRICE_BIRIM"},     {TfrmDKIFuarTakipIU::colSatisBirimi, "MIKTAR_BIRIM"},
    {TfrmDKIFuarTakipIU::colOdemeSekli, "ODEME_SEKLI"},  {TfrmDKIFuarTakipIU::colIncoterm, "INCOTERM"}};

constexpr int kFieldWidth = 130;

// Takes the column by value and returns the changed copy, so a factory call can be wrapped
// directly in the column list. A column passed with visible = false still carries its value in the
// row.
GridColumn shown(GridColumn column, bool visible = true)
{
    column.readOnly = true;
    column.visible = visible;
    return column;
}

// The choices pair the stored BirimID with the displayed Birim. The query can throw, so buildGrid
// calls this inside guarded.
orv::ui::LookupChoices quantityUnits()
{
    orv::db::Query q(DataModul->cnn, QStringLiteral("select \"BirimID\", \"Birim\" from \"birim_tanimlari\""
                                                    " where \"BirimType\" = 'A' order by \"Birim\""));
    q.execute();
    orv::ui::LookupChoices choices;
    for (int r = 0; r < q.recordCount(); ++r)
        choices.append({q.value(r, 0), q.value(r, 1).toString()});
    return choices;
}

// A product key as typed or read: a whole number, nothing else.
std::optional<int> productKey(const QString& text)
{
    // toInt clears ok for empty text, for stray characters and for values beyond int: "1204" gives
    // 1204, while "12A" and "3000000000" give no key.
    bool ok = false;
    const int key = text.toInt(&ok);
    return ok ? std::optional<int>(key) : std::nullopt;
}

}  // namespace

TfrmDKIFuarTakipIU::TfrmDKIFuarTakipIU(QWidget* parent) : TInsertEditForm(parent)
{
    // The offer prices are NUMERIC values: the grid and the tests read them through the converters.
    orv::db::registerDecimalType();
    setSizeGripEnabled(true);
    resize(900, 600);
    setWindowState(windowState() | Qt::WindowMaximized);
    // Both the read and the later deletion call this, so each works on a terminal object of its
    // own.
    terminalFactory = [] { return std::make_unique<orv::terminal::SerialTerminal>(); };
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(8, 4, 8, 0);
    layout->addWidget(buildHeader());
    layout->addWidget(buildGrid(), 1);
    setTable(QStringLiteral("fuar_talep"));
    setKey(QStringLiteral("TalepID"), KeySource::NextId, 1000);
    // The lambda reads ActiveFuarID when it is called, not here, so the opener can set it after
    // construction. The default of -1 yields null instead of a fair id.
    bindValue(QStringLiteral("FuarID"), [this] { return ActiveFuarID > 0 ? QVariant(ActiveFuarID) : QVariant(); });
    bindValue(
        QStringLiteral("FIYAT_TIPI"), [this] { return QVariant(priceType()); },
        [this](const QVariant& type) {
            // Stored types count from 1 and combo positions from 0: a stored 3 selects position 2,
            // "180d". Null, or a value such as 7 that has no entry, falls back to position 0.
            const int index = type.isNull() ? 0 : type.toInt() - 1;
            ETeklifFiyati->setCurrentIndex(index >= 0 && index < ETeklifFiyati->count() ? index : 0);
        });
    // Deletion hangs on the saved signal, so a request that is cancelled or fails to save leaves
    // the records on the terminal.
    connect(this, &TInsertEditForm::saved, this, &TfrmDKIFuarTakipIU::deleteTerminalFile);
}

TfrmDKIFuarTakipIU::~TfrmDKIFuarTakipIU() = default;

QWidget* TfrmDKIFuarTakipIU::buildHeader()
{
    auto* header = new QWidget(body());
    auto* top = new QHBoxLayout(header);
    top->setContentsMargins(0, 0, 0, 0);
    auto* visitor = new QGroupBox(QStringLiteral("Ziyaretçi"), header);
    auto* vf = new QGridLayout(visitor);
    // Each entry gives the member pointer to fill, the caption and the database column. The loop
    // below creates, names, binds and places the edit from it, so a further text field needs just
    // one more entry and a free grid cell.
    const struct {
        QLineEdit** edit;
        const char* caption;
        const char* column;
    } editors[] = {{&EVAdiSoyadi, "Adı Soyadı", "VAdiSoyadi"},
                   {&EVFirma, "Firma adı", "VFirma"},
                   {&EVFaaliyetAlani, "Faaliyet alanı", "VFaaliyetAlani"},
                   {&EVAdres, "Adres", "VAdres"},
                   {&EVTelefon, "Telefon", "VTel"},
                   {&EVFaks, "Faks", "VFax"},
                   {&EVCepTelefonu, "Cep Tel.", "VGsm"},
                   {&EVFirmadakiGorevi, "Görevi", "VGorevi"},
                   {&EVURL, "Web adresi", "VURL"},
                   {&EVEMail, "E-mail", "VEMail"},
                   {&EVULKE, "Ülke", "VULKE"}};
    int i = 0;
    for (const auto& e : editors) {
        auto* edit = new QLineEdit(visitor);
        // A firm name or an address stays readable at the dialog's restored size.
        edit->setMinimumWidth(kFieldWidth);
        // The object name comes from the column, not from the member: EVTelefon is bound to VTel
        // and is therefore named "EVTel".
        edit->setObjectName(QStringLiteral("E") + QString::fromLatin1(e.column));
        // Captions hold Turkish letters and must be decoded as UTF-8; the column names are plain
        // ASCII, so Latin-1 is enough for them.
        bindColumn(QString::fromLatin1(e.column), edit, QString::fromUtf8(e.caption));
        // validate() strips the surrounding blanks from the edits in this list before the request
        // is stored.
        m_trimmed << edit;
        *e.edit = edit;
        // Six fields go below each other, then the next label and edit pair of columns starts: i =
        // 7 lands in row 1, columns 2 and 3. The eleven editors end at row 4 of the second pair,
        // which leaves row 5 there for the price type; a twelfth entry would land on the same
        // cells.
        vf->addWidget(new QLabel(QString::fromUtf8(e.caption), visitor), i % 6, (i / 6) * 2);
        vf->addWidget(edit, i % 6, (i / 6) * 2 + 1);
        ++i;
    }
    ETeklifFiyati = new QComboBox(visitor);
    // The position of an item decides the stored value: "A/S" is 1, "90d" is 2 and "180d" is 3.
    // Reordering the items would change the meaning of requests already saved.
    ETeklifFiyati->addItems({QStringLiteral("A/S"), QStringLiteral("90d"), QStringLiteral("180d")});
    // Connected after addItems on purpose: filling an empty combo moves its index from -1 to 0 and
    // emits this signal, and the slot uses tvKumas, which buildGrid has not created yet.
    connect(ETeklifFiyati, &QComboBox::currentIndexChanged, this, &TfrmDKIFuarTakipIU::fiyatTipiDegisti);
    vf->addWidget(new QLabel(QStringLiteral("Teklif Vadesi"), visitor), 5, 2);
    vf->addWidget(ETeklifFiyati, 5, 3);
    // Not a QLineEdit, so it is not in m_trimmed and validate() trims it separately. Its choices
    // depend on the fair and are filled in showEvent.
    EVFirmaYetkilisi = new orv::ui::DistinctCombo(visitor);
    EVFirmaYetkilisi->setMinimumWidth(kFieldWidth);
    bindColumn(QStringLiteral("GorusenYetkili"), EVFirmaYetkilisi, QStringLiteral("Servis veren"));
    vf->addWidget(new QLabel(QStringLiteral("Servis veren"), visitor), 6, 0);
    vf->addWidget(EVFirmaYetkilisi, 6, 1);
    top->addWidget(visitor, 1);

    auto* right = new QVBoxLayout;
    auto* fair = new QGroupBox(QStringLiteral("Fuar Bilgileri"), header);
    auto* ff = new QGridLayout(fair);
    ETarih = new orv::ui::DateEdit(fair);
    bindColumn(QStringLiteral("Tarih"), ETarih, QStringLiteral("Tarih"));
    ESaat = new QTimeEdit(fair);
    ESaat->setDisplayFormat(QStringLiteral("HH:mm"));
    bindColumn(QStringLiteral("Saat"), ESaat, QStringLiteral("Saat"));
    lblYer = new QLabel(fair);
    ff->addWidget(new QLabel(QStringLiteral("Tarih"), fair), 0, 0);
    ff->addWidget(ETarih, 0, 1);
    ff->addWidget(new QLabel(QStringLiteral("Saat"), fair), 1, 0);
    ff->addWidget(ESaat, 1, 1);
    ff->addWidget(lblYer, 2, 0, 1, 2);
    right->addWidget(fair);
    auto* wishes = new QGroupBox(QStringLiteral("Talepler"), header);
    auto* wf = new QVBoxLayout(wishes);
    // Each entry pairs the member to fill with its caption and its database column.
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> checks[] = {
        {&EVGenelBilgi, {"Firma tanıtım", "RGenelBilgi"}},
        {&EVUrunBilgisi, {"Ürün detay", "RUrunBilgisi"}},
        {&EVZiyaret, {"Ziyaret isteği", "RZiyaret"}},
        {&EVNumune, {"Numune", "RNUMUNE"}}};
    for (const auto& [box, texts] : checks) {
        *box = new QCheckBox(QString::fromUtf8(texts.first), wishes);
        bindColumn(QString::fromLatin1(texts.second), *box);
        wf->addWidget(*box);
    }
    right->addWidget(wishes);
    top->addLayout(right);

    auto* pages = new QTabWidget(header);
    EVNot = new orv::ui::MemoEdit(pages);
    bindColumn(QStringLiteral("NotTxt"), EVNot, QStringLiteral("Not"));
    EVYORUM = new orv::ui::MemoEdit(pages);
    bindColumn(QStringLiteral("YORUM"), EVYORUM, QStringLiteral("Özel Bilgi"));
    pages->addTab(EVNot, QStringLiteral("Not"));
    pages->addTab(EVYORUM, QStringLiteral("Özel Bilgi"));
    pages->setMaximumWidth(220);
    top->addWidget(pages);
    return header;
}

QWidget* TfrmDKIFuarTakipIU::buildGrid()
{
    auto* box = new QGroupBox(QStringLiteral("Kartela bilgi girişi / Barkod giriş ekranı"), body());
    auto* layout = new QVBoxLayout(box);
    auto* bar = new QHBoxLayout;
    EKaliteKodu = new QLineEdit(box);
    EKaliteKodu->setObjectName(QStringLiteral("EKaliteKodu"));
    EKaliteKodu->setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFFF80; }"));
    EKaliteKodu->installEventFilter(this);
    ScanBurstDetector::attach(this, EKaliteKodu);
    btnVeriAl = new QPushButton(QStringLiteral("Veri al"), box);
    pBar = new QProgressBar(box);
    lblAktarma = new QLabel(box);
    pBar->hide();
    lblAktarma->hide();
    btnAktifSil = new QPushButton(QStringLiteral("Aktif Kaydı Sil"), box);
    btnTumunuSil = new QPushButton(QStringLiteral("Tümünü Sil"), box);
    // Push buttons in a dialog are auto-default, so without this an Enter meant for a field could
    // press one of them.
    for (QPushButton* b : {btnVeriAl, btnAktifSil, btnTumunuSil})
        b->setAutoDefault(false);
    bar->addWidget(EKaliteKodu, 1);
    bar->addWidget(btnVeriAl);
    bar->addWidget(pBar);
    bar->addWidget(lblAktarma);
    bar->addStretch();
    bar->addWidget(btnAktifSil);
    bar->addWidget(btnTumunuSil);
    layout->addLayout(bar);
    connect(btnVeriAl, &QPushButton::clicked, this, &TfrmDKIFuarTakipIU::btnVeriAlClick);
    connect(btnAktifSil, &QPushButton::clicked, this, &TfrmDKIFuarTakipIU::aktifKaydiSil);
    connect(btnTumunuSil, &QPushButton::clicked, this, &TfrmDKIFuarTakipIU::tumunuSil);

    tvKumas = new ChildRowGrid(box);
    tvKumas->setObjectName(QStringLiteral("tvKumas"));
    const QString weight = QStringLiteral("#,##0.##");
    orv::ui::LookupChoices units;
    guarded([&] { units = quantityUnits(); });
    // The order must match enum Column, because the rest of the class addresses cells by those
    // positions. Columns not wrapped in shown() stay editable, which here are Miktar and
    // MiktarBirimID.
    tvKumas->setColumns(
        QStringLiteral("FuarNumuneID"),
        {shown(GridColumn::number(QStringLiteral("NID"), QStringLiteral("Ürün Kodu"), {}, 70).withWholeNumbers()),
         shown(GridColumn::text(QStringLiteral("KaliteKodu"), QStringLiteral("Ürün Kodu")), false),
         shown(GridColumn::text(QStringLiteral("ITEM_CODE"), QStringLiteral("Kumaş Kodu"), 110)),
         shown(GridColumn::text(QStringLiteral("DESIGN"), QStringLiteral("Desen No"))),
         shown(GridColumn::text(QStringLiteral("COMPOSITION"), QStringLiteral("Karışım"), 140)),
         shown(GridColumn::text(QStringLiteral("YARN_COUNTS"), QStringLiteral("İplik No"))),
         shown(GridColumn::number(QStringLiteral("GRAMAJ"), QStringLiteral("Gramaj"), weight)),
         shown(GridColumn::text(QStringLiteral("COLOR"), QStringLiteral("Renk"), 120)),
         shown(GridColumn::text(QStringLiteral("ORIGIN"), QStringLiteral("Menşe")), false),
         GridColumn::number(QStringLiteral("Miktar"), QStringLiteral("Miktar"), weight),
         GridColumn::lookup(QStringLiteral("MiktarBirimID"), QStringLiteral("Miktar Birim"), units),
         shown(GridColumn::number(QStringLiteral("OFFER_PRICE"), QStringLiteral("Fiyat"), QStringLiteral("#,##0.####")),
               false),
         shown(GridColumn::text(QStringLiteral("PRICE_BIRIM"), QStringLiteral("Fiyat Birim")), false),
         shown(GridColumn::text(QStringLiteral("MIKTAR_BIRIM"), QStringLiteral("Satış Birimi")), false),
         shown(GridColumn::text(QStringLiteral("ODEME_SEKLI"), QStringLiteral("Ödeme Şekli")), false),
         shown(GridColumn::text(QStringLiteral("INCOTERM"), QStringLiteral("Incoterm")), false)});
    // Column c of the list sits at table column c + 1, so colFiyat (11) is hidden as table column
    // 12. The condition names the same columns that were passed to shown() with false; keep the
    // two in step. The hidden cells are still used: openProduct reads colKaliteKodu.
    for (int c = colNID; c <= colIncoterm; ++c)
        tvKumas->table()->setColumnHidden(c + 1,
                                          c == colKaliteKodu || c == colOrigin || (c >= colFiyat && c <= colIncoterm));
    // Lines come only from the capture and the terminal, each through the
    // woven-product check, and leave only through "Aktif Kaydı Sil" and
    // "Tümünü Sil": no new-row line takes a key unchecked, and the product
    // cells are not typed; only the quantity and its unit are.
    tvKumas->setRowsFixed(true);
    tvKumas->setRemovingInGrid(false);
    // Cell editors come and go; each one passes its keys here too, ahead of
    // the grid's own Enter handling, for a capture from an open editor.
    tvKumas->table()->viewport()->installEventFilter(this);
    tvKumas->setSummaries({{QStringLiteral("NID"), orv::ui::SummaryKind::Count, QStringLiteral("#,##0")}});
    layout->addWidget(tvKumas, 1);
    // The signal reports a table line, while openProduct expects a row of the grid, hence the
    // translation.
    connect(tvKumas->table(), &QTableWidget::cellDoubleClicked, this,
            [this](int line, int) { openProduct(tvKumas->rowOfLine(line)); });
    // A stored line writes back its quantity and unit, a new one also its
    // product and the fabric code taken from it (the views join a line to its
    // product by the product's own quality code); every stored line is
    // written, as requests have always been saved.
    ChildTable lines{QStringLiteral("fuar_numune"), QStringLiteral("FuarNumuneID"), QStringLiteral("TalepID")};
    // The grid holds the key as a double (see kartelaSatiriEkle); this turns it back into an
    // integer for storing and keeps null as null.
    auto whole = [](const QVariant& v) { return v.isNull() ? QVariant() : QVariant(v.toInt()); };
    lines.stored = {{QStringLiteral("KaliteKodu"), Write::InsertOnly},
                    {QStringLiteral("Miktar")},
                    {QStringLiteral("MiktarBirimID")},
                    {QStringLiteral("DESIGN"), Write::InsertOnly, QStringLiteral("DESIGNNO")},
                    {QStringLiteral("NID"), Write::InsertOnly, {}, whole}};
    lines.wholeRows = true;
    // Composition, colour, price and the like are not among the stored columns, so loaded lines
    // are completed from the procedure.
    lines.loaded = [this] { fillProducts(); };
    bindChildGrid(tvKumas, lines);
    return box;
}

// Turns the combo position into the value that is stored and passed to the procedure: positions 0
// to 2 become 1 to 3.
int TfrmDKIFuarTakipIU::priceType() const { return ETeklifFiyati->currentIndex() + 1; }

void TfrmDKIFuarTakipIU::showEvent(QShowEvent* event)
{
    TInsertEditForm::showEvent(event);
    // A window can receive several show events. Without this check a later one would overwrite a
    // date and time the user has already changed.
    if (m_shown)
        return;
    m_shown = true;
    // Installed after the grid's own Enter handling, so it is asked first.
    tvKumas->table()->installEventFilter(this);
    lblYer->setText(ActiveFuarName);
    guarded([&] {
        orv::db::Query staff(DataModul->cnn, QStringLiteral("select distinct \"GorusenYetkili\" from \"fuar_talep\""
                                                            " where \"GorusenYetkili\" <> '' and \"FuarID\" = ?"
                                                            " order by \"GorusenYetkili\""));
        staff.setParams({ActiveFuarID});
        // The value is taken before the list is filled and put back afterwards, so an entry loaded
        // with the record does not depend on what fill leaves in the box.
        const QVariant typed = EVFirmaYetkilisi->value();
        EVFirmaYetkilisi->fill(staff);
        EVFirmaYetkilisi->setValue(typed);
    });
    // In mode 'u' the stored date and time stay; in other modes the request starts with the
    // current ones.
    if (RecordMode != u'u') {
        ETarih->setValue(QDate::currentDate());
        ESaat->setTime(QTime::currentTime());
    }
    EVFirma->setFocus();
}

// The stored lines with the product's values for the request's price type.
void TfrmDKIFuarTakipIU::fillProducts()
{
    for (int r = 0; r < tvKumas->rowCount(); ++r)
        fillProduct(r, tvKumas->value(r, colNID));
}

// Writes the product columns of one row from the procedure's first record. With no record these
// cells are set to null, so no values of an earlier price type remain. Quantity and unit are not
// in kProductFields and keep what the user entered.
void TfrmDKIFuarTakipIU::fillProduct(int row, const QVariant& productId)
{
    orv::db::Query q(DataModul->cnn, kProductSql);
    q.setParams({productId.isNull() ? QVariant() : QVariant(productId.toInt()), priceType()});
    q.execute();
    // Values are found by field name, so the order in which the procedure returns its fields does
    // not matter.
    for (const auto& [column, field] : kProductFields)
        tvKumas->setValue(row, column, q.isEmpty() ? QVariant() : q.value(0, q.fieldIndex(QString::fromLatin1(field))));
}

// Shared last step of the capture and the terminal read. The row must be appended first, because
// fillProduct writes into an existing row by its index.
void TfrmDKIFuarTakipIU::kartelaSatiriEkle(const QString& productId, const QVariant& qualityCode, const QVariant&)
{
    const std::optional<int> key = productKey(productId);
    // One slot per Column value, sixteen in all; slots not set below stay null until fillProduct
    // or the user fills them.
    QVariantList values(colIncoterm + 1);
    values[colNID] = key ? QVariant(double(*key)) : QVariant(productId);
    values[colKaliteKodu] = qualityCode;
    const int row = tvKumas->appendRow(values);
    fillProduct(row, key ? QVariant(*key) : QVariant());
}

void TfrmDKIFuarTakipIU::capture()
{
    // Runs on every way out, including the early returns and an exception, so the next code can be
    // entered at once.
    const auto backToBox = qScopeGuard([this] { returnToCaptureBox(EKaliteKodu); });
    const QString text = EKaliteKodu->text().trimmed();
    if (text.isEmpty()) {
        orv::ui::beep();
        return;
    }
    try {
        const std::optional<int> key = productKey(text);
        // A text that is no whole number names no product; it never reaches an integer comparison.
        const QVariant quality =
            key ? SelectValue(
                QStringLiteral("select \"KaliteKodu\" from \"numune\" where NTYPE = 2 and \"NunumeID\" = ?"), {*key})
                : QVariant();
        // Null covers text that is no whole number as well as a key without a matching NTYPE 2
        // record. Past this point key is known to hold a value, which the dereference below relies
        // on.
        if (quality.isNull()) {
            orv::ui::beep();
            return;
        }
        const QVariant design =
            SelectValue(QStringLiteral("select DKI_DESIGN from \"numune\" where \"NunumeID\" = ?"), {*key});
        // Cleared after both lookups, so a refused code or a failed query does not reach this
        // line. The code itself lives on in text.
        EKaliteKodu->clear();
        kartelaSatiriEkle(text, quality, design);
    } catch (const std::exception& e) {
        AppException(e);
    }
}

// The offer price and its terms depend on the price type, so each line is looked up again. With an
// empty grid there is nothing to refresh, and no query runs.
void TfrmDKIFuarTakipIU::fiyatTipiDegisti()
{
    if (tvKumas->rowCount() == 0)
        return;
    WaitCursor wait;
    // Remembered so that the user's line can be selected again after the cells have been
    // rewritten.
    const int current = tvKumas->currentRow();
    guarded([&] {
        for (int r = 0; r < tvKumas->rowCount(); ++r)
            fillProduct(r, tvKumas->value(r, colNID));
    });
    if (current >= 0)
        tvKumas->setCurrentRow(current);
}

void TfrmDKIFuarTakipIU::aktifKaydiSil()
{
    if (tvKumas->currentRow() < 0 || tvKumas->currentRow() >= tvKumas->rowCount())
        return;
    if (orv::ui::ask(kAktifSil, orv::ui::Buttons::YesNoCancel) == orv::ui::Answer::Yes)
        tvKumas->removeCurrentRow();
}

void TfrmDKIFuarTakipIU::tumunuSil()
{
    if (tvKumas->rowCount() == 0 || orv::ui::ask(kTumunuSil, orv::ui::Buttons::YesNoCancel) != orv::ui::Answer::Yes)
        return;
    // Later rows move up with each removal, so taking row 0 until none is left reaches all of
    // them; a rising index would skip every second row.
    while (tvKumas->rowCount() > 0)
        tvKumas->removeRow(0);
}

// The line's own product; by its quality code only when the key names none.
void TfrmDKIFuarTakipIU::openProduct(int row)
{
    if (row < 0 || row >= tvKumas->rowCount())
        return;
    try {
        // Text that is no whole number is looked up as -1, so the query still gets an integer and
        // the quality code below can decide.
        QVariant id =
            SelectValue(QStringLiteral("select \"NunumeID\" from \"numune\" where NTYPE = 2 and \"NunumeID\" = ?"),
                        {productKey(tvKumas->value(row, colNID).toString()).value_or(-1)});
        // Several samples can share a quality code; the ordering makes the one with the lowest
        // NunumeID win.
        if (id.isNull())
            id = SelectValue(QStringLiteral("select first 1 \"NunumeID\" from \"numune\" where \"KaliteKodu\" = ?"
                                            " order by \"NunumeID\""),
                             {tvKumas->value(row, colKaliteKodu)});
        if (id.isNull()) {
            orv::ui::showInformation(kNoSample);
            return;
        }
        WindowService::open<ShowWovenProduct>(this, id.toInt());
    } catch (const std::exception& e) {
        AppException(e);
    }
}

void TfrmDKIFuarTakipIU::btnVeriAlClick()
{
    // The read calls processEvents, so a click can arrive while this method is still running. The
    // flag stops a second read from starting inside the first.
    if (m_reading)
        return;
    m_reading = true;
    btnVeriAl->setEnabled(false);
    btnKaydet->setEnabled(false);
    // A terminal that is off or unplugged keeps the read waiting for its
    // whole time-out: the clerk sees from the first moment that it runs.
    lblAktarma->setText(kConnecting);
    lblAktarma->show();
    // Paints the label and the disabled buttons now, because the read that follows blocks the
    // event loop.
    QApplication::processEvents();
    QString port = GetSetting(QStringLiteral("TerminalPort"));
    if (port.trimmed().isEmpty())
        port = QStringLiteral("COM1");
    // Both live outside the guarded block so they can be reported after it. If the read throws,
    // result stays empty and no status message is shown.
    QStringList notKeys;
    std::optional<ReadResult> result;
    guarded([&] {
        // Ends before any message, which the user answers with the normal cursor.
        WaitCursor wait;
        const std::unique_ptr<orv::terminal::Terminal> terminal = terminalFactory();
        // The first callback gets the record count and prepares the progress bar; the second runs
        // for each record, adding a line or collecting text that is no key. Such text does not
        // stop the read and is listed in one warning at the end.
        result = orv::terminal::readFirstFile(
            *terminal, port,
            [this](int n) {
                pBar->setRange(0, n);
                pBar->setValue(0);
                pBar->show();
                lblAktarma->setText(kConnecting);
                lblAktarma->show();
            },
            [this, &notKeys](const QString& text, int i, int n) {
                const std::optional<int> key = productKey(text);
                if (key) {
                    const QVariant quality = SelectValue(
                        QStringLiteral("select \"KaliteKodu\" from \"numune\" where NTYPE = 2 and \"NunumeID\" = ?"),
                        {*key});
                    const QVariant design =
                        SelectValue(QStringLiteral("select DKI_DESIGN from \"numune\" where \"NunumeID\" = ?"), {*key});
                    kartelaSatiriEkle(text, quality, design);
                } else {
                    notKeys << text;
                }
                pBar->setValue(i);
                lblAktarma->setText(kReading.arg(i).arg(n));
                emit recordRead(i, n);
                // Lets the progress show between records. User input is handled here too, which is
                // why m_reading also guards validate and reject.
                QApplication::processEvents();
            });
    });
    if (result) {
        switch (result->status) {
            case ReadResult::PortError:
                orv::ui::showError(kPortError.arg(port));
                break;
            case ReadResult::NoAnswer:
                orv::ui::showError(kNoAnswer.arg(port));
                break;
            case ReadResult::NoRecords:
                orv::ui::showInformation(kNoRecords);
                break;
            case ReadResult::BadCount:
                orv::ui::showError(kBadCount.arg(result->countText.trimmed()));
                break;
            // Only a complete read marks the terminal's file for deletion. After a partial one the
            // port is not recorded here, so that read does not cause records to be removed.
            case ReadResult::Complete:
                m_readPort = port;
                break;
            case ReadResult::Partial:
                break;
        }
    }
    if (!notKeys.isEmpty())
        orv::ui::showWarning(kNotKeys.arg(notKeys.join(QStringLiteral(", "))));
    // The controls are released after the messages are closed: message boxes run their own event
    // loop, and m_reading must still hold during it.
    pBar->hide();
    lblAktarma->hide();
    btnVeriAl->setEnabled(true);
    btnKaydet->setEnabled(true);
    m_reading = false;
}

// Only now that the request holds the read keys may they leave the terminal.
void TfrmDKIFuarTakipIU::deleteTerminalFile()
{
    if (m_readPort.isEmpty())
        return;
    // The port is copied for the call and the warning, then cleared before the attempt. A failed
    // deletion is therefore reported once and not repeated at the next save.
    const QString port = m_readPort;
    m_readPort.clear();
    guarded([&] {
        const std::unique_ptr<orv::terminal::Terminal> terminal = terminalFactory();
        if (!orv::terminal::deleteFirstFile(*terminal, port))
            orv::ui::showWarning(kNotDeleted.arg(port));
    });
}

bool TfrmDKIFuarTakipIU::validate()
{
    // A save in the middle of a terminal read would store just the lines received so far.
    if (m_reading)
        return false;
    for (QLineEdit* edit : std::as_const(m_trimmed))
        if (edit->text() != edit->text().trimmed())
            edit->setText(edit->text().trimmed());
    if (EVFirmaYetkilisi->currentText() != EVFirmaYetkilisi->currentText().trimmed())
        EVFirmaYetkilisi->setEditText(EVFirmaYetkilisi->currentText().trimmed());
    // The open cell editor is posted first so that its value counts in the checks and the save. If
    // posting fails, the base validation is not run.
    return tvKumas->postEdit() && TInsertEditForm::validate();
}

bool TfrmDKIFuarTakipIU::claimsEnter() const { return !EKaliteKodu->text().trimmed().isEmpty(); }

// The dialog sees the keys of all its fields (and of the product grid)
// first: Enter while the capture box holds a code captures it wherever the
// focus is. In the box itself a blank text is a refused capture too.
bool TfrmDKIFuarTakipIU::eventFilter(QObject* watched, QEvent* event)
{
    // Called on each event before any return below, so cell editors created in the meantime are
    // picked up as well.
    watchCellEditors(this, watched, event, tvKumas->table());
    // Tests the untrimmed text: two blanks in the box go to capture(), which beeps, while Enter in
    // an empty box is passed on. The event type is checked before the cast, which is valid for key
    // events only.
    const bool inBox = watched == EKaliteKodu && event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)
                       && !EKaliteKodu->text().isEmpty();
    if (inBox || isCaptureEnter(event, EKaliteKodu)) {
        // Returning true consumes the key, so the Enter that captured a code does not also move
        // the focus or trigger a button.
        capture();
        return true;
    }
    // The grid and its cell editors keep their own Enter handling for moving
    // between cells.
    QTableWidget* table = tvKumas->table();
    // Returning false hands the event to the grid without passing through the base form's filter,
    // whose Enter handling is meant for the ordinary fields.
    if (watched == table || watched == table->viewport()
        || table->viewport()->isAncestorOf(qobject_cast<QWidget*>(watched)))
        return false;
    return TInsertEditForm::eventFilter(watched, event);
}

void TfrmDKIFuarTakipIU::keyPressEvent(QKeyEvent* event)
{
    // QDialog turns Escape into reject(). Accepting the key here keeps it from getting that far,
    // so a stray Escape does not even raise the question.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    TInsertEditForm::keyPressEvent(event);
}

// Esc does not cancel; "Vazgeç" and the close box ask first.
void TfrmDKIFuarTakipIU::reject()
{
    // The read's callbacks write to the widgets of this dialog, so it must stay open until the
    // read has ended.
    if (m_reading)
        return;
    if (orv::ui::ask(kCloseQuestion, orv::ui::Buttons::YesNoCancel) != orv::ui::Answer::Yes)
        return;
    TInsertEditForm::reject();
}
