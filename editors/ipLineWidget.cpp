/*
 * Runs four text fields as one IPv4 editor, with octetTexts mirroring what the fields hold. A
 * user's edit goes through OctetEdited, which clamps the octet, may move the focus on and emits
 * IpChanged with all four bytes. SetIp fills fields and mirror without emitting, because the slots
 * listen to textEdited and setText does not raise it.
 */
#include "editors/ipLineWidget.h"

#include "ui_ipLineWidget.h"

#include <QIntValidator>

namespace
{
// Together with the three-character limit this lets any three-digit number through as
// intermediate input; the edit slots clamp it to an octet.
constexpr int validatorTop = 100;
constexpr uint octetMax = 255;
constexpr int digitsToMoveOn = 3;
}  // namespace

ipLineWidget::ipLineWidget(QWidget* parent)
  : QWidget(parent),
    ui(new Ui::ipLineWidget),
    fields{nullptr, nullptr, nullptr, nullptr}
{
  ui->setupUi(this);
  QLineEdit* const formFields[octetCount] = {ui->ip1TxtBx, ui->ip2TxtBx, ui->ip3TxtBx, ui->ip4TxtBx};
  for (int i = 0; i < octetCount; ++i)
  {
    fields[i] = formFields[i];
    fields[i]->setValidator(new QIntValidator(0, validatorTop, fields[i]));
  }
  connect(ui->ip1TxtBx, &QLineEdit::textEdited, this, &ipLineWidget::Ip1Changed);
  connect(ui->ip2TxtBx, &QLineEdit::textEdited, this, &ipLineWidget::Ip2Changed);
  connect(ui->ip3TxtBx, &QLineEdit::textEdited, this, &ipLineWidget::Ip3Changed);
  connect(ui->ip4TxtBx, &QLineEdit::textEdited, this, &ipLineWidget::Ip4Changed);
  connect(ui->ip1TxtBx, &QLineEdit::cursorPositionChanged, this, &ipLineWidget::Ip1CursorChanged);
  connect(ui->ip2TxtBx, &QLineEdit::cursorPositionChanged, this, &ipLineWidget::Ip2CursorChanged);
  connect(ui->ip3TxtBx, &QLineEdit::cursorPositionChanged, this, &ipLineWidget::Ip3CursorChanged);
  connect(ui->ip4TxtBx, &QLineEdit::cursorPositionChanged, this, &ipLineWidget::Ip4CursorChanged);
}

ipLineWidget::~ipLineWidget()
{
  delete ui;
}

void ipLineWidget::SetIp(const QByteArray& address)
{
  if (address.size() != octetCount)
    return;
  const bool noAddress = address.count('\0') == octetCount;
  for (int i = 0; i < octetCount; ++i)
  {
    // The quint8 cast keeps bytes above 127 from reading as negative where char is signed: 0xC0
    // shows as 192.
    fields[i]->setText(noAddress ? QString() : QString::number(quint8(address.at(i))));
    octetTexts[i] = fields[i]->text();
  }
}

QString ipLineWidget::GetIpText() const
{
  QStringList octets;
  for (const QString& text : octetTexts)
    octets.append(text.isEmpty() ? QStringLiteral("0") : text);
  return octets.join('.');
}

void ipLineWidget::Ip1Changed(QString value)
{
  OctetEdited(0, value);
}

void ipLineWidget::Ip2Changed(QString value)
{
  OctetEdited(1, value);
}

void ipLineWidget::Ip3Changed(QString value)
{
  OctetEdited(2, value);
}

void ipLineWidget::Ip4Changed(QString value)
{
  OctetEdited(3, value);
}

void ipLineWidget::Ip1CursorChanged(int, int newPos)
{
  KeepCursorInText(0, newPos);
}

void ipLineWidget::Ip2CursorChanged(int, int newPos)
{
  KeepCursorInText(1, newPos);
}

void ipLineWidget::Ip3CursorChanged(int, int newPos)
{
  KeepCursorInText(2, newPos);
}

void ipLineWidget::Ip4CursorChanged(int, int newPos)
{
  KeepCursorInText(3, newPos);
}

// Sends the whole address after an edit of one octet. Empty text converts to 0, so a cleared field
// goes out as a zero byte.
void ipLineWidget::OctetEdited(int index, QString value)
{
  if (value.toUInt() > octetMax)
  {
    // setText raises no textEdited, so the clamp does not call back in here: typing 300 leaves 255
    // and one IpChanged.
    value = QString::number(octetMax);
    fields[index]->setText(value);
  }
  const bool lastField = index == octetCount - 1;
  // The mirror still holds the text before the edit, so focus moves only when the third digit
  // arrives: 19 to 192 moves on, 192 to 193 does not. The mirror must be updated after this test.
  if (!lastField && octetTexts[index].size() < digitsToMoveOn && value.size() == digitsToMoveOn)
    fields[index + 1]->setFocus();
  octetTexts[index] = value;
  QByteArray address(octetCount, '\0');
  for (int i = 0; i < octetCount; ++i)
    address[i] = char(octetTexts[i].toUInt());
  emit IpChanged(address);
}

void ipLineWidget::KeepCursorInText(int index, int newPos)
{
  const int end = fields[index]->text().size();
  // The nested cursor signal carries the end position itself, which fails this test and ends the
  // recursion.
  if (newPos > end)
    fields[index]->setCursorPosition(end);
}
