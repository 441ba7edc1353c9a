#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

// The program's questions for a file to open or to save. Libraries without
// windows ask through this seam; the window layer installs the real file
// dialogs at start-up and tests install scripted answers. An empty answer
// means the user cancelled. Filters use Qt's form, "Caption (*.ext)".
class FileQuestions {
public:
    virtual ~FileQuestions() = default;
    virtual QString openFileName(const QString& filter) = 0;
    virtual QString saveFileName(const QString& filter, const QString& defaultSuffix) = 0;
};

// Installs the questions for the program's life; returns the previous ones.
std::shared_ptr<FileQuestions> setFileQuestions(std::shared_ptr<FileQuestions> questions);
// Until something is installed every question is answered with a cancel.
FileQuestions& fileQuestions();

// Answers from a queue (empty, a cancel, once it runs out) and records the
// filters asked for.
class ScriptedFileQuestions : public FileQuestions {
public:
    void queue(const QString& fileName) { m_answers << fileName; }
    const QStringList& filtersAsked() const { return m_filters; }

    QString openFileName(const QString& filter) override { return answer(filter); }
    QString saveFileName(const QString& filter, const QString& defaultSuffix) override
    {
        Q_UNUSED(defaultSuffix)
        return answer(filter);
    }

private:
    QString answer(const QString& filter)
    {
        m_filters << filter;
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }

    QStringList m_answers;
    QStringList m_filters;
};
