#pragma once

// Enter and Return press the push button that has the keyboard focus, in every window of the
// program: Qt leaves them to a dialog's default button, and outside dialogs to nobody. With the
// focus elsewhere (a text field, a list), a dialog's default button is pressed as before.
namespace EnterKey {
// Call once the application object exists.
void pressFocusedButtons();
} // namespace EnterKey
