#pragma once

#include <QString>

namespace dialogs {

enum class SomTocado { Arquivo, Bipe };

// The error sound: the sound file when it exists, otherwise the system beep. A sound that
// cannot be played is no failure of the caller: nothing escapes.
SomTocado tocarSomErro(const QString& arquivo) noexcept;

} // namespace dialogs
