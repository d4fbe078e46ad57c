/*
 * Edits the access keys of a device configuration: key codes, the zone and relay of each owner key
 * channel, the master key and the switch for protected keys. Init binds the caller's settings
 * objects; the selected row, key type and console device then decide which store in the shared
 * KeySettings a slot works on. Panels address their keys by row, consoles through a per-device
 * index of slots in common lists. Filling the controls is kept from the storing slots by cutting
 * links or blocking signals. Device requests leave as signals, and their answers come back through
 * RequestAnswer, EndRequest and DefenceRequestAnswer.
 */
#include "editors/keyLineWidget.h"

#include "ui_keyLineWidget.h"

#include "BuildSettings.h"
#include "editors/ListItems.h"
#include "model/AreaSettings.h"
#include "model/RelaySettings.h"
#include "model/addrZoneSettings.h"
#include "model/deviceConfiguration.h"
#include "protocol/DeviceResult.h"
#include "protocol/ItemTypes.h"
#include "protocol/TimeSource.h"

#include <QApplication>

namespace {

const int requestBlinkMs = 800;
const int defenceBlinkMs = 500;
const quint16 defenceTickLimit = 20;
// Must equal the background colour in blueButtonStyle, because Blink recognises the blue look by
// comparing with it.
const QColor blinkColor(0, 180, 255);

const int ownerTypeIndex = 0;
const int k35Relays = 3;
const int k35Channels = 2;
// Also serves SkdChanged as the not-found index, since valid relay indices run from 0 to 9.
const int relayCount = 10;
const int skdRelayFunction = 6;
const int masterKeyDigits = 6;
// Flags of the result item: the master key already holds the value asked for.
const quint8 masterKeyAlreadySetBit = 0x01;
// Matches the seven HH pairs of the key field's input mask; the two have to change together.
const int keyGroups = 7;
const int keyGroupDigits = 2;

// First bytes of a key code. SetKey refuses a code of any other family and puts further conditions
// on the protected one.
const char plainFamily = 0x01;
const char protectedFamily = 0x33;

// This text and the next double as values: AreaChanged and SkdChanged compare the chosen entry
// with them to store 0.
const QString noZonesItem = QStringLiteral("Нет зон");
const QString noRelayItem = QStringLiteral("Не использовать");
const QString channelPrefix = QStringLiteral("Канал ");
// DefenceRequest looks for the first word of this caption to learn the direction, so a rewording
// must keep it here and out of the other caption.
const QString enableCaption = QStringLiteral("Включить инициализацию \n    защищенных ключей");
const QString disableCaption = QStringLiteral("Отключить инициализацию \n    защищенных ключей");
const QString cancelledHeader = QStringLiteral("Операция отменена");

// Key entry refusals.
enum RefusalCode { DuplicateKey = 0, UnknownFamily = 1, ProtectedOffline = 2, DefenceOff = 3, DefencePending = 4,
                   ProtectedTyped = 5 };
// Key type put into refusals that point to no stored key.
const int noKeyType = 3;

using Type = deviceConfiguration::Type;

bool IsPanelWithOwnerList(int type)
{
    return type == Type::SecurityPanel || type == Type::CombinedPanel || type == Type::K35Panel;
}

bool IsConsoleWithLists(int type)
{
    return type == Type::SecurityConsole || type == Type::CombinedConsole;
}

// Types bound like panels; the bootloaders keep the panel lists too.
bool HasPanelLists(int type)
{
    return type == Type::FirePanel || IsPanelWithOwnerList(type) || type == Type::PanelBootloader
           || type == Type::ConsoleBootloader;
}

// These types keep their keys in one table instead of the typed lists. FirePanel passes
// HasPanelLists as well, so StoreKey has to test this first for owner keys.
bool UsesKeyTable(int type)
{
    return type == Type::FirePanel || type == Type::FireConsole;
}

QString ZoneItem(int zone)
{
    return ListItems::Numbered(ListItems::zonePrefix, zone);
}

QString DeviceItem(int device)
{
    return ListItems::Numbered(ListItems::devicePrefix, device);
}

QString DeviceName(int type)
{
    switch (type) {
    case Type::SecurityPanel:
    case Type::SecurityConsole:
    case Type::K35Panel:
        return QStringLiteral("ППКО");
    case Type::FirePanel:
    case Type::CombinedPanel:
    case Type::FireConsole:
    case Type::CombinedConsole:
        return QStringLiteral("ППКПиУ");
    default:
        return QString();
    }
}

// Capacity of a console list for all devices together, which is why StoreKey compares it with a
// sum over devices.
int ListSize(KeySettings::KeyType type)
{
    switch (type) {
    case KeySettings::OwnerKeyType:
        return KeySettings::maxVpuOwnerKeys;
    case KeySettings::GzKeyType:
        return KeySettings::maxVpuGzKeys;
    case KeySettings::InstallerKeyType:
        return KeySettings::maxVpuInstallerKeys;
    }
    return 0;
}

// Element p is the slot, in the common console list, of the device's row p. The result refers into
// keys, so keys must outlive it.
const QVector<quint16>& Positions(const KeySettings::DeviceKeys& keys, KeySettings::KeyType type)
{
    switch (type) {
    case KeySettings::GzKeyType:
        return keys.gzPositions;
    case KeySettings::InstallerKeyType:
        return keys.installerPositions;
    case KeySettings::OwnerKeyType:
        break;
    }
    return keys.ownerPositions;
}

// p counts within the keys of one device, as in Positions, and the caller keeps it in range.
QByteArray ConsoleCode(const KeySettings::DeviceKeys& keys, KeySettings::KeyType type, int p)
{
    switch (type) {
    case KeySettings::OwnerKeyType:
        return keys.ownerKeys.at(p).code;
    case KeySettings::GzKeyType:
        return keys.gzKeys.at(p).code;
    case KeySettings::InstallerKeyType:
        return keys.installerKeys.at(p).code;
    }
    return QByteArray();
}

// Only the code part is compared, because a stored entry may carry more, such as the device byte
// StoreKey appends for console keys.
bool SameCode(const QByteArray& a, const QByteArray& b)
{
    return a.left(KeySettings::codeSize) == b.left(KeySettings::codeSize);
}

// Bytes up to the first zero byte, as the field shows a stored master key.
QString MasterKeyText(const QByteArray& key)
{
    const int end = key.indexOf('\0');
    return QString::fromLatin1(end < 0 ? key : key.left(end));
}

} // namespace

// The editing links stay cut until Init has bound settings to write to; the four buttons connected
// directly and the two cursor links work from the start.
keyLineWidget::keyLineWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::keyLineWidget)
    , grayButtonStyle("QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, 127);} "
                      "QPushButton {background-color: rgb(53, 53, 53); color: white;}")
    , blueButtonStyle("QPushButton:disabled {background-color: rgb(53, 53, 53); color: rgb(127, 127, 127);} "
                      "QPushButton {background-color: rgb(0, 180, 255); color: black;}")
    , links(linkCount)
{
    // Queued signal connections look argument types up by name, so both structs are registered
    // before any signal carries them.
    qRegisterMetaType<keyLineWidget::ErrorStruct>("keyLineWidget::ErrorStruct");
    qRegisterMetaType<keyLineWidget::KeyLineRequest>("keyLineWidget::KeyLineRequest");
    ui->setupUi(this);
    // Taken before any button style is applied, so that EndOfRequest can put the original colour
    // back.
    savedButtonColor = ui->initKeyBtn->palette().color(QPalette::Button);
    ui->keyTxtBx->setInputMask(QStringLiteral("HH HH HH HH HH HH HH"));
    ui->masterKeyTxtBx->setInputMask(QStringLiteral("999999"));
    // The master key is also the device's connection password: it is never shown in clear.
    ui->masterKeyTxtBx->setEchoMode(QLineEdit::Password);
    ui->masterKeyTxtBx->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // Under an application style sheet the field takes its mask character only from a style
    // change, not from its own sheet: ask again once that sheet is in force.
    ui->masterKeyTxtBx->ensurePolished();
    QEvent styleChange(QEvent::StyleChange);
    QApplication::sendEvent(ui->masterKeyTxtBx, &styleChange);

    connect(ui->setKeyBtn, &QPushButton::clicked, this, &keyLineWidget::SetKey);
    connect(ui->getKeyBtn, &QPushButton::clicked, this, &keyLineWidget::GetKeyFromDevice);
    connect(ui->delKeyBtn, &QPushButton::clicked, this, &keyLineWidget::KeyDeleteRequest);
    connect(ui->delAllKeyBtn, &QPushButton::clicked, this, &keyLineWidget::AllKeyDeleteRequest);
    UseClock(TimeSource::Real());
    Join({KeyCursorLink, MasterCursorLink});
}

keyLineWidget::~keyLineWidget() = default;

// The handlers have to be connected after the swap, because a connection belongs to the timer
// object and not to the member that points at it.
void keyLineWidget::UseClock(TimeSource& clock)
{
    requestTimer = clock.Replace(requestTimer, this, requestBlinkMs);
    defenceTimer = clock.Replace(defenceTimer, this, defenceBlinkMs);
    connect(requestTimer, &EngineTimer::Timeout, this, &keyLineWidget::TaskHandler);
    connect(defenceTimer, &EngineTimer::Timeout, this, &keyLineWidget::DefenceHandler);
}

// A link already joined is left alone, so a repeated call does not make its slot run twice. The
// stored handle is what Cut later disconnects.
void keyLineWidget::Join(Link link)
{
    if (links.at(link))
        return;
    switch (link) {
    case TypeLink:
        links[link] = connect(ui->keyTypeCmBx, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                              &keyLineWidget::TypeChanged);
        break;
    case MasterKeyLink:
        links[link] = connect(ui->masterKeyTxtBx, &QLineEdit::textEdited, this, &keyLineWidget::MasterKeyChanged);
        break;
    case DeviceLink:
        links[link] = connect(ui->devCmBx, &QComboBox::currentTextChanged, this, &keyLineWidget::FormDeviceRequest);
        break;
    case AreaLink:
        links[link] = connect(ui->areaCmBx, &QComboBox::currentTextChanged, this, &keyLineWidget::AreaChanged);
        break;
    case SkdLink:
        links[link] = connect(ui->skdCmBx, &QComboBox::currentTextChanged, this, &keyLineWidget::SkdChanged);
        break;
    case ChannelLink:
        links[link] = connect(ui->channelCmBx, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                              &keyLineWidget::ChannelChanged);
        break;
    case DefenceLink:
        links[link] = connect(ui->initKeyBtn, &QPushButton::clicked, this, &keyLineWidget::DefenceRequest);
        break;
    case MasterButtonLink:
        links[link] = connect(ui->setMasterKeyButton, &QPushButton::clicked, this, &keyLineWidget::MasterKeyChange);
        break;
    case AddKeyLink:
        links[link] = connect(ui->AddKeyBtn, &QPushButton::clicked, this, &keyLineWidget::AddKeyButtonPressed);
        break;
    case KeyCursorLink:
        links[link] = connect(ui->keyTxtBx, &QLineEdit::cursorPositionChanged, this, &keyLineWidget::KeyTextCursorChanged);
        break;
    case MasterCursorLink:
        links[link] = connect(ui->masterKeyTxtBx, &QLineEdit::cursorPositionChanged, this,
                              &keyLineWidget::MasterTextCursorChanged);
        break;
    // linkCount is the size of the links list and no link itself; it is named here to complete the
    // switch.
    case linkCount:
        break;
    }
}

// Disconnecting an empty handle does nothing, so a link never joined may be cut. The handle is
// reset so that Join sees the link as open.
void keyLineWidget::Cut(Link link)
{
    disconnect(links.at(link));
    links[link] = QMetaObject::Connection();
}

void keyLineWidget::Join(std::initializer_list<Link> list)
{
    for (const Link link : list)
        Join(link);
}

void keyLineWidget::Cut(std::initializer_list<Link> list)
{
    for (const Link link : list)
        Cut(link);
}

// Common start of both Init forms: takes the new objects, which stay the caller's, drops the row,
// read key and request state of the previous binding, and cuts the links that the filling in Init
// would otherwise trigger.
void keyLineWidget::Bind(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays,
                         KeySettings& keys, int type, bool isOnline)
{
    requestTimer->Stop();
    boundAddrZones = addressZones;
    boundAreas = zones;
    boundRelays = relays;
    boundKeys = &keys;
    deviceType = type;
    keyNumber = 0;
    readKey.clear();
    // The names depend on deviceType, so this follows its assignment, and it must precede
    // RelayTypeChanged, which fills the relay list from them.
    RebuildRelayNames();

    defencePending = false;
    online = isOnline;
    defenceOn = false;
    defenceTicks = 0;
    ui->initKeyBtn->setStyleSheet(grayButtonStyle);
    ui->initKeyBtn->setText(enableCaption);
    requestState = 0;
    ui->getKeyBtn->setStyleSheet(grayButtonStyle);
    ui->setMasterKeyButton->setStyleSheet(grayButtonStyle);
    Cut({TypeLink, MasterKeyLink, DeviceLink, AreaLink, SkdLink, ChannelLink, DefenceLink, MasterButtonLink});
}

// Form for devices that hold their own keys. selectedDevice is 0, not -1, so the tests for a
// chosen device pass although there is no device list to choose from.
void keyLineWidget::Init(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays,
                         KeySettings& keys, int type, bool isOnline)
{
    Bind(addressZones, zones, relays, keys, type, isOnline);
    selectedDevice = 0;
    consoleMode = 0;

    ui->channelCmBx->clear();
    const int channels = type == Type::K35Panel ? k35Channels : channelCount;
    for (int c = 1; c <= channels; ++c)
        ui->channelCmBx->addItem(channelPrefix + QString::number(c));

    // Lets AreaMaskChanged and RelayTypeChanged run on the first binding, when ready is still
    // false.
    initInProgress = true;
    AreaMaskChanged();
    RelayTypeChanged();
    UpdateEnabledState(false);

    Join({TypeLink, MasterKeyLink, AreaLink, SkdLink, ChannelLink, DefenceLink, MasterButtonLink});
    ready = true;
    initInProgress = false;
}

// Console form: it starts with no device chosen and additionally fills the device list.
// DeviceChanged later names the device whose keys are shown.
void keyLineWidget::Init(addrZoneSettings* addressZones, AreaSettings* zones, QVector<RelaySettings>* relays,
                         KeySettings& keys, const QBitArray& deviceMask, int type, bool isOnline)
{
    Bind(addressZones, zones, relays, keys, type, isOnline);
    selectedDevice = -1;
    consoleMode = 1;
    Cut(AddKeyLink);

    ui->channelCmBx->clear();
    for (int c = 1; c <= channelCount; ++c)
        ui->channelCmBx->addItem(channelPrefix + QString::number(c));

    initInProgress = true;
    AreaMaskChanged();
    RelayTypeChanged();
    DeviceMaskChanged(deviceMask);
    UpdateEnabledState(false);

    Join({TypeLink, MasterKeyLink, DeviceLink, AreaLink, SkdLink, ChannelLink, DefenceLink, MasterButtonLink, AddKeyLink});
    ready = true;
    initInProgress = false;
}

// Returns the page to an unbound state. With ready false, the slots that test it ignore input
// until the next Init.
void keyLineWidget::Reset()
{
    requestTimer->Stop();
    Cut({TypeLink, MasterKeyLink, DeviceLink, AreaLink, SkdLink, ChannelLink, MasterButtonLink, AddKeyLink});
    boundAreas = nullptr;
    boundRelays = nullptr;
    for (QComboBox* box : {ui->skdCmBx, ui->areaCmBx, ui->devCmBx}) {
        // Entries go from the end until only the first, the one for nothing chosen, is left. The
        // blocker keeps the shrinking list from raising change signals.
        const QSignalBlocker blocker(box);
        while (box->count() > 1)
            box->removeItem(box->count() - 1);
    }
    ui->masterKeyTxtBx->setText(QString::fromLatin1(BuildSettings::defaultPassword));
    ui->keyTxtBx->clear();
    requestState = 0;
    ui->getKeyBtn->setStyleSheet(grayButtonStyle);
    ui->setMasterKeyButton->setStyleSheet(grayButtonStyle);
    // Needs no blocker, as TypeLink was cut above.
    ui->keyTypeCmBx->setCurrentIndex(ownerTypeIndex);
    ready = false;
    initInProgress = false;
}

// Relies on the box listing the types in KeyType order; no selection counts as an owner key.
KeySettings::KeyType keyLineWidget::GetKeyType() const
{
    const int index = ui->keyTypeCmBx->currentIndex();
    return index < 0 ? OwnerKeyType : KeyType(index);
}

// Unlike GetKeyType, no selection is not an owner key here, so the channel code stays off.
bool keyLineWidget::OwnerShown() const
{
    return ui->keyTypeCmBx->currentIndex() == ownerTypeIndex;
}

// Tells which Init form ran last and does not look at deviceType.
bool keyLineWidget::IsConsoleType() const
{
    return consoleMode == 1;
}

// A console's keys are a device's: with no device chosen none is shown, so none is edited. A fire
// console's key table is its own.
bool keyLineWidget::KeysShown() const
{
    return !IsConsoleType() || UsesKeyTable(deviceType) || selectedDevice != -1;
}

void keyLineWidget::KeyNumberChanged(int num)
{
    if (ready)
        SelectKey(num);
}

// Makes the row current and shows its stored values. The links are cut meanwhile so that showing a
// key does not store it again.
void keyLineWidget::SelectKey(int row)
{
    keyNumber = row;
    const auto cut = {TypeLink, MasterKeyLink, DeviceLink, AreaLink, SkdLink, ChannelLink};
    Cut(cut);
    UpdateEnabledState(false);
    Join(cut);
}

// Leaves the typed fields alone and asks for the list of the new type. With no device chosen, the
// -1 goes out as 65535.
void keyLineWidget::TypeChanged(int index)
{
    if (!ready)
        return;
    UpdateEnabledState(true);
    emit KeySettingsChanged(KeyType(index), *boundKeys, ushort(selectedDevice));
}

// Derives keyFamily from the first byte of the selected owner key: 1 for plain, 2 for protected, 0
// for an empty row or another byte. For other key types the old value stays, and
// UpdateEnabledState therefore tests OwnerShown as well.
void keyLineWidget::UpdateKeyFamily(int row)
{
    if (!OwnerShown())
        return;
    QByteArray code;
    if (row >= 0 && boundKeys) {
        if (!IsConsoleType()) {
            code = boundKeys->GetOwnerCode(quint16(row));
        } else if (selectedDevice >= 0) {
            const DeviceKeys keys = boundKeys->BuildDeviceKeyIndex().at(selectedDevice);
            if (row < keys.ownerKeys.size())
                code = keys.ownerKeys.at(row).code;
        }
    }
    const char family = code.isEmpty() ? '\0' : code.at(0);
    keyFamily = family == plainFamily ? 1 : family == protectedFamily ? 2 : 0;
}

// Refills the fields from the settings unless keepFields is set, then opens or closes the controls
// by the current state. SetKey and TypeChanged keep the fields, so that a refused code remains for
// correction.
void keyLineWidget::UpdateEnabledState(bool keepFields)
{
    if (!keepFields) {
        // Showing stored values is no edit: none of these may reach the slots that store.
        const QSignalBlocker master(ui->masterKeyTxtBx);
        const QSignalBlocker channel(ui->channelCmBx);
        const QSignalBlocker area(ui->areaCmBx);
        const QSignalBlocker skd(ui->skdCmBx);
        if (boundKeys)
            ui->masterKeyTxtBx->setText(MasterKeyText(boundKeys->GetMasterKey()));
        // Only an owner key has reader channels: for any other the closed boxes show their first
        // entries, not what the last owner key shown put there.
        ui->channelCmBx->setCurrentIndex(0);
        if (OwnerShown() && selectedDevice != -1 && keyNumber != -1) {
            ShowChannelSettings(0);
        } else {
            ui->areaCmBx->setCurrentIndex(0);
            ui->skdCmBx->setCurrentIndex(0);
        }
    }
    ui->getKeyBtn->setEnabled(online);
    ui->initKeyBtn->setEnabled(online);
    ui->setMasterKeyButton->setEnabled(online);
    const bool keyEditing = KeysShown();
    for (QWidget* control : {static_cast<QWidget*>(ui->keyTxtBx), static_cast<QWidget*>(ui->setKeyBtn),
                             static_cast<QWidget*>(ui->delKeyBtn), static_cast<QWidget*>(ui->delAllKeyBtn)})
        control->setEnabled(keyEditing);
    ui->AddKeyBtn->setEnabled(keyEditing && IsConsoleWithLists(deviceType));
    // Must precede the channel test below, which reads keyFamily: deleting the key of a row closes
    // its channel boxes this way.
    UpdateKeyFamily(keyNumber);

    const bool channels = selectedDevice != -1 && keyFamily != 0 && !UsesKeyTable(deviceType) && OwnerShown();
    for (QWidget* control : {static_cast<QWidget*>(ui->channelLabel), static_cast<QWidget*>(ui->channelCmBx),
                             static_cast<QWidget*>(ui->areaLabel), static_cast<QWidget*>(ui->areaCmBx),
                             static_cast<QWidget*>(ui->skdLabel), static_cast<QWidget*>(ui->skdCmBx)})
        control->setEnabled(channels);

    bool devices = false;
    bool types = false;
    if (IsPanelWithOwnerList(deviceType)) {
        types = true;
    } else if (IsConsoleWithLists(deviceType)) {
        devices = types = true;
    } else if (!UsesKeyTable(deviceType)) {
        // Types outside these groups, the bootloaders among them, leave the device and type boxes
        // as they were.
        return;
    }
    ui->devLabel->setEnabled(devices);
    ui->devCmBx->setEnabled(devices);
    ui->keyTypeLabel->setEnabled(types);
    ui->keyTypeCmBx->setEnabled(types);
}

// Turns the hex groups of the field into exactly seven bytes. A short group is filled on the
// right, so A becomes A0 and an empty group 00.
QByteArray keyLineWidget::ParseKeyText()
{
    const QStringList parts = ui->keyTxtBx->text().split(QLatin1Char(' '));
    QStringList completed;
    bool changed = false;
    QByteArray code;
    for (const QString& part : parts) {
        QString group = part;
        while (group.size() < keyGroupDigits) {
            group.append(QLatin1Char('0'));
            changed = true;
        }
        completed << group;
        code.append(char(group.toUInt(nullptr, 16) & 0xFF));
    }
    // Written back only when a group was filled, so that the user sees the code being checked. The
    // input mask supplies the separators, hence the join without spaces.
    if (changed)
        ui->keyTxtBx->setText(completed.join(QString()));
    code.resize(qMax(code.size(), keyGroups));
    return code.left(keyGroups);
}

// Checks the family first, then duplicates, and stores only when neither refuses. A refusal goes
// out as SetKeyError with the text left in the field; success reports row and text and clears the
// field for the next key.
void keyLineWidget::SetKey()
{
    if (!ready || keyNumber == -1 || !KeysShown())
        return;
    const QByteArray code = ParseKeyText();
    // Read after ParseKeyText, which may have completed the field, so the reported text agrees
    // with the stored code.
    const QString text = ui->keyTxtBx->text();
    if (readKey.isEmpty())
        readKey = QByteArray(codeSize, '\0');
    const bool readFromDevice = SameCode(code, readKey);

    ErrorStruct refusal;
    refusal.key = code;
    refusal.keyType = noKeyType;
    refusal.report = true;
    // A protected key needs three things: the device online, defenceOn set, and a code equal to
    // the one last passed to ShowReadKey. The first condition that fails decides which refusal is
    // reported.
    if (code.at(0) == protectedFamily) {
        if (!online)
            refusal.code = ProtectedOffline;
        else if (!defenceOn)
            refusal.code = DefenceOff;
        else if (!readFromDevice)
            refusal.code = ProtectedTyped;
        else
            refusal.code = -1;
    } else if (code.at(0) != plainFamily) {
        refusal.code = UnknownFamily;
    } else {
        refusal.code = -1;
    }
    // Refusal codes start at 0, so a negative one means the code may go on to the duplicate
    // search, whose result takes the same place.
    if (refusal.code < 0) {
        refusal = FindKey(code);
        // The typed text stays in the field here; a full console list has already been reported by
        // StoreKey.
        if (refusal.code < 0 && !StoreKey(code))
            return;
    }
    if (refusal.code >= 0) {
        UpdateEnabledState(true);
        emit SetKeyError(refusal);
        return;
    }
    emit SetKeyRequest(ushort(keyNumber), text);
    // The row holds a key now, so its family and the channel boxes have to be worked out again.
    UpdateEnabledState(true);
    ui->keyTxtBx->clear();
    ui->keyTxtBx->setCursorPosition(0);
}

// Returns the first stored key with this code, its position counted from 1, or code -1. The
// selected row is not exempt, so entering a key again in its own row is a duplicate. With console
// lists only the chosen device's keys are searched, so the same code under another device is not
// reported.
keyLineWidget::ErrorStruct keyLineWidget::FindKey(const QByteArray& code) const
{
    ErrorStruct found;
    found.code = -1;
    found.key = code;
    found.report = true;
    const auto match = [&](int type, const QByteArray& stored, int p) {
        if (!SameCode(stored, code))
            return false;
        found.code = DuplicateKey;
        found.keyType = type;
        found.position = quint16(p + 1);
        return true;
    };
    if (UsesKeyTable(deviceType)) {
        for (int i = 0; i < maxOwnerKeys; ++i)
            if (match(OwnerKeyType, boundKeys->GetKeyTableItem(quint16(i)), i))
                return found;
    } else if (IsPanelWithOwnerList(deviceType)) {
        for (int i = 0; i < maxOwnerKeys; ++i)
            if (match(OwnerKeyType, boundKeys->GetOwnerCode(quint16(i)), i))
                return found;
        for (int i = 0; i < maxGzKeys; ++i)
            if (match(GzKeyType, boundKeys->GetGzKey(quint16(i)), i))
                return found;
        for (int i = 0; i < maxInstallerKeys; ++i)
            if (match(InstallerKeyType, boundKeys->GetInstallerKey(quint16(i)), i))
                return found;
    } else if (IsConsoleWithLists(deviceType) && selectedDevice >= 0) {
        const DeviceKeys keys = boundKeys->BuildDeviceKeyIndex().at(selectedDevice);
        for (const KeyType type : {OwnerKeyType, GzKeyType, InstallerKeyType}) {
            for (int p = 0; p < Positions(keys, type).size(); ++p)
                if (match(type, ConsoleCode(keys, type, p), p))
                    return found;
        }
    }
    found.code = -1;
    return found;
}

// Translates a row of the chosen device into a slot of the common list, or -1 when there is none.
// With owner positions 2, 5 and 9, row 1 gives slot 5. The index is built anew on each call, so
// the result holds only until the keys change.
int keyLineWidget::ConsoleSlot(KeyType type, int row) const
{
    if (selectedDevice < 0 || selectedDevice >= maxDevice || row < 0)
        return -1;
    const QVector<DeviceKeys> index = boundKeys->BuildDeviceKeyIndex();
    const QVector<quint16>& positions = Positions(index.at(selectedDevice), type);
    return row < positions.size() ? positions.at(row) : -1;
}

// False when nothing could be stored: the console list is full or the row names no slot.
bool keyLineWidget::StoreKey(const QByteArray& code)
{
    const KeyType type = GetKeyType();
    const quint16 row = quint16(keyNumber);
    // A fire console's owner keys go to the key table, while its other types take the console
    // path.
    const bool consoleList = IsConsoleWithLists(deviceType) || (deviceType == Type::FireConsole && type != OwnerKeyType);
    if (!consoleList) {
        if (UsesKeyTable(deviceType) && type == OwnerKeyType)
            boundKeys->SetKeyTableItem(code, row);
        else if (type == OwnerKeyType && HasPanelLists(deviceType))
            boundKeys->SetOwnerCode(code, row);
        else if (type == GzKeyType && HasPanelLists(deviceType))
            boundKeys->SetGzKey(code, row);
        else if (type == InstallerKeyType && HasPanelLists(deviceType))
            boundKeys->SetInstallerKey(code, row);
        return true;
    }

    const QVector<DeviceKeys> index = boundKeys->BuildDeviceKeyIndex();
    // A device without a slot of this type is given one first. The capacity is shared, so the used
    // slots are summed over devices: 3 keys on one and 5 on another make 8.
    if (Positions(index.at(selectedDevice), type).isEmpty()) {
        int used = 0;
        for (const DeviceKeys& keys : index)
            used += Positions(keys, type).size();
        if (used >= ListSize(type)) {
            emit MessageRequest(cancelledHeader, "Использовано максимальное количество ключей выбранного типа.");
            return false;
        }
        boundKeys->AllocateKey(type, quint16(selectedDevice));
    }
    // Looked up again, since the index above was taken before AllocateKey and may lack the new
    // slot.
    const int slot = ConsoleSlot(type, keyNumber);
    if (slot < 0)
        return false;
    // Gz and installer entries carry their device, counted from 1, in a trailing byte:
    // selectedDevice 4 appends 5. Owner codes are stored without it.
    const QByteArray item = code + char(selectedDevice + 1);
    if (type == OwnerKeyType)
        boundKeys->SetVpuOwnerCode(code, quint16(slot));
    else if (type == GzKeyType)
        boundKeys->SetVpuGzKey(item, quint16(slot));
    else
        boundKeys->SetVpuInstallerKey(item, quint16(slot));
    return true;
}

// An owner key is replaced by a default item as a whole, not just its code, and the text of each
// channel is then sent out so that the listener can follow.
void keyLineWidget::ClearPanelKey(KeyType type, quint16 row)
{
    const QByteArray empty(entrySize, '\0');
    switch (type) {
    case GzKeyType:
        boundKeys->SetGzKey(empty, row);
        break;
    case InstallerKeyType:
        boundKeys->SetInstallerKey(empty, row);
        break;
    case OwnerKeyType:
        boundKeys->SetOwnerKey(OwnerKeyItem(), row);
        for (quint16 j = 0; j < channelCount; ++j)
            emit ChannelAreaChanged(row, j, boundKeys->OwnerChannelAreaText(row, j));
        break;
    }
}

// The index is the one taken before the key was cleared, so the row still names the cleared slot.
void keyLineWidget::ClearConsoleKey(KeyType type, quint16 row, const QVector<DeviceKeys>& index)
{
    // Unchecked access: callers pass a row that lies inside the device's list in this index.
    const quint16 slot = Positions(index.at(selectedDevice), type).at(row);
    const QByteArray empty(entrySize, '\0');
    switch (type) {
    case GzKeyType:
        boundKeys->SetVpuGzKey(empty, slot);
        break;
    case InstallerKeyType:
        boundKeys->SetVpuInstallerKey(empty, slot);
        break;
    case OwnerKeyType:
        boundKeys->SetVpuOwnerCode(empty, slot);
        for (quint16 j = 0; j < channelCount; ++j) {
            boundKeys->SetVpuOwnerChannelArea(0, slot, j);
            boundKeys->SetVpuOwnerSkdRelay(0, slot, j);
        }
        // An owner code has no device byte, so the device is cleared separately; for the other
        // types the empty entry overwrites it.
        boundKeys->SetVpuOwnerDevice(slot, 0);
        for (quint16 j = 0; j < channelCount; ++j)
            emit ChannelAreaChanged(row, j, boundKeys->VpuOwnerChannelAreaText(index, row, j, quint16(selectedDevice)));
        break;
    }
}

// Clears the selected key in the store its device type uses. Panels and fire types keep the
// emptied row, while with console lists the keys are compacted and DeleteKeyRequest names the row.
void keyLineWidget::KeyDeleteRequest()
{
    if (!ready || keyNumber < 0)
        return;
    const KeyType type = GetKeyType();
    const quint16 row = quint16(keyNumber);
    if (IsPanelWithOwnerList(deviceType)) {
        ClearPanelKey(type, row);
    } else if (UsesKeyTable(deviceType)) {
        boundKeys->SetKeyTableItem(QByteArray(entrySize, '\0'), row);
    } else if (IsConsoleWithLists(deviceType)) {
        if (ui->devCmBx->currentIndex() <= 0 || selectedDevice < 0)
            return;
        const QVector<DeviceKeys> index = boundKeys->BuildDeviceKeyIndex();
        if (row >= Positions(index.at(selectedDevice), type).size())
            return;
        ClearConsoleKey(type, row, index);
        // Slot numbers taken before this call must not be used after it.
        boundKeys->CompactKeys();
    }
    emit SetKeyRequest(row, KeySettings::NoKeyText());
    // With console lists the next selection is left to the listener; otherwise the same row is
    // shown again with its emptied values.
    if (IsConsoleWithLists(deviceType))
        emit DeleteKeyRequest(type, row, ushort(selectedDevice));
    else if (ready)
        SelectKey(keyNumber);
}

// Clears the keys of the shown type and, with console lists, only those of the chosen device. The
// fire types have their whole key table cleared.
void keyLineWidget::AllKeyDeleteRequest()
{
    if (!ready)
        return;
    const KeyType type = GetKeyType();
    if (UsesKeyTable(deviceType)) {
        for (quint16 i = 0; i < maxOwnerKeys; ++i) {
            boundKeys->SetKeyTableItem(QByteArray(entrySize, '\0'), i);
            emit SetKeyRequest(i, KeySettings::NoKeyText());
        }
    } else if (IsPanelWithOwnerList(deviceType)) {
        const quint16 size = type == OwnerKeyType ? maxOwnerKeys : type == GzKeyType ? maxGzKeys : maxInstallerKeys;
        for (quint16 i = 0; i < size; ++i) {
            ClearPanelKey(type, i);
            emit SetKeyRequest(i, KeySettings::NoKeyText());
        }
    } else if (IsConsoleWithLists(deviceType)) {
        if (ui->devCmBx->currentIndex() <= 0 || selectedDevice < 0)
            return;
        // One index serves the whole loop. Compacting inside it could move the slots that later
        // rows still refer to.
        const QVector<DeviceKeys> index = boundKeys->BuildDeviceKeyIndex();
        const int count = Positions(index.at(selectedDevice), type).size();
        if (count == 0)
            return;
        for (quint16 row = 0; row < count; ++row) {
            ClearConsoleKey(type, row, index);
            emit SetKeyRequest(row, KeySettings::NoKeyText());
        }
        // As after one key deleted: no hole is left among the keys for a write to send.
        boundKeys->CompactKeys();
        if (type == OwnerKeyType) {
            // Shows no zone without AreaChanged taking it for a choice to store.
            Cut(AreaLink);
            ui->areaCmBx->setCurrentIndex(0);
            Join(AreaLink);
        }
        emit KeySettingsChanged(type, *boundKeys, ushort(selectedDevice));
    }
    if (ready)
        SelectKey(keyNumber);
}

void keyLineWidget::AddKeyButtonPressed()
{
    emit AddKeyRequest(GetKeyType(), ushort(selectedDevice));
}

// Selectors

QBitArray keyLineWidget::ZoneSet() const
{
    // A zone is listed when either source knows it: the existing zones or those used by address
    // settings. A missing source counts as empty. The shift over 32 bits requires areaCount to be
    // at most 32.
    QBitArray set(AreaSettings::areaCount);
    const QBitArray existing = boundAreas ? boundAreas->GetExisting() : QBitArray();
    const quint32 addressed = boundAddrZones ? boundAddrZones->GetUsedAreas() : 0;
    for (int n = 0; n < set.size(); ++n)
        set.setBit(n, (n < existing.size() && existing.testBit(n)) || ((addressed >> n) & 1u));
    return set;
}

// Bounds the relay loop by the type and by the vector itself, so a shorter vector is not overrun;
// with none bound the result is 0.
int keyLineWidget::ConsideredRelays() const
{
    const int considered = deviceType == Type::K35Panel ? k35Relays : relayCount;
    return boundRelays ? qMin(considered, boundRelays->size()) : 0;
}

// Maps relay indices from 0 to shown names: 0 to 2 for K35, 0 to 9 otherwise. The names must
// differ from each other, because SkdChanged finds the index back by name.
void keyLineWidget::RebuildRelayNames()
{
    relayNames.clear();
    const QString device = DeviceName(deviceType);
    for (int i = 1; i <= k35Relays; ++i)
        relayNames.insert(quint16(i - 1), device + ". Реле " + QString::number(i));
    if (deviceType == Type::K35Panel)
        return;
    relayNames.insert(3, device + ". Реле 4 (О.К.)");
    relayNames.insert(4, device + ". Реле 5 (О.К.)");
    for (int i = 1; i <= 3; ++i)
        relayNames.insert(quint16(4 + i), "ЛТ-К70/3. Реле " + QString::number(i));
    relayNames.insert(8, "ЗВ-K70/8(16). Реле 1");
    relayNames.insert(9, "ЗВ-K70/8(16). Реле 2");
}

// Pairs each table row with the place of its owner key. On a panel both numbers are equal; a
// console device with positions 2 and 5 gives 0 with 2 and 1 with 5. Other types, or no device,
// give an empty list.
QVector<keyLineWidget::OwnerRow> keyLineWidget::CoveredOwnerKeys() const
{
    QVector<OwnerRow> rows;
    if (!boundKeys)
        return rows;
    if (IsPanelWithOwnerList(deviceType)) {
        for (quint16 i = 0; i < maxOwnerKeys; ++i)
            rows.append({i, i});
    } else if (IsConsoleWithLists(deviceType) && selectedDevice >= 0 && selectedDevice < maxDevice) {
        const QVector<quint16> positions = boundKeys->BuildDeviceKeyIndex().at(selectedDevice).ownerPositions;
        for (int p = 0; p < positions.size(); ++p)
            rows.append({quint16(p), positions.at(p)});
    }
    return rows;
}

QString keyLineWidget::OwnerAreaText(quint16 row, quint16 channel) const
{
    if (!IsConsoleType())
        return boundKeys->OwnerChannelAreaText(row, channel);
    return boundKeys->VpuOwnerChannelAreaText(boundKeys->BuildDeviceKeyIndex(), row, channel, quint16(selectedDevice));
}

// The lists follow the bound zones and relays; the keys lose a zone or relay only when the user's
// edit took it away, never when a binding shows a device that lacks it. A zone's end reaches the
// keys through the configuration: the zone list only shows.
void keyLineWidget::AreaMaskChanged()
{
    if (!ready && !initInProgress)
        return;
    // Without the blocker, rebuilding the list could raise AreaChanged and store whichever entry
    // became current.
    const QSignalBlocker blocker(ui->areaCmBx);
    // Entry 0 has to be the no-zone choice, as index 0 is used for a stored zone of 0.
    if (ui->areaCmBx->count() == 0)
        ui->areaCmBx->addItem(noZonesItem);
    ListItems::Show(ui->areaCmBx, ListItems::zonePrefix, ZoneSet());
    quint8 zone = 0;
    quint8 relay = 0;
    // The selection comes from the key, not from the entry shown before. A stored zone missing
    // from the list gives index -1, which shows no entry.
    if (StoredChannel(ui->channelCmBx->currentIndex(), zone, relay))
        ui->areaCmBx->setCurrentIndex(zone == 0 ? 0 : ui->areaCmBx->findText(ZoneItem(zone)));
}

// The list shows the relays that serve access control now. A relay that stops serving it leaves the
// keys through the configuration; one a key names as read though it never served stays with the key.
void keyLineWidget::RelayTypeChanged()
{
    if (!ready && !initInProgress)
        return;
    const QSignalBlocker blocker(ui->skdCmBx);
    if (ui->skdCmBx->count() == 0)
        ui->skdCmBx->addItem(noRelayItem);
    QStringList skdRelays;
    for (int i = 0; i < ConsideredRelays(); ++i) {
        // Only relays with the access control function are offered, so a position in the box is
        // not a relay index.
        if (boundRelays->at(i).GetType() == skdRelayFunction)
            skdRelays << relayNames.value(quint16(i));
    }
    ListItems::Show(ui->skdCmBx, skdRelays);
    quint8 zone = 0;
    quint8 relay = 0;
    // Keys store relay numbers from 1: a stored 3 looks up the name at index 2, and 0 means no
    // relay.
    if (StoredChannel(ui->channelCmBx->currentIndex(), zone, relay))
        ui->skdCmBx->setCurrentIndex(relay == 0 ? 0 : ui->skdCmBx->findText(relayNames.value(quint16(relay - 1))));
}

void keyLineWidget::DeviceMaskChanged(QBitArray devMask)
{
    if (!ready && !initInProgress)
        return;
    {
        const QSignalBlocker blocker(ui->devCmBx);
        // An empty mask leaves a single entry saying there are no devices. A later mask with
        // devices renames that entry to the not-chosen text, so index 0 keeps meaning no device.
        if (devMask.count(true) == 0) {
            ui->devCmBx->clear();
            ui->devCmBx->addItem(ListItems::noDevices);
        } else {
            if (ui->devCmBx->itemText(0) == ListItems::noDevices)
                ui->devCmBx->setItemText(0, ListItems::notChosen);
            ListItems::Show(ui->devCmBx, ListItems::devicePrefix, devMask);
        }
        const QString shown = DeviceItem(selectedDevice + 1);
        if (ui->devCmBx->currentText() != shown) {
            const int item = ui->devCmBx->findText(shown);
            if (item >= 0)
                ui->devCmBx->setCurrentIndex(item);
        }
    }
    UpdateEnabledState(false);
}

// Takes over the device named by value. A choice in the box only sends DeviceChangeRequest, so the
// current device changes here and not on the click. The box is then brought into line with
// DeviceLink cut, or it would send another request. Text of neither known form leaves the device
// as it is.
void keyLineWidget::DeviceChanged(QString value)
{
    if (!ready)
        return;
    const int old = selectedDevice;
    if (value == ListItems::noDevices || value == ListItems::notChosen || value == ListItems::deviceNotChosen) {
        selectedDevice = -1;
        if (ui->devCmBx->currentIndex() != 0) {
            Cut(DeviceLink);
            ui->devCmBx->setCurrentIndex(0);
            Join(DeviceLink);
        }
    } else if (value.contains(ListItems::devicePrefix.trimmed())) {
        const int n = ListItems::Number(ListItems::devicePrefix, value);
        // The list counts devices from 1 and selectedDevice from 0, so device 3 is stored as 2.
        selectedDevice = n - 1;
        if (ui->devCmBx->currentText() != DeviceItem(n)) {
            Cut(DeviceLink);
            const int item = ui->devCmBx->findText(DeviceItem(n));
            if (item >= 0)
                ui->devCmBx->setCurrentIndex(item);
            Join(DeviceLink);
        }
    }
    // Naming the current device again refills nothing.
    if (selectedDevice != old) {
        const auto cut = {TypeLink, MasterKeyLink, DeviceLink, AreaLink, SkdLink, ChannelLink};
        Cut(cut);
        UpdateEnabledState(false);
        Join(cut);
    }
}

void keyLineWidget::FormDeviceRequest(QString value)
{
    if (ready)
        emit DeviceChangeRequest(value);
}

// Reads one channel of the selected owner key, by slot on a console and by row on a panel. On
// false the two outputs are untouched, so callers preset them to 0.
bool keyLineWidget::StoredChannel(int channel, quint8& zone, quint8& relay) const
{
    if (!OwnerShown() || !boundKeys || keyNumber < 0 || channel < 0)
        return false;
    if (IsConsoleType()) {
        const int slot = ConsoleSlot(OwnerKeyType, keyNumber);
        if (slot < 0)
            return false;
        zone = boundKeys->GetVpuOwnerChannelArea(quint16(slot), quint16(channel));
        relay = boundKeys->GetVpuOwnerSkdRelay(quint16(slot), quint16(channel));
    } else {
        zone = boundKeys->GetOwnerChannelArea(quint16(keyNumber), quint16(channel));
        relay = boundKeys->GetOwnerSkdRelay(quint16(keyNumber), quint16(channel));
    }
    return true;
}

// Callers keep the zone and relay boxes from reaching their slots, by blockers or cut links;
// otherwise an unlisted value, shown as no entry, could be overwritten in the key.
void keyLineWidget::ShowChannelSettings(int channel)
{
    // A row without a key reads no zone and no relay, whichever key was shown before.
    quint8 zone = 0;
    quint8 relay = 0;
    StoredChannel(channel, zone, relay);
    // A stored zone or relay that the selectors do not list shows no entry and stays with the key
    // until the user chooses another.
    ui->areaCmBx->setCurrentIndex(zone == 0 ? 0 : ui->areaCmBx->findText(ZoneItem(zone)));
    ui->skdCmBx->setCurrentIndex(relay == 0 ? 0 : ui->skdCmBx->findText(relayNames.value(quint16(relay - 1))));
}

void keyLineWidget::ChannelChanged(int index)
{
    if (!ready || keyNumber == -1 || !OwnerShown())
        return;
    Cut({AreaLink, SkdLink});
    ShowChannelSettings(index);
    Join({AreaLink, SkdLink});
}

void keyLineWidget::AreaChanged(QString value)
{
    if (!ready || selectedDevice == -1 || keyNumber == -1 || !OwnerShown())
        return;
    // Without qMax, an index of -1 would become channel 65535 in the cast.
    const quint16 channel = quint16(qMax(0, ui->channelCmBx->currentIndex()));
    const quint8 zone = value == noZonesItem ? 0 : quint8(ListItems::Number(ListItems::zonePrefix, value));
    if (IsConsoleType()) {
        const int slot = ConsoleSlot(OwnerKeyType, keyNumber);
        if (slot < 0)
            return;
        boundKeys->SetVpuOwnerChannelArea(zone, quint16(slot), channel);
    } else {
        boundKeys->SetOwnerChannelArea(zone, quint16(keyNumber), channel);
    }
    // The text is built after the store, so the listener gets the new zone.
    emit ChannelAreaChanged(ushort(keyNumber), channel, OwnerAreaText(quint16(keyNumber), channel));
}

void keyLineWidget::SkdChanged(QString value)
{
    if (!ready || selectedDevice == -1 || keyNumber == -1 || !OwnerShown())
        return;
    const quint16 channel = quint16(qMax(0, ui->channelCmBx->currentIndex()));
    quint8 relay = 0;
    if (value != noRelayItem) {
        // Finds the index by name, with relayCount as the answer for unknown text, which then
        // stores 0. A found index 4 is stored as relay 5.
        const quint16 index = relayNames.key(value, quint16(relayCount));
        relay = index < relayCount ? quint8(index + 1) : 0;
    }
    if (IsConsoleType()) {
        const int slot = ConsoleSlot(OwnerKeyType, keyNumber);
        if (slot >= 0)
            boundKeys->SetVpuOwnerSkdRelay(relay, quint16(slot), channel);
    } else {
        boundKeys->SetOwnerSkdRelay(relay, quint16(keyNumber), channel);
    }
}

// Device requests

QPushButton* keyLineWidget::RequestButton() const
{
    // The waiting button follows from requestState alone. With no request there is none, which
    // TaskHandler and EndOfRequest take as nothing to do.
    switch (requestState) {
    case KeyReadRequest:
        return ui->getKeyBtn;
    case MasterKeyChangeRequest:
        return ui->setMasterKeyButton;
    default:
        return nullptr;
    }
}

// The style sheet sets the palette's button colour, which tells the two looks apart.
void keyLineWidget::Blink(QPushButton* button)
{
    const bool blue = button->palette().color(QPalette::Button) == blinkColor;
    button->setStyleSheet(blue ? grayButtonStyle : blueButtonStyle);
}

void keyLineWidget::GetKeyFromDevice()
{
    if (requestState != 0) {
        emit MessageRequest(cancelledHeader, "Выполняется другой запрос. Подождите.");
        return;
    }
    // A non-zero state bars a second request of either kind. It is set before the signal, so a
    // listener that answers at once finds the request open.
    requestState = KeyReadRequest;
    requestTimer->Start(requestBlinkMs);
    emit KeyRequest(KeyReadRequest);
}

void keyLineWidget::MasterKeyChange()
{
    if (requestState != 0) {
        emit MessageRequest(cancelledHeader, "Выполняется другой запрос. Подождите.");
        return;
    }
    if (!boundKeys)
        return;
    QString key = MasterKeyText(boundKeys->GetMasterKey());
    // A short key is filled with zeros on the right and stored before it is asked for: 123 becomes
    // 123000.
    if (key.size() < masterKeyDigits) {
        key = key.leftJustified(masterKeyDigits, QLatin1Char('0'));
        boundKeys->StoreMasterKey(key.toLatin1());
    }
    ui->masterKeyTxtBx->setText(MasterKeyText(boundKeys->GetMasterKey()));
    // Kept as a copy because the user may go on editing the master key while the answer is
    // awaited; RequestAnswer compares with this value.
    requestedMasterKey = boundKeys->GetMasterKey();
    requestState = MasterKeyChangeRequest;
    requestTimer->Start(requestBlinkMs);
    emit KeyRequest(MasterKeyChangeRequest);
}

void keyLineWidget::TaskHandler()
{
    if (QPushButton* button = RequestButton())
        Blink(button);
}

void keyLineWidget::EndOfRequest(bool fromDefaultPalette)
{
    // Fetched before requestState is cleared, since the state is what names the button. A call
    // with no request open ends here.
    QPushButton* button = RequestButton();
    if (!button)
        return;
    requestState = 0;
    requestTimer->Stop();
    QPalette palette = fromDefaultPalette ? QPalette() : button->palette();
    palette.setColor(QPalette::All, QPalette::Button, savedButtonColor);
    button->setPalette(palette);
    button->setStyleSheet(grayButtonStyle);
}

// Ends the open request with the device's answer. For a master key change, a returned key item is
// compared with the value asked for; without one, the result flags tell a key already set from a
// failure. For a key read it only ends the request, and the code arrives through ShowReadKey.
void keyLineWidget::RequestAnswer(const Host& answer)
{
    if (requestState == MasterKeyChangeRequest) {
        const packetItem& digits = answer.FindItem(ItemTypes::masterKey);
        if (digits.type == ItemTypes::masterKey) {
            QByteArray key = digits.data;
            // The item carries digits as numbers, the stored key as text: bytes 1 and 2 become the
            // characters 12 before the comparison.
            for (char& digit : key)
                digit = char(digit + '0');
            if (key == requestedMasterKey) {
                // Sent only when the returned key matches, so a failed change does not replace the
                // connection password.
                emit ReplaceConnectPassword(key);
                emit MessageRequest("Операция завершена", "Мастерключ успешно изменен.");
            } else {
                emit MessageRequest("Операция завершена", "Мастерключ не установлен.");
            }
        } else {
            if (DeviceResult(answer).Flags() & masterKeyAlreadySetBit)
                emit MessageRequest("Операция прервана", "Мастер ключ уже установлен выбранным значением.");
            else
                emit MessageRequest("Операция прервана", "Ошибка изменения мастерключа.");
        }
    }
    EndOfRequest(true);
}

void keyLineWidget::EndRequest()
{
    EndOfRequest(false);
}

void keyLineWidget::ShowReadKey(const QByteArray& code, const QString& text)
{
    // SetKey accepts a protected code only if it equals this one, so the text in the field alone
    // would not be enough.
    readKey = code;
    ui->keyTxtBx->setText(text);
}

QByteArray keyLineWidget::GetBoundMasterKey() const
{
    return boundKeys ? boundKeys->GetMasterKey() : QByteArray();
}

// Runs on each typed character and stores a full six digits at once: after 12 the settings hold
// 120000. The field is left as typed, so the user can go on.
void keyLineWidget::MasterKeyChanged(QString value)
{
    if (!ready || !boundKeys)
        return;
    boundKeys->StoreMasterKey(value.leftJustified(masterKeyDigits, QLatin1Char('0')).toUtf8());
}

void keyLineWidget::DefenceRequest()
{
    if (!ready)
        return;
    // One switch at a time: a press while the last one awaits its answer is refused with
    // DefencePending.
    if (defencePending) {
        ErrorStruct busy;
        busy.code = DefencePending;
        busy.keyType = noKeyType;
        busy.report = true;
        emit SetKeyError(busy);
        return;
    }
    defenceTimer->Start(defenceBlinkMs);
    defencePending = true;
    // The button's caption serves as the state: the enabling caption sends true, the disabling one
    // false. The caption changes only when an answer arrives.
    emit DefenceChanged(ui->initKeyBtn->text().contains(QStringLiteral("Включить")));
}

// Blinks the button for 19 ticks and gives up on the 20th, about 10 seconds at 500 ms, then sends
// out the unchanged state. The pending flag and the tick count are reset in DefenceRequestAnswer
// or by the next Bind.
void keyLineWidget::DefenceHandler()
{
    ++defenceTicks;
    if (defenceTicks >= defenceTickLimit) {
        ui->initKeyBtn->setStyleSheet(grayButtonStyle);
        defenceTimer->Stop();
        emit DefenceTO(defenceOn);
        return;
    }
    Blink(ui->initKeyBtn);
}

// Takes over the state reported for the switch and closes the request. The caption then offers the
// opposite action, which DefenceRequest reads on the next press.
void keyLineWidget::DefenceRequestAnswer(bool state)
{
    if (!ready)
        return;
    defencePending = false;
    defenceTimer->Stop();
    defenceTicks = 0;
    ui->initKeyBtn->setStyleSheet(grayButtonStyle);
    ui->initKeyBtn->setText(state ? disableCaption : enableCaption);
    defenceOn = state;
}

// Keeps the cursor within the typed text, as a masked field lets it stand on blank places beyond.
// An empty key field still returns the separators of its mask, so a leading space is treated as
// empty and sends the cursor to 0.
void keyLineWidget::KeepCursor(QLineEdit* field, Link link, int newPos)
{
    const QString text = field->text();
    int pos = newPos;
    if (text.isEmpty() || text.startsWith(QLatin1Char(' ')))
        pos = 0;
    else if (newPos > text.size())
        pos = text.size();
    if (pos == newPos)
        return;
    // setCursorPosition raises the signal that led here, so the link is cut to avoid entering
    // again.
    Cut(link);
    field->setCursorPosition(pos);
    Join(link);
}

void keyLineWidget::KeyTextCursorChanged(int, int newPos)
{
    KeepCursor(ui->keyTxtBx, KeyCursorLink, newPos);
}

void keyLineWidget::MasterTextCursorChanged(int, int newPos)
{
    KeepCursor(ui->masterKeyTxtBx, MasterCursorLink, newPos);
}
