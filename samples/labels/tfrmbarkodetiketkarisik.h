#pragma once

#include "samples/labels/mixedlabeldialog.h"

// Labels of several knitted samples: a list of quality codes with a number
// of labels each, typed, picked, scanned with a barcode reader or taken from
// a visitor request.
class TfrmBarkodEtiketKarisik : public TMixedLabelDialog {
    Q_OBJECT
public:
    enum Column { Code, Count };
    static inline const QString kEmptyCode = QStringLiteral("\"Kalite kodu\" alanı boş bırakılamaz");

    explicit TfrmBarkodEtiketKarisik(QWidget* parent = nullptr);
    ~TfrmBarkodEtiketKarisik() override;

    // The fabrics of one visitor request, one label each; the codes are
    // then fixed, the counts stay editable.
    void loadFuarTalep(int talepId);
    // The barcode box: a knitted sample by quality code or by its ID.
    void barkodOku() override;
    void onizleme();

    int rowCount() const override;
    QString code(int row) const;
    int count(int row) const override;
    bool isLocked() const { return m_locked; }
    // The characters of a quality code; a longer scan is no code.
    int codeLength() const { return m_codeLength; }

    orv::ui::ChildRowGrid* grid = nullptr;

private:
    void setupGrid();

    bool m_locked = false;
};
