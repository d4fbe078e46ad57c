#pragma once

class QLineEdit;

// Turns a line edit into a connection password entry: masked with '*', printable ASCII only, since
// the device takes the password as plain bytes, and no longer than the device's password.
void SetupPasswordEdit(QLineEdit *edit);

// Whether the entry holds a whole password: a shorter one would reach the device padded with '0'.
bool HoldsWholePassword(const QLineEdit *edit);
