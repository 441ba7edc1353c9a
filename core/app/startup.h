#pragma once

#include <memory>

#include <QString>
#include <QStringList>

class InstanceGuard;
class TDataModul;
class TMainForm;

// The program body of Orvela: the start-up order up to the message loop,
// and how it ends when a step fails or is cancelled.
class Startup {
public:
    static inline const QString kAlreadyRunning = QStringLiteral("Program zaten çalışıyor!");
    static inline const QString kUpdated = QStringLiteral("Orvela başarıyla güncellendi...");
    // %1: the database file's full path.
    static inline const QString kCreatingDatabase =
        QStringLiteral("Veritabanı dosyası bulunamadı:\n\r%1\n\rBu konumda yeni, boş bir veritabanı oluşturulacak.");
    static inline const QString kCreateFailed = QStringLiteral("Veritabanı oluşturulamadı:\n\r%1\n\rHata: %2");
    static inline const QString kDatabaseFileMissing = QStringLiteral("Veritabanı dosyası yok: %1");
    // %1: the database file's full path.
    static inline const QString kRestoreUndone = QStringLiteral(
        "Son geri yükleme yarıda kesilmişti; yarım kalan iş geri alındı. Veritabanı geri yüklemeden önceki "
        "hâliyle açılıyor:\n\r%1");
    static inline const QString kRestoreFinished = QStringLiteral(
        "Son geri yükleme yarıda kesilmişti; yedekten geri yüklenen veritabanı yerine konmuştu ve onunla "
        "açılıyor:\n\r%1");
    // %1: the database file, %2: why.
    static inline const QString kRestoreRecoveryFailed =
        QStringLiteral("Yarıda kesilmiş geri yükleme düzeltilemedi:\n\r%1\n\rHata: %2");
    // %1: the database file, %2: the swap's files beside it.
    static inline const QString kSwapFilesStand = QStringLiteral(
        "Veritabanı dosyası bulunamadı:\n\r%1\n\rYanında yarıda kalmış bir geri yüklemenin dosyaları duruyor; "
        "yeni, boş bir veritabanı oluşturulmadı:\n\r%2");

    Startup();
    ~Startup();

    // Runs every step before the message loop. False when the program is to
    // end (exit code 0): "/vt" done, a failure or a cancel.
    bool start(const QStringList& arguments);

    // Frees the main window and the data module; shows nothing.
    void AbortStartup();

    TDataModul* dataModule() const { return m_dataModule.get(); }
    TMainForm* mainForm() const { return m_mainForm.get(); }

private:
    bool startBody(const QString& firstArgument);
    bool passFirstLogin();
    bool finishInterruptedRestore();
    bool createMissingDefaultDatabase();

    std::unique_ptr<TDataModul> m_dataModule;
    std::unique_ptr<TMainForm> m_mainForm;
};

// The single-instance guard; tells the user and returns false when another
// copy of this user's runs.
bool CheckSingleInstance(InstanceGuard& guard);

// Guard, start-up and message loop; returns the process's exit code. The
// composition root has registered every window class before.
int RunOrvela(const QStringList& arguments);
