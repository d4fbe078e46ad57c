/*
 * Checks that a fixed table of signal and slot signatures exists on the page classes. Each table
 * entry becomes one test row holding a class's meta-object, the member kind and the normalized
 * signature, and a single test looks that signature up. No page is created, so the checks cover
 * declarations and not behaviour. Rows are independent: a missing member fails alone, under a row
 * name that gives its class and signature. The table is kept by hand, so a new connection made by
 * text is covered once its signature is added.
 */
#include <QtTest>

#include "editors/addrZoneWidget.h"
#include "editors/addressLineWidget.h"
#include "editors/areaLineWidget.h"
#include "editors/dirLineWidget.h"
#include "editors/expandedLineWidget.h"
#include "editors/keyLineWidget.h"
#include "editors/networkLineWidget.h"
#include "editors/piuAutWidget.h"
#include "editors/piuLineWidget.h"
#include "editors/relayLineWidget.h"
#include "editors/rulesLineWidget.h"
#include "editors/zoneLineWidget.h"
#include "journal/journalWidget.h"
#include "service/serviceWidget.h"

// The main window connects many page signals and slots by their text; a signature that differs
// from the declaration fails only when the connection is made, so each one is looked up here.
class tst_PageInterfaces : public QObject
{
    Q_OBJECT

private slots:
    // Fills the rows; Qt Test then runs MemberExists once for each of them.
    void MemberExists_data();
    void MemberExists();
};

namespace {

// Says which of the two lookups a row needs, because a slot is not found among the signals, nor a
// signal among the slots.
enum MemberKind { Signal, Slot };

struct InterfaceRow
{
    // Points at the class's static meta-object, which exists without any instance of the page.
    const QMetaObject* page;
    MemberKind kind;
    // Written as in a connection, without the SIGNAL or SLOT macro. Spaces after commas are
    // allowed because the signature is normalized before the lookup. Nested types keep their class
    // in front, as in journalWidget::JournalRequest.
    const char* signature;
};

// The same signature may stand under several classes, as MessageRequest(QString, QString) does,
// because each row is looked up in its own class. A member whose parameters change needs its row
// changed along with the connections that name it.
const InterfaceRow interfaceRows[] = {
    {&zoneLineWidget::staticMetaObject, Signal, "ZoneModeTypeChanged(ushort)"},
    {&zoneLineWidget::staticMetaObject, Signal, "CopyButtonPressed(int, ZoneSettings&)"},
    {&zoneLineWidget::staticMetaObject, Signal, "PasteButtonPressed(int)"},
    {&zoneLineWidget::staticMetaObject, Slot, "PasteState(bool)"},
    {&zoneLineWidget::staticMetaObject, Slot, "PasteRequest(int, ZoneSettings&)"},
    {&areaLineWidget::staticMetaObject, Signal, "AreaChangeRequest()"},
    {&areaLineWidget::staticMetaObject, Slot, "ZoneChanged(ushort)"},
    {&addrZoneWidget::staticMetaObject, Slot, "LostFocus()"},
    {&addressLineWidget::staticMetaObject, Signal, "DeviceCountChanged(QBitArray)"},
    {&addressLineWidget::staticMetaObject, Signal, "DeviceChangeRequest(QString)"},
    {&addressLineWidget::staticMetaObject, Signal, "PiuCountChanged(QBitArray)"},
    {&addressLineWidget::staticMetaObject, Signal, "PiuChangeRequest(QString)"},
    {&addressLineWidget::staticMetaObject, Slot, "DeviceChanged(QString)"},
    {&networkLineWidget::staticMetaObject, Slot, "ModeChanged(int)"},
    {&expandedLineWidget::staticMetaObject, Signal, "MessageRequest(QString, QString)"},
    {&relayLineWidget::staticMetaObject, Slot, "StateChanged()"},
    {&relayLineWidget::staticMetaObject, Slot, "SetName()"},
    {&dirLineWidget::staticMetaObject, Signal, "RelayStateChanged(int)"},
    {&dirLineWidget::staticMetaObject, Slot, "AreaStateChanged()"},
    {&dirLineWidget::staticMetaObject, Slot, "ZoneButtonFill(ushort)"},
    {&dirLineWidget::staticMetaObject, Slot, "RelayButtonFill(int)"},
    {&keyLineWidget::staticMetaObject, Signal, "KeySettingsChanged(KeySettings::KeyType, KeySettings&, ushort)"},
    {&keyLineWidget::staticMetaObject, Signal, "SetKeyRequest(ushort, QString)"},
    {&keyLineWidget::staticMetaObject, Signal, "SetKeyError(keyLineWidget::ErrorStruct)"},
    {&keyLineWidget::staticMetaObject, Signal, "MessageRequest(QString, QString)"},
    {&keyLineWidget::staticMetaObject, Signal, "ChannelAreaChanged(ushort, ushort, QString)"},
    {&keyLineWidget::staticMetaObject, Signal, "AddKeyRequest(KeySettings::KeyType, ushort)"},
    {&keyLineWidget::staticMetaObject, Signal, "DeleteKeyRequest(KeySettings::KeyType, ushort, ushort)"},
    {&keyLineWidget::staticMetaObject, Signal, "KeyRequest(keyLineWidget::KeyLineRequest)"},
    {&keyLineWidget::staticMetaObject, Signal, "DefenceChanged(bool)"},
    {&keyLineWidget::staticMetaObject, Signal, "DefenceTO(bool)"},
    {&keyLineWidget::staticMetaObject, Signal, "ReplaceConnectPassword(QByteArray)"},
    {&keyLineWidget::staticMetaObject, Signal, "DeviceChangeRequest(QString)"},
    {&keyLineWidget::staticMetaObject, Slot, "KeyNumberChanged(int)"},
    {&keyLineWidget::staticMetaObject, Slot, "DeviceChanged(QString)"},
    {&keyLineWidget::staticMetaObject, Slot, "DeviceMaskChanged(QBitArray)"},
    {&keyLineWidget::staticMetaObject, Slot, "AreaMaskChanged()"},
    {&keyLineWidget::staticMetaObject, Slot, "RelayTypeChanged()"},
    {&keyLineWidget::staticMetaObject, Slot, "DefenceRequestAnswer(bool)"},
    {&rulesLineWidget::staticMetaObject, Signal, "MessageRequest(QString, QString)"},
    {&rulesLineWidget::staticMetaObject, Slot, "RelayDataFill(ushort)"},
    {&rulesLineWidget::staticMetaObject, Slot, "ZoneDataFill(ushort)"},
    {&rulesLineWidget::staticMetaObject, Slot, "AreaDataFill()"},
    {&rulesLineWidget::staticMetaObject, Slot, "DeviceDataFill()"},
    {&piuLineWidget::staticMetaObject, Slot, "RelayDataFill(ushort)"},
    {&piuLineWidget::staticMetaObject, Slot, "ZoneDataFill(ushort)"},
    {&piuLineWidget::staticMetaObject, Slot, "AreaDataFill()"},
    {&piuLineWidget::staticMetaObject, Slot, "AddrSensorFill(ushort)"},
    {&piuLineWidget::staticMetaObject, Slot, "DeviceDataFill()"},
    {&piuAutWidget::staticMetaObject, Slot, "DeviceDataFill()"},
    {&journalWidget::staticMetaObject, Signal, "RequestIsSet(journalWidget::JournalRequest)"},
    {&journalWidget::staticMetaObject, Signal, "MessageRequest(QString, QString)"},
    {&journalWidget::staticMetaObject, Signal, "SetMonitoring(uint, bool)"},
    {&journalWidget::staticMetaObject, Signal, "DirToAutoRequest(bool)"},
    {&journalWidget::staticMetaObject, Signal, "DirToManualRequest(bool)"},
    {&journalWidget::staticMetaObject, Signal, "TestAllRequest(bool)"},
    {&journalWidget::staticMetaObject, Slot, "JournalPartRecieved(QByteArray, ushort, ushort)"},
    {&journalWidget::staticMetaObject, Slot, "MonitoringStateChanged(bool)"},
    {&journalWidget::staticMetaObject, Slot, "AnswerToMonitoring(QByteArray)"},
    {&serviceWidget::staticMetaObject, Signal, "RequestIsSet(serviceWidget::ServiceRequest)"},
    {&serviceWidget::staticMetaObject, Signal, "MessageRequest(QString, QString)"},
    {&serviceWidget::staticMetaObject, Signal, "DisconnectFromDevice(ushort)"},
    {&serviceWidget::staticMetaObject, Signal, "ClearDeviceInfo(ushort)"},
    {&serviceWidget::staticMetaObject, Slot, "ModuleInfoUpdate(QByteArray)"},
    {&serviceWidget::staticMetaObject, Slot, "MacFocussed(bool)"},
    {&serviceWidget::staticMetaObject, Slot, "FirmwareNumFocussed(bool)"},
};

} // namespace

// Lets the pointer travel through the test's data table, which accepts only types known to
// QMetaType. It must stand outside any namespace and before the first addColumn or QFETCH that
// uses the type.
Q_DECLARE_METATYPE(const QMetaObject*)

void tst_PageInterfaces::MemberExists_data()
{
    QTest::addColumn<const QMetaObject*>("page");
    // The kind is stored as a plain int, so the enum needs no declaration of its own as a
    // metatype.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("signature");
    for (const InterfaceRow& row : interfaceRows) {
        // The row name keeps the signature as typed, for example zoneLineWidget::PasteRequest(int,
        // ZoneSettings&), while the data holds the normalized PasteRequest(int,ZoneSettings&). The
        // lookup expects the normalized form, so the stray space would otherwise make a correct
        // row fail.
        QTest::addRow("%s::%s", row.page->className(), row.signature)
            << row.page << int(row.kind) << QMetaObject::normalizedSignature(row.signature);
    }
}

void tst_PageInterfaces::MemberExists()
{
    QFETCH(const QMetaObject*, page);
    QFETCH(int, kind);
    QFETCH(QByteArray, signature);
    // Both lookups also search the base classes, so an inherited member counts as present. They
    // return -1 when nothing matches, and 0 is a valid index, hence the comparison below.
    const int index = kind == Signal ? page->indexOfSignal(signature) : page->indexOfSlot(signature);
    QVERIFY2(index >= 0, signature.constData());
}

// Reading static meta-objects needs no application object, so this main creates none. A test added
// here that builds a widget would need QTEST_MAIN instead.
QTEST_APPLESS_MAIN(tst_PageInterfaces)
#include "tst_PageInterfaces.moc"
