#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The layout the swatch export and import share: a heading and a hint, the
// path box (a click asks for the file), the progress bar and the buttons
// "Aktar" and "Kapat". "Aktar" is enabled exactly while the path box holds
// a path.
class SwatchFileWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString kAktar = QStringLiteral("Aktar");
    static inline const QString kKapat = QStringLiteral("Kapat");
    static inline const QString kProgressCaption = QStringLiteral("İşlem Durumu");
    static inline const QString kFileFilter = QStringLiteral("SQL Dosyası (*.sql)");
    static inline const QString kDone = QStringLiteral("Aktarma işlemi başarıyla tamamlandı");

    QLineEdit* EYol = nullptr;
    QProgressBar* PBar = nullptr;
    QPushButton* btnAktar = nullptr;
    QPushButton* btnKapat = nullptr;

protected:
    SwatchFileWindow(const QString& caption, const QString& heading, const QString& hint, const QString& pathCaption,
                     QWidget* parent);

    virtual QString askFileName() = 0;
    virtual void aktar() = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Moves the bar, and lets the window repaint now and then during a
    // long run.
    void setProgress(int value);
    void updateAktar();
};
