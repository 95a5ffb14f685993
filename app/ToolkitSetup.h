#pragma once

struct ShellState;

// Brings up the toolkit for the program: enters the program folder, creates
// the application object (ShellState::app) with the host window class, and
// gives it the program's resources (UI package and clips), the named-id
// table, the UI definition, the English translation (ShellState::translators),
// the message-box template and the tooltip layout. False, with no application
// object left, when there is no display.
[[nodiscard]] bool InitToolkit(ShellState& shell);

// Whether the UI shows its Chinese source texts: the first language of
// LANGUAGE (a colon-separated list) when set, else the first set of LC_ALL,
// LC_MESSAGES and LANG, starts with "zh". Unset variables are nullptr.
bool UiLocaleIsChinese(const char* language, const char* lcAll, const char* lcMessages, const char* lang);
