#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace Ui
{
class ipLineWidget;
}

// Editor of one IPv4 address in four one-octet fields. An address is 4 bytes, most significant
// octet first; all zero means no address and shows as four empty fields.
class ipLineWidget : public QWidget
{
  Q_OBJECT

public:
  explicit ipLineWidget(QWidget* parent = nullptr);
  ~ipLineWidget() override;

  // Shows the address without announcing it; an address that is not 4 bytes long is ignored.
  void SetIp(const QByteArray& address);
  // The address as dotted text; an empty field reads as 0.
  QString GetIpText() const;

signals:
  void IpChanged(QByteArray value);

private slots:
  void Ip1Changed(QString value);
  void Ip2Changed(QString value);
  void Ip3Changed(QString value);
  void Ip4Changed(QString value);
  void Ip1CursorChanged(int oldPos, int newPos);
  void Ip2CursorChanged(int oldPos, int newPos);
  void Ip3CursorChanged(int oldPos, int newPos);
  void Ip4CursorChanged(int oldPos, int newPos);

private:
  static constexpr int octetCount = 4;

  void OctetEdited(int index, QString value);
  void KeepCursorInText(int index, int newPos);

  Ui::ipLineWidget* ui;
  QLineEdit* fields[octetCount];
  QString octetTexts[octetCount];
};
