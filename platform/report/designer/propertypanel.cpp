/*
 * Builds a form of editors for whatever is selected and writes finished edits back into the design
 * document. showSelection stores the page and the selection, throws the old form away and fills a
 * new one from the first selected ref: object, band or, with nothing selected, the page. The build
 * functions pair a shown value with a small setter; the add functions create the widget and
 * connect its signal to that setter. A finished edit then runs through setObjects, setBand or
 * setPage, which hand it to the document. The form is a snapshot, so changed values show up only
 * when showSelection runs again.
 */
#include "platform/report/designer/propertypanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/report/designer/banditem.h"
#include "platform/report/designer/designdocument.h"
#include "platform/report/model/itemregistry.h"

namespace orv::report {

namespace {

// Passed with object and band edits; page edits carry their own text.
const QString kEditText = QStringLiteral("Özellik Değiştir");

// Colours are edited as #rrggbb (or #aarrggbb); empty = none.
QString colourText(const QColor& colour)
{
    // An invalid colour stands for "none" and becomes empty text, which fillFrom turns back into
    // an invalid colour, so a fill of none survives the round trip.
    if (!colour.isValid())
        return {};
    // The alpha digits are written only when they matter: opaque red gives "#ff0000", the same red
    // with alpha 128 gives "#80ff0000". Dropping the second form would make a translucent colour
    // opaque on the next edit.
    return colour.name(colour.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// A fill may be none; text and lines always have a colour. Unreadable text
// keeps the colour there was.
QColor fillFrom(const QString& text, const QColor& fallback)
{
    // Blank text is tested before parsing because it is a deliberate "none" here. Without this
    // test it would parse as invalid and bring the fallback back, so a fill could not be removed.
    if (text.trimmed().isEmpty())
        return QColor();
    const QColor colour = QColor::fromString(text.trimmed());
    return colour.isValid() ? colour : fallback;
}

// Differs from fillFrom in one case: empty text is just another unreadable colour and yields the
// fallback, so clearing the box leaves the ink as it was.
QColor inkFrom(const QString& text, const QColor& fallback)
{
    const QColor colour = QColor::fromString(text.trimmed());
    return colour.isValid() ? colour : fallback;
}

// The caption comes from the item registry by kind, and is empty for a kind that has no entry
// there.
QString objectCaption(const ReportObject& object)
{
    // A QR code shares the Barcode kind with the linear codes and differs only in its symbology,
    // so a lookup by kind could not tell them apart. The tag used here must stay in the built-in
    // registry, as its entry is used directly.
    if (object.kind == ReportObject::Kind::Barcode && object.symbology == Symbology::QrCode)
        return builtinItems().byTag(u"qrcode")->caption;
    const ItemType* type = builtinItems().byKind(object.kind);
    return type ? type->caption : QString();
}

}  // namespace

// The scroll area is the one lasting child; the form inside it is replaced at each selection. The
// first showSelection comes last because it needs m_scroll in place, and it leaves m_content and
// m_form set from then on.
PropertyPanel::PropertyPanel(DesignDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_scroll(new QScrollArea(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    m_scroll->setWidgetResizable(true);
    showSelection(0, {});
}

// Finds an editor by the object name that the add functions gave it. Keys such as "name" or
// "height" are used by both objects and bands, which works because one form exists at a time. The
// pointer is good until the next showSelection, and null is returned for a property that the
// current form does not offer.
QWidget* PropertyPanel::editor(const QString& property) const
{
    return m_content ? m_content->findChild<QWidget*>(property) : nullptr;
}

// The page and selection are stored before anything is built, as the setters read them when an
// editor later fires. The first ref alone decides which form appears, so a selection that starts
// with an object gets the object form even if a band follows. A page index out of range, or a ref
// the document cannot resolve, leaves an empty form.
void PropertyPanel::showSelection(int page, const DesignRefs& selection)
{
    m_page = page;
    m_selection = selection;
    // The editor whose signal led here may still be on the stack; the old
    // editors must not apply a focus-out to the new selection either.
    if (m_content) {
        for (QWidget* child : m_content->findChildren<QWidget*>())
            child->blockSignals(true);
        // Deletion waits for the event loop, since the call may come from inside a signal of one
        // of these very widgets.
        m_content->deleteLater();
    }
    m_content = new QWidget;
    m_form = new QFormLayout(m_content);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    // The rows are made before the content goes into the shown panel: rows
    // added to a visible widget are shown only later, and until then the
    // layout leaves them out of its size, which squeezed every row.
    const ReportDesign& design = m_document.design();
    if (page >= 0 && page < design.pages.size()) {
        if (!selection.isEmpty() && selection.first().isObject()) {
            if (const ReportObject* object = m_document.object(selection.first()))
                buildObject(*object);
        } else if (!selection.isEmpty() && selection.first().isBand()) {
            if (const Band* band = m_document.band(selection.first()))
                buildBand(*band);
        } else {
            buildPage(design.pages[page]);
        }
    }
    // setWidget deletes the widget it replaces at once, which would defeat the deferred deletion
    // above. Taking the old content out first prevents that; it then has no parent, and the
    // pending deleteLater is what frees it.
    m_scroll->takeWidget();
    m_scroll->setWidget(m_content);
    // Scroll rather than squeeze the editors when the panel is short.
    m_content->setMinimumHeight(m_content->sizeHint().height());
}

// Applies one setter to the selected objects inside a single edit, so ten selected objects still
// make one undo step. Bands in the selection are skipped. The closure captures locals by reference
// and is meant to run before edit returns.
void PropertyPanel::setObjects(const QString& text, const ObjectSetter& set)
{
    // A copy, because the edit may lead back to showSelection, which overwrites m_selection while
    // the loop still needs the old refs.
    const DesignRefs selection = m_selection;
    m_document.edit(
        text,
        [&](ReportDesign& d) {
            for (const DesignRef& ref : selection) {
                if (ref.isObject())
                    set(d.pages[ref.page].bands[ref.band].objects[ref.object]);
            }
        },
        selection);
}

// Changes the first selected band only, unlike setObjects. The selection must not be empty, which
// holds because the band form is built only when the first ref is a band.
void PropertyPanel::setBand(const QString& text, const BandSetter& set)
{
    const DesignRef ref = m_selection.first();
    m_document.edit(
        text, [&](ReportDesign& d) { set(d.pages[ref.page].bands[ref.band]); }, m_selection);
}

// Works on the page remembered by showSelection and passes no refs, as the page form belongs to an
// empty selection.
void PropertyPanel::setPage(const QString& text, const PageSetter& set)
{
    const int page = m_page;
    m_document.edit(text, [&](ReportDesign& d) { set(d.pages[page]); }, {});
}

// Values shown are those of the first selected object, while a setter reaches the other selected
// objects too and changes just the one property that was edited. The object is read during the
// build and not captured by the setters, so the reference need not outlive this call.
void PropertyPanel::buildObject(const ReportObject& o)
{
    using Kind = ReportObject::Kind;
    // Captured by value in the editors' callbacks below: a value goes from the widget into the
    // outer lambda, is bound into an ObjectSetter there, and setObjects runs that on the design.
    auto obj = [this](ObjectSetter set) { setObjects(kEditText, set); };
    m_form->addRow(QStringLiteral("Tür"), new QLabel(objectCaption(o)));
    addText("name", QStringLiteral("Ad"), o.name, [=](const QString& v) { obj([=](ReportObject& r) { r.name = v; }); });
    // moveLeft shifts the rectangle and keeps its width, where setLeft would resize it: with x 10
    // and width 20, entering 15 gives a right edge of 35. The width and height editors do the
    // opposite and keep the top-left corner.
    addNumber("x", QStringLiteral("X (mm)"), o.rect.x(), -1000, 1000,
              [=](double v) { obj([=](ReportObject& r) { r.rect.moveLeft(v); }); });
    addNumber("y", QStringLiteral("Y (mm)"), o.rect.y(), -1000, 1000,
              [=](double v) { obj([=](ReportObject& r) { r.rect.moveTop(v); }); });
    addNumber("width", QStringLiteral("Genişlik (mm)"), o.rect.width(), 0, 2000,
              [=](double v) { obj([=](ReportObject& r) { r.rect.setWidth(v); }); });
    addNumber("height", QStringLiteral("Yükseklik (mm)"), o.rect.height(), 0, 2000,
              [=](double v) { obj([=](ReportObject& r) { r.rect.setHeight(v); }); });
    if (o.kind == Kind::Text || o.kind == Kind::Barcode)
        addText("text", o.kind == Kind::Text ? QStringLiteral("Metin") : QStringLiteral("Veri"), o.text,
                [=](const QString& v) { obj([=](ReportObject& r) { r.text = v; }); });
    if (o.kind == Kind::Barcode) {
        // The list position is cast straight to Symbology and back, so these captions must stay in
        // the order of the enum's values. The same holds for hAlign and vAlign below.
        addChoice("symbology", QStringLiteral("Sembol"),
                  {QStringLiteral("Code 128"), QStringLiteral("Code 128C"), QStringLiteral("Code 39"),
                   QStringLiteral("QR Kod")},
                  int(o.symbology), [=](int v) { obj([=](ReportObject& r) { r.symbology = Symbology(v); }); });
        addFlag("showText", QStringLiteral("Metni Göster"), o.showText,
                [=](bool v) { obj([=](ReportObject& r) { r.showText = v; }); });
    }
    if (o.kind == Kind::Text || o.kind == Kind::Barcode) {
        addText("fontFamily", QStringLiteral("Yazı Tipi"), o.font.family,
                [=](const QString& v) { obj([=](ReportObject& r) { r.font.family = v; }); });
        addNumber("fontSize", QStringLiteral("Punto"), o.font.pointSize, 1, 200,
                  [=](double v) { obj([=](ReportObject& r) { r.font.pointSize = v; }); });
        addFlag("bold", QStringLiteral("Kalın"), o.font.bold,
                [=](bool v) { obj([=](ReportObject& r) { r.font.bold = v; }); });
        addFlag("italic", QStringLiteral("İtalik"), o.font.italic,
                [=](bool v) { obj([=](ReportObject& r) { r.font.italic = v; }); });
        addFlag("underline", QStringLiteral("Altı Çizili"), o.font.underline,
                [=](bool v) { obj([=](ReportObject& r) { r.font.underline = v; }); });
        // The fallback is the colour of the object being changed, not that of the object shown.
        // Unreadable text on a multiple selection therefore leaves each object with its own
        // colour.
        addText("fontColor", QStringLiteral("Yazı Rengi"), colourText(o.font.color),
                [=](const QString& v) { obj([=](ReportObject& r) { r.font.color = inkFrom(v, r.font.color); }); });
    }
    if (o.kind == Kind::Text) {
        addChoice("hAlign", QStringLiteral("Yatay Hizalama"),
                  {QStringLiteral("Sol"), QStringLiteral("Orta"), QStringLiteral("Sağ"), QStringLiteral("İki Yana")},
                  int(o.hAlign), [=](int v) { obj([=](ReportObject& r) { r.hAlign = HAlign(v); }); });
        addChoice("vAlign", QStringLiteral("Dikey Hizalama"),
                  {QStringLiteral("Üst"), QStringLiteral("Orta"), QStringLiteral("Alt")}, int(o.vAlign),
                  [=](int v) { obj([=](ReportObject& r) { r.vAlign = VAlign(v); }); });
        addFlag("wordWrap", QStringLiteral("Sözcük Kaydır"), o.wordWrap,
                [=](bool v) { obj([=](ReportObject& r) { r.wordWrap = v; }); });
        addFlag("stretch", QStringLiteral("Uzayabilir"), o.stretch,
                [=](bool v) { obj([=](ReportObject& r) { r.stretch = v; }); });
        addText("displayFormat", QStringLiteral("Görüntü Biçimi"), o.displayFormat,
                [=](const QString& v) { obj([=](ReportObject& r) { r.displayFormat = v; }); });
    }
    if (o.kind == Kind::Text || o.kind == Kind::Picture) {
        // One box stands for four sides. It starts from frame.any() and writes the same value to
        // all four, so toggling it replaces a partial frame by a full one or by none.
        addFlag("frame", QStringLiteral("Çerçeve"), o.frame.any(), [=](bool v) {
            obj([=](ReportObject& r) { r.frame.left = r.frame.top = r.frame.right = r.frame.bottom = v; });
        });
        addNumber("frameWidth", QStringLiteral("Çerçeve Kalınlığı"), o.frame.width, 0, 10,
                  [=](double v) { obj([=](ReportObject& r) { r.frame.width = v; }); });
    }
    if (o.kind == Kind::Text || o.kind == Kind::Rectangle)
        addText("fill", QStringLiteral("Dolgu Rengi"), colourText(o.fill),
                [=](const QString& v) { obj([=](ReportObject& r) { r.fill = fillFrom(v, r.fill); }); });
    if (o.kind == Kind::Picture || o.kind == Kind::CheckBox)
        addText("dataField", QStringLiteral("Veri Alanı"), o.dataField,
                [=](const QString& v) { obj([=](ReportObject& r) { r.dataField = v; }); });
    if (o.kind == Kind::Picture)
        addFlag("keepAspect", QStringLiteral("Oranı Koru"), o.keepAspect,
                [=](bool v) { obj([=](ReportObject& r) { r.keepAspect = v; }); });
    if (o.kind == Kind::Line || o.kind == Kind::Rectangle)
        addNumber("lineWidth", QStringLiteral("Çizgi Kalınlığı"), o.lineWidth, 0, 10,
                  [=](double v) { obj([=](ReportObject& r) { r.lineWidth = v; }); });
    if (o.kind == Kind::Line || o.kind == Kind::Rectangle)
        addText("lineColor", QStringLiteral("Çizgi Rengi"), colourText(o.lineColor),
                [=](const QString& v) { obj([=](ReportObject& r) { r.lineColor = inkFrom(v, r.lineColor); }); });
    addText("visibleExpr", QStringLiteral("Görünürlük"), o.visibleExpr,
            [=](const QString& v) { obj([=](ReportObject& r) { r.visibleExpr = v; }); });
}

// The kind of the band decides which rows appear, so fields that have no row here keep their
// values untouched. As with objects, the callbacks hold no reference to the band itself.
void PropertyPanel::buildBand(const Band& b)
{
    auto band = [this](BandSetter set) { setBand(kEditText, set); };
    m_form->addRow(QStringLiteral("Tür"), new QLabel(bandKindCaption(b.kind)));
    addText("name", QStringLiteral("Ad"), b.name, [=](const QString& v) { band([=](Band& r) { r.name = v; }); });
    addNumber("height", QStringLiteral("Yükseklik (mm)"), b.height, 0, 2000,
              [=](double v) { band([=](Band& r) { r.height = v; }); });
    addFlag("stretch", QStringLiteral("Uzayabilir"), b.stretch, [=](bool v) { band([=](Band& r) { r.stretch = v; }); });
    if (b.isData()) {
        // With data set names known this is an editable combo box; with none it falls back to a
        // plain line edit. The names are read while the form is built, so a changed list needs a
        // new showSelection.
        addText(
            "dataSet", QStringLiteral("Veri Kümesi"), b.dataSet,
            [=](const QString& v) { band([=](Band& r) { r.dataSet = v; }); }, m_dataSetNames);
        addFlag("printIfEmpty", QStringLiteral("Boşsa Yazdır"), b.printIfEmpty,
                [=](bool v) { band([=](Band& r) { r.printIfEmpty = v; }); });
        // The band's column keys carry a "band" prefix, which keeps them apart from the page's
        // "columns", "columnWidth" and "columnGap".
        addInteger("bandColumns", QStringLiteral("Sütun Sayısı"), b.columns.count, 1, 20,
                   [=](int v) { band([=](Band& r) { r.columns.count = v; }); });
        addNumber("bandColumnWidth", QStringLiteral("Sütun Genişliği"), b.columns.width, 0, 2000,
                  [=](double v) { band([=](Band& r) { r.columns.width = v; }); });
        addNumber("bandColumnGap", QStringLiteral("Sütun Aralığı"), b.columns.gap, 0, 500,
                  [=](double v) { band([=](Band& r) { r.columns.gap = v; }); });
    }
    if (b.kind == BandKind::DetailData)
        addText("master", QStringLiteral("Ana Bant"), b.master,
                [=](const QString& v) { band([=](Band& r) { r.master = v; }); });
    if (b.kind == BandKind::GroupHeader)
        addText("condition", QStringLiteral("Koşul"), b.condition,
                [=](const QString& v) { band([=](Band& r) { r.condition = v; }); });
    if (b.kind == BandKind::GroupFooter)
        addText("groupHeader", QStringLiteral("Grup Başlığı"), b.groupHeader,
                [=](const QString& v) { band([=](Band& r) { r.groupHeader = v; }); });
    if (b.kind == BandKind::MasterData || b.kind == BandKind::GroupHeader)
        addFlag("startNewPage", QStringLiteral("Yeni Sayfa"), b.startNewPage,
                [=](bool v) { band([=](Band& r) { r.startNewPage = v; }); });
    if (b.kind == BandKind::MasterData)
        addFlag("hideIfDetailEmpty", QStringLiteral("Detay Boşsa Gizle"), b.hideIfDetailEmpty,
                [=](bool v) { band([=](Band& r) { r.hideIfDetailEmpty = v; }); });
    addText("visibleExpr", QStringLiteral("Görünürlük"), b.visibleExpr,
            [=](const QString& v) { band([=](Band& r) { r.visibleExpr = v; }); });
}

// The rows write into the page's setup, in the same fields that the designer's page setup dialog
// replaces as a whole.
void PropertyPanel::buildPage(const DesignPage& p)
{
    auto page = [this](PageSetter set) { setPage(QStringLiteral("Sayfa Yapısı"), set); };
    const PageSetup& s = p.setup;
    addNumber("paperWidth", QStringLiteral("Kağıt Genişliği"), s.paperSize.width(), 10, 2000,
              [=](double v) { page([=](DesignPage& r) { r.setup.paperSize.setWidth(v); }); });
    addNumber("paperHeight", QStringLiteral("Kağıt Yüksekliği"), s.paperSize.height(), 10, 2000,
              [=](double v) { page([=](DesignPage& r) { r.setup.paperSize.setHeight(v); }); });
    addFlag("landscape", QStringLiteral("Yatay"), s.landscape,
            [=](bool v) { page([=](DesignPage& r) { r.setup.landscape = v; }); });
    addNumber("marginLeft", QStringLiteral("Sol Kenar"), s.margins.left(), 0, 500,
              [=](double v) { page([=](DesignPage& r) { r.setup.margins.setLeft(v); }); });
    addNumber("marginTop", QStringLiteral("Üst Kenar"), s.margins.top(), 0, 500,
              [=](double v) { page([=](DesignPage& r) { r.setup.margins.setTop(v); }); });
    addNumber("marginRight", QStringLiteral("Sağ Kenar"), s.margins.right(), 0, 500,
              [=](double v) { page([=](DesignPage& r) { r.setup.margins.setRight(v); }); });
    addNumber("marginBottom", QStringLiteral("Alt Kenar"), s.margins.bottom(), 0, 500,
              [=](double v) { page([=](DesignPage& r) { r.setup.margins.setBottom(v); }); });
    addInteger("columns", QStringLiteral("Sütun Sayısı"), s.columns.count, 1, 20,
               [=](int v) { page([=](DesignPage& r) { r.setup.columns.count = v; }); });
    addNumber("columnWidth", QStringLiteral("Sütun Genişliği"), s.columns.width, 0, 2000,
              [=](double v) { page([=](DesignPage& r) { r.setup.columns.width = v; }); });
    addNumber("columnGap", QStringLiteral("Sütun Aralığı"), s.columns.gap, 0, 500,
              [=](double v) { page([=](DesignPage& r) { r.setup.columns.gap = v; }); });
}

void PropertyPanel::addNumber(const QString& key, const QString& label, double value, double min, double max,
                              const std::function<void(double)>& apply)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(key);
    // The range must be set before the value: a new QDoubleSpinBox stops at 99.99 and would cut a
    // paper width of 210 down to that.
    spin->setRange(min, max);
    spin->setDecimals(2);
    spin->setValue(value);
    // editingFinished comes on Enter or when focus leaves, so typing "125" makes one edit instead
    // of three. The callback is copied into the lambda because the caller's std::function is gone
    // by the time it fires.
    connect(spin, &QDoubleSpinBox::editingFinished, this, [spin, apply] { apply(spin->value()); });
    m_form->addRow(label, spin);
}

void PropertyPanel::addInteger(const QString& key, const QString& label, int value, int min, int max,
                               const std::function<void(int)>& apply)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(key);
    // Range before value here as well, since a new QSpinBox covers just 0 to 99.
    spin->setRange(min, max);
    spin->setValue(value);
    connect(spin, &QSpinBox::editingFinished, this, [spin, apply] { apply(spin->value()); });
    m_form->addRow(label, spin);
}

void PropertyPanel::addText(const QString& key, const QString& label, const QString& value,
                            const std::function<void(const QString&)>& apply, const QStringList& choices)
{
    if (choices.isEmpty()) {
        auto* edit = new QLineEdit(value);
        edit->setObjectName(key);
        connect(edit, &QLineEdit::editingFinished, this, [edit, apply] { apply(edit->text()); });
        m_form->addRow(label, edit);
        return;
    }
    auto* combo = new QComboBox;
    combo->setObjectName(key);
    combo->setEditable(true);
    combo->addItems(choices);
    // An editable combo box accepts text that is not in its list, so a data set name that is
    // currently unknown is still shown rather than replaced by the first entry.
    combo->setCurrentText(value);
    connect(combo, &QComboBox::textActivated, this, [apply](const QString& text) { apply(text); });
    m_form->addRow(label, combo);
}

void PropertyPanel::addFlag(const QString& key, const QString& label, bool value,
                            const std::function<void(bool)>& apply)
{
    auto* box = new QCheckBox;
    box->setObjectName(key);
    // Set before the connection below, because toggled is also emitted for changes made in code.
    // The other way round, building the form for a ticked property would itself record an edit.
    box->setChecked(value);
    connect(box, &QCheckBox::toggled, this, [apply](bool on) { apply(on); });
    m_form->addRow(label, box);
}

void PropertyPanel::addChoice(const QString& key, const QString& label, const QStringList& items, int current,
                              const std::function<void(int)>& apply)
{
    auto* combo = new QComboBox;
    combo->setObjectName(key);
    combo->addItems(items);
    combo->setCurrentIndex(current);
    // activated reports choices made by the user and not setCurrentIndex, so filling the box
    // causes no edit. It also fires when the current entry is picked again.
    connect(combo, &QComboBox::activated, this, [apply](int index) { apply(index); });
    m_form->addRow(label, combo);
}

}  // namespace orv::report
