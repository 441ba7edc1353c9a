/*
 * Sends every message through one replaceable sink, held in a static local that is created on
 * first use. The free functions fix the kind, and for plain messages the button set, and leave the
 * showing and answering to the sink.
 */
#include "platform/uikit/messages.h"

namespace orv::ui {

namespace {
std::shared_ptr<MessageSink>& current()
{
    // Until the application installs its message boxes, nothing can be
    // shown; answer "No" so that no destructive question goes ahead.
    static std::shared_ptr<MessageSink> sink = std::make_shared<ScriptedMessages>(Answer::No);
    return sink;
}
}  // namespace

std::shared_ptr<MessageSink> setMessageSink(std::shared_ptr<MessageSink> sink)
{
    // The old sink is kept before the slot is overwritten, so a caller can put it back later. The
    // new one must not be null, as messageSink() dereferences it.
    std::shared_ptr<MessageSink> previous = current();
    current() = std::move(sink);
    return previous;
}

MessageSink& messageSink() { return *current(); }

void showError(const QString& text, const QString& caption)
{
    messageSink().show(MessageKind::Error, text, Buttons::Ok, caption);
}
void showWarning(const QString& text, const QString& caption)
{
    messageSink().show(MessageKind::Warning, text, Buttons::Ok, caption);
}
void showInformation(const QString& text, const QString& caption)
{
    messageSink().show(MessageKind::Information, text, Buttons::Ok, caption);
}

Answer ask(const QString& text, Buttons buttons, const QString& caption)
{
    return messageSink().show(MessageKind::Question, text, buttons, caption);
}

Answer askError(const QString& text, Buttons buttons, const QString& caption)
{
    return messageSink().show(MessageKind::Error, text, buttons, caption);
}

void beep() { messageSink().beep(); }

QString displayText(const QString& text)
{
    QString t = text;
    // The pairs go before the lone '\r'; otherwise "a\n\rb" would get two breaks instead of one.
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

Answer ScriptedMessages::show(MessageKind kind, const QString& text, Buttons buttons, const QString&)
{
    m_shown << Shown{kind, text, buttons};
    // An Ok message takes nothing from the queue, so queued answers line up with the real
    // questions alone.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return m_fallback;
}

}  // namespace orv::ui
