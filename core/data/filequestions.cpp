/*
 * Holds the one shared object that answers file questions. It starts as a canceller and a null
 * replacement becomes one too, so fileQuestions() can dereference it without a test.
 */
#include "core/data/filequestions.h"

namespace {

class Cancelling : public FileQuestions {
public:
    QString openFileName(const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&) override { return {}; }
};

std::shared_ptr<FileQuestions>& installed()
{
    static std::shared_ptr<FileQuestions> questions = std::make_shared<Cancelling>();
    return questions;
}

}  // namespace

std::shared_ptr<FileQuestions> setFileQuestions(std::shared_ptr<FileQuestions> questions)
{
    if (!questions)
        questions = std::make_shared<Cancelling>();
    // After the swap the parameter holds the previous object, which a test can install again
    // later.
    std::swap(installed(), questions);
    return questions;
}

FileQuestions& fileQuestions() { return *installed(); }
