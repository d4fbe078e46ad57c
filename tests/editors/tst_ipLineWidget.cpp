/*
 * Checks an IPv4 address editor made of four text fields, both when an address is loaded by code
 * and when it is typed. SetIp fills the fields silently, whereas typing emits IpChanged with the
 * whole address as four bytes, first octet first. The remaining tests cover the limit of 255 per
 * field and the focus moving to the next field. Each test starts with a fresh Editor.
 */
#include "editors/ipLineWidget.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class tst_ipLineWidget : public QObject
{
  Q_OBJECT

private:
  // The spy is built from the widget, so it must be declared after it.
  struct Editor
  {
    ipLineWidget widget;
    QSignalSpy changes{&widget, &ipLineWidget::IpChanged};

    QLineEdit* Field(int number) const
    {
      return widget.findChild<QLineEdit*>(QString("ip%1TxtBx").arg(number));
    }
    // Returns the raw field texts, where a blank field stays "", unlike GetIpText, which writes it
    // as 0.
    QStringList Texts() const
    {
      return {Field(1)->text(), Field(2)->text(), Field(3)->text(), Field(4)->text()};
    }
  };

private slots:
  void setIpShows_data()
  {
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("dotted");
    QTest::newRow("10.20.30.40") << QByteArray::fromHex("0a141e28") << QStringList{"10", "20", "30", "40"}
                                 << "10.20.30.40";
    // One nonzero byte is enough for the other fields to show "0"; they stay blank only when all
    // four bytes are zero.
    QTest::newRow("only all zero empties") << QByteArray::fromHex("01000000")
                                           << QStringList{"1", "0", "0", "0"} << "1.0.0.0";
    // Bytes above 127 are negative where char is signed, so ff must still come out as 255.
    QTest::newRow("top octets") << QByteArray::fromHex("ffc0a800") << QStringList{"255", "192", "168", "0"}
                                << "255.192.168.0";
    QTest::newRow("all zero") << QByteArray(4, '\0') << QStringList{"", "", "", ""} << "0.0.0.0";
  }

  void setIpShows()
  {
    QFETCH(QByteArray, address);
    QFETCH(QStringList, texts);
    QFETCH(QString, dotted);
    Editor editor;
    // Loading another address first means that leftover text would show up, above all in the
    // all-zero row.
    editor.widget.SetIp(QByteArray::fromHex("c0a80164"));
    editor.widget.SetIp(address);
    QCOMPARE(editor.Texts(), texts);
    QCOMPARE(editor.widget.GetIpText(), dotted);
    // Neither SetIp call may emit, so loading an address is not mistaken for an edit.
    QCOMPARE(editor.changes.count(), 0);
  }

  void setIpIgnoresWrongLength_data()
  {
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("3 bytes") << QByteArray::fromHex("0a141e");
    QTest::newRow("5 bytes") << QByteArray::fromHex("0a141e2832");
    QTest::newRow("empty") << QByteArray();
  }

  void setIpIgnoresWrongLength()
  {
    QFETCH(QByteArray, address);
    Editor editor;
    // A wrong length must leave this earlier address whole, not partly overwritten or cleared.
    editor.widget.SetIp(QByteArray::fromHex("c0a80164"));
    editor.widget.SetIp(address);
    QCOMPARE(editor.Texts(), (QStringList{"192", "168", "1", "100"}));
    QCOMPARE(editor.widget.GetIpText(), QString("192.168.1.100"));
  }

  void typingIntoEmptyAddressEmitsZeroes()
  {
    Editor editor;
    editor.widget.SetIp(QByteArray::fromHex("c0a80164"));
    editor.widget.SetIp(QByteArray(4, '\0'));
    QTest::keyClicks(editor.Field(1), "10");
    QCOMPARE(editor.changes.count(), 2);
    QCOMPARE(editor.changes.last().at(0).toByteArray(), QByteArray::fromHex("0a000000"));
    QCOMPARE(editor.widget.GetIpText(), QString("10.0.0.0"));
  }

  void typedValueClampedToOctet_data()
  {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("300 in field 1") << 1 << "300" << "255";
    QTest::newRow("300 in field 4") << 4 << "300" << "255";
    QTest::newRow("256 in field 2") << 2 << "256" << "255";
    QTest::newRow("999 in field 3") << 3 << "999" << "255";
    QTest::newRow("255 kept") << 3 << "255" << "255";
    QTest::newRow("200 above the validator's top") << 2 << "200" << "200";
    // Only the refused character is lost: "1a2" leaves "12".
    QTest::newRow("letters refused") << 1 << "1a2" << "12";
  }

  void typedValueClampedToOctet()
  {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Editor editor;
    editor.widget.SetIp(QByteArray::fromHex("01020304"));
    QLineEdit* edit = editor.Field(field);
    edit->clear();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    QByteArray expected = QByteArray::fromHex("01020304");
    // Fields count from 1 and bytes from 0. For 300 in field 4 the expected bytes are 01 02 03 ff.
    expected[field - 1] = char(shown.toUInt());
    // Only the last signal counts, since earlier keys emit unfinished values.
    QCOMPARE(editor.changes.last().at(0).toByteArray(), expected);
    QCOMPARE(editor.widget.GetIpText().split('.').at(field - 1), shown);
  }

  void thirdDigitMovesFocusOnExceptFromLastField()
  {
    Editor editor;
    editor.widget.show();
    QApplication::setActiveWindow(&editor.widget);
    // hasFocus is true only inside the active window, so the test has to wait for activation
    // before checking focus.
    QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
    for (int field = 1; field <= 3; ++field)
    {
      editor.Field(field)->setFocus();
      // Two digits must leave the focus in place; the third, sent separately, moves it on.
      QTest::keyClicks(editor.Field(field), "19");
      QVERIFY(editor.Field(field)->hasFocus());
      QTest::keyClicks(editor.Field(field), "2");
      QVERIFY2(editor.Field(field + 1)->hasFocus(), qPrintable(QString::number(field)));
    }
    // The last field has no successor, so a full value keeps the focus there.
    QTest::keyClicks(editor.Field(4), "123");
    QVERIFY(editor.Field(4)->hasFocus());
    QCOMPARE(editor.widget.GetIpText(), QString("192.192.192.123"));
  }

  // Only the step from two to three characters moves on: a clamped value does, a full field that
  // is retyped over a selection does not until it is full again.
  void focusMovesOnlyWhenFieldBecomesFull()
  {
    Editor editor;
    editor.widget.show();
    QApplication::setActiveWindow(&editor.widget);
    QVERIFY(QTest::qWaitForWindowActive(&editor.widget));
    editor.Field(1)->setFocus();
    // The third key makes 300, which becomes 255: still three characters, so the focus moves on.
    QTest::keyClicks(editor.Field(1), "300");
    QVERIFY(editor.Field(2)->hasFocus());
    editor.Field(1)->setFocus();
    editor.Field(1)->selectAll();
    // Typing over the selected "255" drops the field from three characters to one, so the focus
    // stays.
    QTest::keyClicks(editor.Field(1), "7");
    QVERIFY(editor.Field(1)->hasFocus());
  }
};

QTEST_MAIN(tst_ipLineWidget)
#include "tst_ipLineWidget.moc"
