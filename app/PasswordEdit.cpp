#include "app/PasswordEdit.h"

#include "protocol/Scenario.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void SetupPasswordEdit(QLineEdit *edit)
{
    // The device takes six characters: a longer entry would be cut and still connect.
    edit->setMaxLength(Scenario::passwordLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\x20-\\x7E]*")), edit));
}

bool HoldsWholePassword(const QLineEdit *edit)
{
    return edit->text().size() >= Scenario::passwordLength;
}
