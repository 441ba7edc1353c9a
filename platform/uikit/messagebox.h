#pragma once

#include "platform/uikit/messages.h"

namespace orv::ui {

// Qt message boxes with the Turkish button texts.
class MessageBoxSink : public MessageSink {
public:
    Answer show(MessageKind kind, const QString& text, Buttons buttons, const QString& caption) override;
    void beep() override;
};

// Loads Qt's Turkish translations so standard buttons and dialogs read
// "Evet", "Hayır", "İptal".
void installTurkishTranslations();

}  // namespace orv::ui
