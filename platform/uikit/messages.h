#pragma once

#include <memory>

#include <QList>
#include <QString>

namespace orv::ui {

enum class Answer { Yes, No, Cancel, Ok };

// YesNoDefaultNo: a question whose Yes throws work away; Enter answers No.
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel, YesNoDefaultNo };

enum class MessageKind { Error, Warning, Information, Question };

// The one way the program asks and tells the user something modally. The
// application installs the message-box implementation; tests install a
// scripted one and read what was shown.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual Answer show(MessageKind kind, const QString& text, Buttons buttons, const QString& caption) = 0;
    virtual void beep() = 0;
};

// Installs a sink for the program's life (or the test's); returns the previous one.
std::shared_ptr<MessageSink> setMessageSink(std::shared_ptr<MessageSink> sink);
MessageSink& messageSink();

// Texts use the system's "\n\r" line breaks as they stand; the sink turns
// them into a real break.
void showError(const QString& text, const QString& caption = {});
void showWarning(const QString& text, const QString& caption = {});
void showInformation(const QString& text, const QString& caption = {});
Answer ask(const QString& text, Buttons buttons = Buttons::YesNo, const QString& caption = {});
// A question that follows a failure: the error box, with the answers given.
Answer askError(const QString& text, Buttons buttons = Buttons::YesNo, const QString& caption = {});
void beep();

QString displayText(const QString& text);  // "\n\r" and "\r\n" become "\n"

// Answers questions from a queue (default: the given fallback) and records
// every message, for tests and for unattended runs.
class ScriptedMessages : public MessageSink {
public:
    struct Shown {
        MessageKind kind;
        QString text;
        Buttons buttons;
    };

    explicit ScriptedMessages(Answer fallback = Answer::Yes) : m_fallback(fallback) {}
    void queue(Answer a) { m_answers << a; }
    const QList<Shown>& shown() const { return m_shown; }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
        m_beeps = 0;
    }
    int beeps() const { return m_beeps; }

    Answer show(MessageKind kind, const QString& text, Buttons buttons, const QString& caption) override;
    void beep() override { ++m_beeps; }

private:
    QList<Answer> m_answers;
    QList<Shown> m_shown;
    Answer m_fallback;
    int m_beeps = 0;
};

}  // namespace orv::ui
